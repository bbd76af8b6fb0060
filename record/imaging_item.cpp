// Pricing of an imaging group. Unlike the other kinds, whose dialogs hand
// back priced lines, the imaging lines carry only what was done (part,
// directions, film size and count, additions) and get their points here.
#include "core/item_record.h"
#include "record/visit_entries.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/text_convert.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxCountFactor = 6;   // five directions or more
constexpr int kLongLineBeforeMark = 24;  // a longer line gets the after-hours mark on a line of its own
constexpr char kAfterHoursMark[] = "(時間外)";
constexpr char kTableErrorMessage[] = "ERR テーブルに間違いがあります。";

bool StartsWith(std::string_view text, size_t at, std::string_view part) {
  // The bound is tested first because substr throws for a start past the end.
  return at <= text.size() && text.substr(at, part.size()) == part;
}

// A result line's text: up to its NUL or its width, trailing blanks dropped.
std::string_view ResultText(const char* line) {
  std::string_view text(line, strnlen(line, kEntryResultLineWidth));
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The digits after the next run of blanks from at (the count of a field).
long NumberAfterBlank(std::string_view line, size_t at) {
  // The search first passes over the word at the given position, so a film field "3 2" gives 2,
  // its count, and not the size. No blank, or nothing after it, gives 0.
  size_t blank = line.find(' ', at);
  if (blank == std::string_view::npos) return 0;
  size_t digits = line.find_first_not_of(' ', blank);
  if (digits == std::string_view::npos) return 0;
  return ReadDigits(line, digits, 9999);
}

int FeePoints(const char* code, int lateElderly) {
  // Points of zero or less count as 0, so such a code adds nothing instead of lowering a sum.
  int points = ConstPoints(code, lateElderly);
  return points > 0 ? points : 0;
}

int RecordNumber(const char* record, int column) {
  // The view takes the record's width and does not stop at a NUL: FindExact matches the name up to
  // a NUL, and the number columns lie behind it.
  std::string_view text(record, kItemRecordWidth - 1);
  size_t at = text.find_first_not_of(' ', static_cast<size_t>(column));
  if (at == std::string_view::npos) return 0;
  return static_cast<int>(ReadDigits(text, at, 999999));
}

// Where a photography item's film field starts: after its name and
// a parenthesised note such as "(同時併施)", at the film size.
size_t FilmSpecStart(std::string_view line, size_t nameEnd) {
  // Without a film field the result is the line's length, which ParseFilmSpec refuses with its
  // message.
  size_t at = nameEnd;
  if (at < line.size() && line[at] == '(') {
    size_t blank = line.find(' ', at);
    at = blank == std::string_view::npos ? line.size() : blank;
  }
  size_t size = line.find_first_not_of(' ', at);
  return size == std::string_view::npos ? line.size() : size;
}

int FindExact(std::string_view name, const VisitEntryState& state) {
  for (int i = 1; i < state.TableCount; ++i) {
    const char* record = state.CurrentTable[i];
    if (static_cast<unsigned char>(record[0]) == 0x1A) break;
    if (name == std::string_view(record, strnlen(record, kItemRecordWidth))) return i;
  }
  return -1;
}

// The diagnosis fee of another doctor's films by the kind of photography,
// or nullptr when the line names none.
const char* OtherDoctorCode(std::string_view line) {
  // The first wording found decides, so the order of the tests matters.
  const bool indirect = sjis::Contains(line, "間接");
  if (sjis::Contains(line, "単純撮影イ")) return indirect ? "JXT6" : "JXT1";
  if (sjis::Contains(line, "単純撮影ロ")) return indirect ? "JXT7" : "JXT2";
  if (sjis::Contains(line, "特殊撮影")) return "JXT3";
  if (sjis::Contains(line, "造影剤")) return indirect ? "JXT8" : "JXT4";
  if (sjis::Contains(line, "乳房撮影")) return "JXT5";
  if (sjis::Contains(line, "断層")) return "JXT9";
  return nullptr;
}

bool HoldsBodyPart(std::string_view line) {
  static const char* const kParts[] = {"頭", "顔", "頚", "椎", "肩", "胸", "腹", "盤", "股", "腰", "殿"};
  for (const char* part : kParts)
    if (sjis::Contains(line, part)) return true;
  return false;
}

// Rounds halves up for values from zero: 125 by 10 gives 13, 124 gives 12.
long RoundedShare(long value, long divisor) { return (value + divisor / 2) / divisor; }

void PutResult(char* line, std::string_view text) {
  std::memset(line, ' ', kEntryResultLineWidth);
  (void)sjis::CopyBounded(line, kEntryResultLineWidth, text);  // a longer text is cut
}

}  // namespace

