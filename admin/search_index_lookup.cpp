/*
 * Answers a typed search from the yearly index files and shows the result in a list or message
 * box. PatientSearch decides from the shape of the input whether it means a letter's listing, a
 * single chart, a telephone number or a name, and calls the matching row function. Those functions
 * read the index from disk on each call and return finished text rows, which ShowRows packs into
 * fixed-width records for the dialog. LetterRows and LookUpChart report an unreadable index
 * through ReadIndex, while TelephoneOrNameRows goes through the years without messages.
 */
#include "admin/search_index_lookup.h"

#include "admin/search_index.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/text_convert.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>

namespace {

// Above the length at which the one-line input turns its text half-width:
// a name of full-width kana must reach the search as the index holds it.
constexpr int kSearchInputLength = 51;
constexpr int kFirstHelp = 61302;
constexpr int kSecondHelp = 61303;
constexpr int kListHelp = 6150;
// Bounds the rows of one list; in a search over several years the headings count towards it.
constexpr size_t kMaxRows = 2000;
const int kTabStops[] = {35, 48, 59, 0};

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Goes character by character: a plain byte search could take the second byte of one character
    // and the first of the next for a full-width blank.
    size_t n = sjis::CharLength(text, i);
    std::string_view c(text.data() + i, n);
    if (c != " " && c != "\x81\x40") out.append(c);
    i += n;
  }
  return out;
}

// The digits of text, up to its first letter when untilLetter.
uint64_t DigitsOf(const std::string& text, bool untilLetter) {
  uint64_t value = 0;
  for (char c : text) {
    // For "24a5" this gives 24, the year in front of the letter; without untilLetter the same text
    // gives 245.
    if (untilLetter && IsLetter(c)) break;
    if (IsDigit(c) && value < 100000000000000000ULL) value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value;
}

// format must take, in this order, an unsigned long long, a string, an unsigned and a string:
// telephone, name, month and chart name.
std::string Row(const char* format, const SearchIndexEntry& e) {
  char row[160];
  std::snprintf(row, sizeof row, format, static_cast<unsigned long long>(e.telephone), e.name.c_str(), e.yymm,
                ChartNameOfFileId(e.fileId).c_str());
  // At most 61 bytes, so that ShowRows always has room for a NUL in the 62-byte record; the cut
  // does not split a double-byte character.
  return std::string(row, sjis::SafeCutLength(row, kSearchRowWidth - 1));
}

bool ReadIndex(TWindow* owner, int year, SearchIndex& index) {
  std::string problem;
  const std::string path = SearchIndexPath(year);
  SearchIndex::ReadResult read = index.Read(path, problem);
  if (read == SearchIndex::ReadResult::kRead) return true;
  std::string text = read == SearchIndex::ReadResult::kMissing ? path + " が開けません。" : problem;
  MessageBox(owner, text.c_str(), "", MB_OK);
  return false;
}

void ShowRows(TWindow* owner, const std::vector<std::string>& rows, const std::string& caption) {
  std::vector<char> records;
  for (const std::string& row : rows) {
    records.insert(records.end(), row.begin(), row.end());
    // Each row must be shorter than the record width, or this subtraction would wrap to a huge
    // count. Row and the short year headings keep to that.
    records.insert(records.end(), static_cast<size_t>(kSearchRowWidth) - row.size(), '\0');
  }
  // One record of NULs follows the rows, so the dialog gets a valid buffer even when there are no
  // rows, as after a single chart's look-up.
  records.insert(records.end(), kSearchRowWidth, '\0');
  int picked = 1;
  FnDisplayDialog list(owner, kPickListDialogId, records.data(), kTabStops, &picked, kSearchRowWidth, kListHelp);
  list.SetCaption(caption.c_str());
  TDialog* previous = CurrentDialog;
  CurrentDialog = &list;
  (void)list.Execute();
  // list is a local object, so the global pointer has to go back to the previous dialog before
  // this function returns.
  CurrentDialog = previous;
}

std::string YearLetterCaption(int year, char letter) {
  char caption[64];
  std::snprintf(caption, sizeof caption, "            %d 年度    %c", year, letter);
  return caption;
}

}  // namespace

