// A registration stored: numbered from its category's counter in chart.hed
// when it needs a new number (its former name kept in line 0 and in the
// number book), stored in every work folder, and entered in this year's
// number book of every work folder.
#include "admin/registration_fields.h"
#include "admin/registration_journal.h"
#include "admin/registration_month.h"
#include "admin/registration_window.h"
#include "core/chart_file.h"
#include "core/chart_hed.h"
#include "core/chart_header.h"
#include "core/chart_store.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "record/number_book.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The counter line of a category: its letter, "\" and the place of its next
// chart, the letter again and the number.
bool IsCounterLine(std::string_view line, char letter) {
  if (line.size() < 4 || line[0] != letter || line[1] != '\\' || line[2] != letter) return false;
  return line.find_first_not_of("0123456789", 3) == std::string_view::npos;
}

// A book that has no room for one more line refuses the registration before
// anything is stored: a patient numbered but missing from the book could
// not be found by the name. A book that cannot be read is left to the entry
// itself, which says so once the chart is stored.
bool BookIsFull(int year, const std::string& line) {
  char yy[8];
  std::snprintf(yy, sizeof yy, "%02d", year % 100);
  std::vector<std::string> lines;
  if (!ReadNumberBookList(NumberBookPath(Settings.wpath[0], yy), lines)) return false;
  int patients = 0;
  for (const std::string& l : lines) {
    if (l.empty()) continue;
    // The same patient's line of the year's renewal is replaced, not added.
    if (l.substr(0, kBookLineWidth) == line.substr(0, kBookLineWidth)) return false;
    ++patients;
  }
  return patients >= kLineTableCapacity - 2;
}

}  // namespace

ChwWindowCl::Finished ChwWindowCl::FinishRegistration(int category, int chartYear, bool newNumber) {
  WritableChartHeader header(Chart);
  std::string month = registration::MonthText(Chart.recordText);
  const bool ofThisYear = chartYear == ThisYear() || chartYear == 0;
  if (month.empty() && ofThisYear) month = "?00000000";

  // The chart as it is to be stored is made on a copy: the window's keeps
  // the clerk's edits until the store has taken them.
  auto toStore = std::make_unique<ChartBuffers>(Chart);
  WritableChartHeader storeHeader(*toStore);
  std::string newName, bookFormer, question;
  enum class Refusal { kNone, kBookFull, kNameTooLong, kNoRoom } refusal = Refusal::kNone;
  if (newNumber) {
    const std::string former = registration::ChartPlace(header);
    if (!ReadChartHed()) return Finished::kCancelled;  // it said why
    const char letter = static_cast<char>('a' + category);
    const int counterLine = kChartHedFirstCounterLine + category;
    std::string_view counter;
    if (counterLine < kChartHedMaxLines)
      counter = std::string_view(ChartHedLines[counterLine], strnlen(ChartHedLines[counterLine], kChartHedWidth));
    if (!IsCounterLine(counter, letter)) {
      std::string text = std::string("chart.hed に ") + letter + " のカルテ番号がありません。";
      MessageBox(this, text.c_str(), "エラー", MB_OK);
      return Finished::kCancelled;
    }
    newName = std::string(counter.substr(2));
    char text[128];
    std::snprintf(text, sizeof text, "カルテ番号%sとしてよろしいですか？", newName.c_str());
    question = text;

    std::string line0(counter);
    if (!former.empty()) {
      const std::string formerFile = former.size() > 2 ? former.substr(2) : std::string();
      if (ofThisYear) {
        line0 += "(" + former + ")";
        bookFormer = formerFile;
      } else {
        char year[8];
        std::snprintf(year, sizeof year, "%02d", chartYear % 100);
        line0 += std::string("(") + year + former + ")";
        bookFormer = year + formerFile;
      }
    }
    if (BookIsFull(Today.year, registration::BookLine(header, bookFormer))) refusal = Refusal::kBookFull;
    else if (!storeHeader.Set(HeaderLine::ChartName, line0 + "#")) refusal = Refusal::kNameTooLong;
  }
  if (refusal == Refusal::kNone && !registration::StoredText(month, toStore->recordText)) refusal = Refusal::kNoRoom;

  // A new number writes the chart, its counter and its book line in every
  // folder (and a split the old chart after them): noted first, so that a
  // crash between two of them is finished by the next start. The note is
  // written before the clerk is asked for the number, so that a program
  // ended after the clerk's "yes" and before the first write is named at
  // the next start (as a registration not stored) instead of lost unsaid.
  bool noted = false;
  if (newNumber && refusal == Refusal::kNone) {
    registration_journal::Change change = split_ ? *split_ : registration_journal::Change();
    auto stored = std::make_unique<ChartBuffers>(*toStore);
    WritableChartHeader(*stored).DropNewMark();
    if (stored->recordText[0] != '?') StartEmptyMonth(stored->recordText);  // as the store makes it
    change.newPlace = std::string(ChartHeader(*stored).Place());
    change.newChart = FormatChartFile(*stored);
    change.bookYear = Today.year;
    change.bookLine = registration::BookLine(header, bookFormer);
    change.newName = newName;
    if (!registration_journal::Begin(this, change)) return Finished::kNotStored;
    noted = true;
  }
  if (newNumber && MessageBox(this, question.c_str(), "カルテ番号", MB_YESNO) != IDYES) {
    if (noted) registration_journal::End();
    return Finished::kCancelled;
  }
  switch (refusal) {
    case Refusal::kNone: break;
    case Refusal::kBookFull:
      MessageBox(this, "行数がオーバーしましたので入りません", "", MB_OK);
      return Finished::kCancelled;
    case Refusal::kNameTooLong:
      MessageBox(this, "カルテ番号が長すぎて付け替えられません。", "エラー", MB_OK);
      return Finished::kCancelled;
    case Refusal::kNoRoom:
      ShowLineCapacityMessage();
      return Finished::kCancelled;
  }
  if (SendFile(this, *toStore) != kStoreOk) {
    if (noted) registration_journal::End();  // nothing of it was stored
    return Finished::kNotStored;
  }
  Chart = *toStore;
  if (!newNumber) return Finished::kStored;
  // The chart is stored whatever becomes of its book line; the entry says
  // what went wrong.
  (void)EnterInNumberBook(this, Today.year, registration::BookLine(header, bookFormer), newName);
  if (!split_) registration_journal::End();
  return Finished::kStored;
}
