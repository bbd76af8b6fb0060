// The main-frame commands of the daily record: "記録" opens the daily-record
// window, "薬価" the points memo. app/ calls the registration once before
// the program starts.
#pragma once

class MokWindow;

[[nodiscard]] bool RegisterRecordCommands();

// Each opens a new window of its kind beside the others; the main frame
// neither waits for it nor closes it.
void OpenDailyRecord(MokWindow& frame);
void OpenPointsMemo(MokWindow& frame);
