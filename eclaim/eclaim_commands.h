// The commands of the electronic claim files. They are made from the claim
// window's tool bar (its electronic-claim buttons), so the main frame has no
// command of this folder: the registration hands the claim window the run of
// "電算レセ" and the commands on the file it writes. app/ calls it in folder
// order.
#pragma once

[[nodiscard]] bool RegisterEclaimCommands();