// Turns one line's film size and count into points. An unreadable size gives -1 after the message,
// and the caller must then give up the group; a missing count is no error and gives 0 points.
int ParseFilmSpec(std::string_view line, size_t position, int ageClass, TWindow* owner) {
  const ItemTable& films = TableOfKind('w');
  long index = -1;
  size_t at = position;
  // A digit is the record's own number in the film table. The size characters stand for fixed
  // records, so records 1 to 3 must keep their places.
  if (at < line.size() && line[at] >= '0' && line[at] <= '9') index = ReadDigits(line, at, 9999);
  else if (StartsWith(line, at, "角")) index = 2;
  else if (StartsWith(line, at, "大")) index = 3;
  else if (StartsWith(line, at, "半")) index = 1;
  // Record 0 is the table's title and the last one its end record.
  if (index < 1 || index > films.count - 2) {
    MessageBox(owner, "フィルムの種類 枚数を入れなおして下さい", ApplicationBoxCaption(), MB_OK);
    return -1;
  }
  const long price = RecordNumber(films.Record(static_cast<int>(index)), ItemRecord::kPriceColumn);
  long yen = price * NumberAfterBlank(line, position);
  // The tenth is rounded before the sum is turned into points: a price of 125 for one film becomes
  // 125 + 13 = 138, hence 14 points, against 13 without the addition.
  if ((ageClass == 2 || ageClass == 3) && (sjis::Contains(line, "胸") || sjis::Contains(line, "腹")))
    yen += RoundedShare(yen, 10);
  return static_cast<int>(RoundedShare(yen, 10));
}

