// The main-frame commands of the electronic claim files. The claim files
// are made from the claim window's tool bar (its electronic-claim buttons),
// so the main frame has no command of this folder yet; app/ calls the
// registration all the same, in folder order.
#pragma once

[[nodiscard]] bool RegisterEclaimCommands();
