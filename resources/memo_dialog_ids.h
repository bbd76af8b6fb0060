// Control ids of the memo dialog, shared by its template and its class.
#pragma once

namespace memo_dialog {

constexpr int kResourceId = 32621;
constexpr int kTextLine = 101;    // the memo or reminder text
constexpr int kPrompt = 102;
constexpr int kTimeRadio = 103;   // "時刻": a timed reminder
constexpr int kFileRadio = 104;   // "ファイル": a memo on a chart
constexpr int kTimeOrChart = 105;
constexpr int kWrite = 107;

}  // namespace memo_dialog
