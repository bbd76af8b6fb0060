#include "core/send_named_file.h"

#include "core/archive_pack.h"
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/input_file.h"
#include "core/one_line_question.h"
#include "core/settings.h"
#include "core/shared_list.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kNameLimit = 50;
constexpr unsigned kSendHelpContext = 61321;

void Show(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

SendNamedResult SendChart(TWindow* owner, const std::string& typed) {
  // A name with a year (and month) in front reads a closed month: storing it
  // would put an old month over this month's chart in every folder.
  if (IsDigit(typed[0])) {
    Show(owner, typed + " は締めた月のカルテなので送れません。");
    return SendNamedResult::kClosedMonth;
  }
  char name[kFolderPathSize + kHeaderWidth];
  std::strncpy(name, typed.c_str(), sizeof name - 1);
  name[sizeof name - 1] = '\0';
  auto chart = std::make_unique<ChartBuffers>();
  // The record text stays as stored: a chart of December sent in January
  // keeps December's visits.
  InputFile read(owner, name, *chart, true, true);
  if (name[0] == '\0') return SendNamedResult::kNotRead;
  ArchivePlace archived;
  if (ParseArchivePath(name, Settings.spath, archived)) {
    Show(owner, typed + " は締めた月のカルテなので送れません。");
    return SendNamedResult::kClosedMonth;
  }
  // Stored as the chart it is: a "#" left in its name line would make it a
  // new chart with a number of its own.
  WritableChartHeader header(*chart);
  std::string name0(header.ChartName());
  (void)header.Set(HeaderLine::ChartName, name0.substr(0, name0.find('#')));  // shorter: always fits
  int marks = ClosingMarks(chart->recordText);
  if (SendFileOverEveryCopy(owner, *chart) != kStoreOk) return SendNamedResult::kNotStored;
  if (marks > 0) {
    std::string place(header.Place());
    for (int i = 0; i < marks; ++i) {
      (void)AppendClosingMark(owner, std::string(Settings.wpath[0]) + place);
      (void)SendClosingMark(owner, "xsime" + place + "\r\n");
    }
  }
  return SendNamedResult::kStored;
}

SendNamedResult SendText(TWindow* owner, const std::string& typed) {
  // A money list is never copied whole: each folder's keeps the lines the
  // others lack.
  std::string lower = typed;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (IsSharedListName(lower)) {
    return BringSharedListLevel(owner, lower) ? SendNamedResult::kStored : SendNamedResult::kNotStored;
  }
  std::string path = std::string(Settings.wpath[0]) + typed;
  std::string text;
  if (!files::ReadFile(path, text)) {
    Show(owner, path + " ファイルは開けません。");
    return SendNamedResult::kNotRead;
  }
  text.push_back(kEofByte);
  return SendTextFile(owner, typed.c_str(), text) == kStoreOk ? SendNamedResult::kStored : SendNamedResult::kNotStored;
}

}  // namespace

SendNamedResult SendNamedFile(TWindow* owner, const char* name) {
  std::string typed = name ? name : "";
  if (!typed.empty() && IsDigit(typed.back())) return SendChart(owner, typed);
  return SendText(owner, typed);
}

SendNamedResult AskAndSendNamedFile(TWindow* owner) {
  char name[kNameLimit + 1] = {};
  OneLineQuestion question{"ファイルを送ります。", "ファイル名を入れて下さい。", kNameLimit, kSendHelpContext};
  if (AskOneLine(owner, question, name) != IDOK) return SendNamedResult::kCancelled;
  return SendNamedFile(owner, name);
}
