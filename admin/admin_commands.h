// The main-frame commands of patient administration and the reference
// tables. app/ calls the registration once before the program starts.
#pragma once

class MokWindow;

[[nodiscard]] bool RegisterAdminCommands();
