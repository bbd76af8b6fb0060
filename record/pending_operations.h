// The daily record's operations whose own code is still to come (entry
// dialogs not yet built): their command tells the user so and changes
// nothing.
#pragma once

class DwWindowCl;

// "<what> はまだ使えません。" in the window's box.
void ShowNotYetAvailable(DwWindowCl& window, const char* what);
