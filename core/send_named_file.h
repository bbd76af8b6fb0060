// "送信x": one named file of the own work folder stored again in every work
// folder, to bring the other PCs' folders level with ours. A name that ends
// in a digit is a chart; any other name is a text file of the own folder.
#pragma once

class TWindow;

enum class SendNamedResult {
  kStored,
  kCancelled,       // the name was not given
  kNotRead,         // the chart or the file could not be read (message shown)
  kClosedMonth,     // a chart of a closed month is never stored over this month's (message shown)
  kNotStored,       // the own folder could not be written (message shown)
};

// Asks the name (one line, at most 50 characters) and stores the file.
[[nodiscard]] SendNamedResult AskAndSendNamedFile(TWindow* owner);
// Stores the file of that name.
[[nodiscard]] SendNamedResult SendNamedFile(TWindow* owner, const char* name);
