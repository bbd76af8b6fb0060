// Control ids every dialog of the program shares.
#pragma once

#include "platform/modal.h"  // IDOK and IDCANCEL: the OK and Cancel buttons

// The Help button of every dialog.
constexpr int kHelpButtonId = 9;
