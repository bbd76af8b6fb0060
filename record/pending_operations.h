// The daily record's operations whose own code is still to come: the
// repeat of the previous visit and the edit of a past visit.
// Until each lands, its command tells the user so (and changes nothing);
// each is replaced by its own file when it is built.
#pragma once

class DwWindowCl;

void RepeatPreviousVisit(DwWindowCl& window);
void EditPastVisit(DwWindowCl& window, int visitIndex);

// "<what> はまだ使えません。" in the window's box.
void ShowNotYetAvailable(DwWindowCl& window, const char* what);