std::vector<std::string> TelephoneOrNameRows(int fromYear, uint64_t number, const std::string& name) {
  std::vector<std::string> rows;
  bool first = true, prefixTaken = false;
  int year = ((fromYear % 100) + 100) % 100;
  // Adding 99 modulo 100 steps back one year, so 00 is followed by 99. The count of tries ends the
  // loop should every year have an index.
  for (int tried = 0; tried < 100 && rows.size() < kMaxRows; ++tried, year = (year + 99) % 100) {
    SearchIndex index;
    std::string problem;
    SearchIndex::ReadResult read = index.Read(SearchIndexPath(year), problem);
    const bool wasFirst = first;
    first = false;
    if (read == SearchIndex::ReadResult::kMissing) {
      if (wasFirst) continue;
      break;
    }
    // A damaged index ends the search without a message; the rows found so far are still returned.
    if (read == SearchIndex::ReadResult::kDamaged) break;
    // The typed number is converted once, with the prefix of the first index that could be read;
    // the older years are searched for that same value.
    if (!prefixTaken) {
      number = StoredTelephone(number, index.Prefix(), index.Range());
      prefixTaken = true;
    }
    char heading[32];
    std::snprintf(heading, sizeof heading, "%d 年度", year);
    rows.push_back(heading);
    for (const SearchIndexEntry& e : index.Entries()) {
      // A number other than 0 decides alone and the name is ignored. With number 0 an empty name
      // matches every entry.
      bool match = number != 0 ? e.telephone == number : sjis::Contains(e.name, name) || name.empty();
      if (!match) continue;
      rows.push_back(Row("    %-12llu\t%-12s\t%04u\t%-s", e));
      if (rows.size() >= kMaxRows) break;
    }
  }
  return rows;
}

bool LetterRows(TWindow* owner, int year, char letter, std::vector<std::string>& rows) {
  rows.clear();
  SearchIndex index;
  if (!ReadIndex(owner, year, index)) return false;
  for (const SearchIndexEntry& e : index.Entries()) {
    // letter must be lower case: file id 4012 divided by 4000 is 1, which matches b.
    if (e.fileId / kFileIdsPerLetter != static_cast<uint32_t>(letter - 'a')) continue;
    if (rows.size() >= kMaxRows) break;
    rows.push_back(Row("%-6llu\t%-8s\t%04u\t%-s", e));
  }
  return true;
}

// True means only that the index was read; box stays empty when the chart is not in it. A chart
// with several telephone numbers has several entries, and the first is taken.
bool LookUpChart(TWindow* owner, int year, uint32_t fileId, std::string& box) {
  box.clear();
  SearchIndex index;
  if (!ReadIndex(owner, year, index)) return false;
  for (const SearchIndexEntry& e : index.Entries()) {
    if (e.fileId != fileId) continue;
    box = Row("%-6llu\t%-8s\t%04u\t%-s", e);
    break;
  }
  return true;
}

void PatientSearch(TWindow* owner, char* chartName) {
  if (chartName) chartName[0] = '\0';
  char typed[kSearchInputLength + 1] = {};
  OneLineQuestion first{"検索", "電話番号又は名前を入れて下さい。\n年度指定の時は年度を西暦２桁だけ、入れて下さい。",
                        kSearchInputLength, kFirstHelp};
  if (AskOneLine(owner, first, typed) != IDOK) return;
  std::string input = typed;
  uint64_t number = DigitsOf(input, true);
  // The search starts from the current year unless the input names another one below.
  int year = clock_source::Now().year % 100;
  std::string text = input;

  if (number >= 1 && number <= 9999) {
    // One or two characters with a value of at least 1 are a year, which leads to the second
    // question. Longer input such as "1234" falls through and is searched as a telephone number.
    if (input.size() <= 2) {
      year = static_cast<int>(number);
      char answer[kSearchInputLength + 1] = {};
      OneLineQuestion second{"検索", "電話番号又は名前を入れて下さい。\n番号順表示の時はアルファベットを入れて下さい。",
                             kSearchInputLength, kSecondHelp};
      if (AskOneLine(owner, second, answer) != IDOK) return;
      if (IsLetter(answer[0])) {
        // Setting bit 0x20 makes an ASCII letter lower case, as PatientFileId and LetterRows
        // expect.
        char letter = static_cast<char>(answer[0] | 0x20);
        std::vector<std::string> rows;
        if (LetterRows(owner, year, letter, rows)) ShowRows(owner, rows, YearLetterCaption(year, letter));
        return;
      }
      text = answer;
      // The second answer replaces the first input completely; its digits are now all taken, as it
      // no longer holds a year.
      number = DigitsOf(text, false);
    } else if (input.size() > 3 && IsLetter(input[2]) && IsDigit(input[0]) && IsDigit(input[1])) {
      // A chart of a year, as 24a5: the year, its letter and its number.
      year = static_cast<int>(number);
      char letter = static_cast<char>(input[2] | 0x20);
      // The remainder keeps the number inside its letter's block of 4000 ids, so the look-up
      // cannot reach a chart of the next letter.
      uint32_t fileId = PatientFileId(letter, static_cast<long>(DigitsOf(input.substr(3), false) % kFileIdsPerLetter));
      std::string box;
      if (!LookUpChart(owner, year, fileId, box)) return;
      if (!box.empty()) MessageBox(owner, box.c_str(), "", MB_OK);
      // The list opens without rows, under the year and letter, whether or not the chart was
      // found.
      ShowRows(owner, {}, YearLetterCaption(year, letter));
      return;
    }
  }

  // Names in the index hold no blanks, so a typed name must lose its own to match.
  if (!text.empty() && !IsDigit(text[0])) text = WithoutBlanks(text);
  std::vector<std::string> rows = TelephoneOrNameRows(year, number, number != 0 ? std::string() : text);
  ShowRows(owner, rows, "検索");
}
