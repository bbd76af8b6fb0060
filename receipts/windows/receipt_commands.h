// The main-frame commands of the receipts: "レセプトr" opens the claim
// window, "集計S" the tally window. app/ calls the registration once
// before the program starts.
#pragma once

class MokWindow;

[[nodiscard]] bool RegisterReceiptCommands();

// A new claim window beside the others; the main frame neither waits for it
// nor closes it.
void OpenClaimWindow(MokWindow& frame);

// A new tally window, which asks the claim month once it is up.
void OpenTallyWindow(MokWindow& frame);