// Prices the group and stores it. The state's current table must already be the imaging table, as
// EnterImaging sets it. Ordinal 0 adds a new group; a positive one renews the totals of the group
// with that number. On failure it returns -1 and leaves the caller's result lines as they were.
int VisitEntries::StoreImagingItem(EntryResultLines& result, int ordinal, bool listGroup) {
  TWindow* owner = window_.MessageOwner();
  state_.CurrentKind = 'x';
  const int lateElderly = state_.LateElderly;
  int summary = 0;
  // The group ends at the first line that is empty or begins with a blank. The totals are written
  // with a leading blank, so they are not counted as group lines.
  while (summary < kEntryResultLineCount && result.lines[summary][0] != ' ' && result.lines[summary][0] != '\0')
    ++summary;
  if (summary == 0) return -1;

  const DateYmd visit{state_.VisitDate[0], state_.VisitDate[1], state_.VisitDate[2]};
  const int infant = InfantAgeClass(ChartHeader(chart_).BirthDate(), visit);
  long film = 0, imaging = 0;
  bool parenthesised = false;
  for (int i = 0; i < summary; ++i) {
    const std::string_view line = ResultText(result.lines[i]);
    if (line.empty() || line[0] == '*') continue;
    // npos is the largest value, so min picks whichever of the two marks is present, or the
    // earlier one.
    const size_t nameEnd = std::min(line.find(' '), line.find('('));
    const std::string_view name = line.substr(0, nameEnd);
    const size_t afterName = nameEnd == std::string_view::npos ? line.size() : nameEnd;
    if (sjis::Contains(line, "(")) parenthesised = true;
    const int record = FindExact(name, state_);
    if (record >= 0) {
      const char* text = state_.CurrentTable[record];
      const ItemRecord item = ItemRecord::OfTable(text);
      const char type = item.At(ItemRecord::kTypeColumn);
      const int points = RecordNumber(text, ItemRecord::kImagingPointsColumn);
      if (type == 'r') {
        size_t start = parenthesised ? FilmSpecStart(line, afterName) : line.find_first_not_of(' ', afterName);
        if (start == std::string_view::npos) start = line.size();
        // The item's points are multiplied by the count plus one, at most 6: 40 points with a
        // count of 2 give 40 * 3 = 120.
        const long c = std::min<long>(NumberAfterBlank(line, start) + 1, kMaxCountFactor);
        imaging += points * c;
        // Adds only the difference between the two fees, as the item's own points are already in
        // the sum.
        if (sjis::Contains(line, "(同時併施)"))
          imaging += FeePoints("JXZD", lateElderly) - FeePoints("JXZS", lateElderly);
        const int films = ParseFilmSpec(line, start, state_.AgeClass, owner);
        if (films < 0) return -1;
        film += films;
      } else if (type == 's') {
        // Unlike type 'r', the points count once, whatever the number of films.
        imaging += points;
        const int films = ParseFilmSpec(line, FilmSpecStart(line, afterName), state_.AgeClass, owner);
        if (films < 0) return -1;
        film += films;
      } else if (type == '0' && item.At(ItemRecord::kNameEnd - 1) == ' ') {
        // No film field is read here. A record of another type, or one whose last name column is
        // not blank, adds nothing but does not stop the pricing.
        imaging += points;
      }
    } else if (sjis::Contains(line, "方向")) {
      const long c = std::min<long>(NumberAfterBlank(line, afterName) + 1, kMaxCountFactor);
      // The factor 50 makes each count worth half a fee: one direction gives factor 2, the full
      // fee, and each further one adds half, up to five. A fee of 85 with two directions is 85 *
      // 50 * 3 / 100 = 127.5, rounded to 128.
      const long diagnosis = FeePoints(HoldsBodyPart(line) ? "JXDH" : "JXDO", lateElderly) * 50L;
      const long photography = FeePoints(sjis::Contains(line, "枚") ? "JXP" : "JXPD", lateElderly) * 50L;
      long percent = 100;
      // At most one age addition applies, the infant classes first, and it raises the photography
      // part only: a fee of 60, two directions and 130 percent give 60 * 50 * 3 * 130 / 10000 =
      // 117.
      if (infant == 1) percent += FeePoints("JXPB", lateElderly);
      else if (infant == 2 || infant == 3) percent += FeePoints("JXPI", lateElderly);
      else if (state_.AgeClass == 2 || state_.AgeClass == 3) percent += FeePoints("JXPY", lateElderly);
      imaging += RoundedShare(diagnosis * c, 100) + RoundedShare(photography * c * percent, 10000);
      if (sjis::Contains(line, "デジタル") || sjis::Contains(line, "ﾃﾞｼﾞﾀﾙ")) {
        imaging += FeePoints("JXDE", lateElderly);
        // This also drops the film points of the lines before; a later line can still add its own.
        film = 0;
      } else if (sjis::Contains(line, "電子画像管理")) {
        if (sjis::Contains(line, "単純")) imaging += FeePoints("JXDP", lateElderly);
        else if (sjis::Contains(line, "特殊")) imaging += FeePoints("JXDS", lateElderly);
        else if (sjis::Contains(line, "乳房")) imaging += FeePoints("JXDB", lateElderly);
        else if (sjis::Contains(line, "造影")) imaging += FeePoints("JXDC", lateElderly);
        film = 0;
      } else {
        // The film field is the one after the directions.
        size_t directions = line.find_first_not_of(' ', afterName);
        // In "胸部 2方向 半 1" this blank follows the directions, so the size starts at "半". A line
        // that ends earlier is refused by ParseFilmSpec.
        size_t blank = directions == std::string_view::npos ? std::string_view::npos : line.find(' ', directions);
        size_t size = blank == std::string_view::npos ? line.size() : line.find_first_not_of(' ', blank);
        const int films = ParseFilmSpec(line, size == std::string_view::npos ? line.size() : size, state_.AgeClass, owner);
        if (films < 0) return -1;
        film += films;
      }
    } else if (sjis::Contains(line, "他医")) {
      const long count = NumberAfterBlank(line, afterName);
      const char* code = OtherDoctorCode(line);
      // Replaces the sum so far instead of adding to it: the named kind's fee times the count or,
      // when no kind is named, the earlier lines' points times the count. The order of the lines
      // therefore matters, and a missing count gives 0.
      imaging = code ? FeePoints(code, lateElderly) * count : imaging * count;
      film = 0;
    } else {
      // A line that is neither in the table nor known by its wording refuses the whole group, so
      // that no partial sum is stored.
      MessageBox(owner, kTableErrorMessage, ApplicationBoxCaption(), MB_OK);
      return -1;
    }
  }

  // The two numbers need two lines below the group's lines, three when the
  // after-hours mark takes a line of its own.
  const bool afterHours = state_.DayType >= 7 && state_.DayType <= 9 && state_.ImagingAfterHoursTaken == 0;
  // Index of the film total; the imaging total follows it. Three group lines with a mark of its
  // own put the mark at 3, film at 4 and imaging at 5, and 5 must still be a valid index.
  int numbers = summary;
  std::string before = summary > 0 ? std::string(ResultText(result.lines[summary - 1])) : std::string();
  const bool markOwnLine = afterHours && before.size() > kLongLineBeforeMark;
  if (markOwnLine) ++numbers;
  if (numbers + 1 >= kEntryResultLineCount) {
    ShowLineCapacityMessage();
    return -1;
  }
  // The group must exist before anything is changed; its position is used as an index further
  // down.
  if (ordinal > 0 && FindPointer('x', ordinal, chart_.pointers) < 0) return -1;

  // The mark and totals go into a copy, so a call that fails can be repeated without marking the
  // line twice.
  EntryResultLines lines = result;
  if (afterHours) {
    imaging += FeePoints("JXE", lateElderly);
    if (markOwnLine) PutResult(lines.lines[summary], kAfterHoursMark);
    else PutResult(lines.lines[summary - 1], before + kAfterHoursMark);
  }
  PutResult(lines.lines[numbers], " " + std::to_string(film));
  PutResult(lines.lines[numbers + 1], " " + std::to_string(imaging));

  // A new group's number is taken before StoreEntryLines adds the group. The item names imaging
  // first and film second, the reverse of the lines: 128 and 30 points in group 2 give
  // "#x2:128;30".
  const int n = ordinal > 0 ? ordinal : CountPointers('x', chart_.pointers) + 1;
  const std::string item = "#x" + std::to_string(n) + ":" + std::to_string(imaging) + ";" + std::to_string(film);
  // The group and its item go in together or not at all.
  if (!Fits(item)) {
    ShowLineCapacityMessage();
    return -1;
  }
  if (ordinal == 0) {
    if (StoreEntryLines(lines, false) != StoreLinesResult::kStored) return -1;
  } else {
    int first = FindPointer('x', ordinal, chart_.pointers);
    int line = first;
    while (line < kRecordLineCount && chart_.recordLines[line][0] != ' ' && chart_.recordLines[line][0] != '\0') ++line;
    // Only lines that begin with a blank are overwritten, so a following group's text is kept.
    if (line + 1 < kRecordLineCount && chart_.recordLines[line][0] == ' ') {
      (void)sjis::CopyBounded(chart_.recordLines[line], kRecordLineWidth, " " + std::to_string(film));
      if (chart_.recordLines[line + 1][0] == ' ')
        (void)sjis::CopyBounded(chart_.recordLines[line + 1], kRecordLineWidth, " " + std::to_string(imaging));
    }
  }
  (void)Append(item);
  // Counted only once the group is stored: a refused group leaves the after-hours fee to the next
  // attempt, and later groups do not get it again.
  if (afterHours) ++state_.ImagingAfterHoursTaken;
  result = lines;
  return listGroup ? ShowItemLines(n, 0) : 0;
}
