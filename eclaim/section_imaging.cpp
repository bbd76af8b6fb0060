// The imaging section: plain films by body site with their diagnosis,
// technique, additions and films; special imaging priced from the imaging
// table; the drugs used for imaging. The films are found as the entry
// priced them, so a film's code and points agree with the receipt's.
#include "core/chart_header.h"
#include "core/claim_mode.h"
#include "core/era_date.h"
#include "core/fee_lookup.h"
#include "core/format_text.h"
#include "core/item_record.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "eclaim/claim_group_steps.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "eclaim/section_examination_common.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_state.h"
#include "record/drug_points.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The CO rows below spell this number out in their format strings, so both must change together.
constexpr int kSection = 70;
constexpr int kGroupComments = 6;

constexpr long kFilmTechnique = 170001910;
constexpr long kDigitalTechnique = 170027910;
constexpr long kRTypeAddition = 170002110;
constexpr long kUnderThreeAddition = 170017270;
constexpr long kNewbornAddition = 170017170;
constexpr long kChestFilmPoints = 799990070;
constexpr long kAfterHoursTime = 851100005;
constexpr long kCodedText = 890000001;
constexpr long kFreeText = 810000001;

const char kBodySites[] = "頭顔頚椎肩胸腹盤股腰殿";

struct SiteRecord {
  const char* site;
  long code;
};
constexpr SiteRecord kSiteRecords[] = {
    {"頭", 820181000}, {"顔", 830189000}, {"頚", 820181120}, {"肩", 830181200}, {"胸", 820181220},
    {"腹", 820181300}, {"盤", 820181340}, {"股", 830181370}, {"腰", 820181310}, {"殿", 820181320},
};
// The same code as the 顔 row; any site word that does not equal a table entry ends up here.
constexpr long kOtherSite = 830189000;

// Steps by whole Shift_JIS characters: a lead byte (0x81-0x9F, 0xE0-0xFC) moves two bytes, so a
// match cannot begin on the second byte of a character. A lead byte that ends the text moves one.
bool Holds(std::string_view text, const char* part) {
  for (size_t at = 0; at < text.size();) {
    if (text.compare(at, std::strlen(part), part) == 0) return true;
    const unsigned char c = static_cast<unsigned char>(text[at]);
    at += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && at + 1 < text.size() ? 2 : 1;
  }
  return false;
}

// Gives an empty view for a line out of range or all blank. Callers read text[0] only after
// IsSummary has ruled out a line that starts with a blank or is empty.
std::string_view LineAt(const ChartBuffers& chart, int line) {
  if (line < 0 || line >= kRecordLineCount) return {};
  const char* text = chart.recordLines[line];
  std::string_view view(text, strnlen(text, kRecordLineWidth - 1));
  const size_t last = view.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : view.substr(0, last + 1);
}

// A line out of range counts as a summary too, which is what ends the walks at the last record
// line.
bool IsSummary(const ChartBuffers& chart, int line) {
  return line < 0 || line >= kRecordLineCount || chart.recordLines[line][0] == ' ' || chart.recordLines[line][0] == '\0';
}

// The number from column 1 of a summary line.
long SummaryNumber(const ChartBuffers& chart, int line) {
  // Reading 0 out of range lets DirectionGroup ask for the line after the summary without a check;
  // 0 there means the technique must be computed.
  if (line < 0 || line >= kRecordLineCount) return 0;
  return std::atol(chart.recordLines[line] + 1);
}

// The digits at text[at] (after blanks); at moves past them.
long NumberAt(std::string_view text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  // Without a digit the result is 0 and only blanks are passed. "2方向" gives 2 and leaves at on 方.
  long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
  return value;
}

std::string WordAt(std::string_view text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  // At the end of the text find gives npos; the limit to size() then yields an empty word and
  // leaves at on the end.
  const size_t end = std::min(text.find(' ', at), text.size());
  std::string word(text.substr(at, end - at));
  at = end;
  return word;
}

// Yen of a film amount to points, rounded half up.
long FilmPoints(long yen) { return yen / 10 + (yen % 10 > 4 ? 1 : 0); }

// A film record: by its name (角切 and 大切 read as the sizes they stand
// for), else as the entry found it: a number is the record's index, 角 大
// 半 its usual sizes. Index -1 (told and noted) when neither finds it.
ExamItem FindFilm(ClaimWriter& w, const std::string& word) {
  const ItemTable& table = TableOfKind('w');
  std::string name = word;
  if (name == "角切") name = "大角切";
  else if (name == "大切") name = "大4切";
  int index = FindTableItem(name.c_str(), table, w.State().ElderlyRates, 0);
  // The fallback reads the word as recorded, not the replaced name. A "4切" the table lacks gives
  // record 4, because atoi stops at the first character that is no digit.
  if (index <= 0 && !word.empty()) {
    int byEntry = -1;
    if (word[0] >= '0' && word[0] <= '9') byEntry = std::atoi(word.c_str());
    else if (word.compare(0, 2, "角") == 0) byEntry = 2;
    else if (word.compare(0, 2, "大") == 0) byEntry = 3;
    else if (word.compare(0, 2, "半") == 0) byEntry = 1;
    // Index 0 and the last record of the table are refused, as is anything beyond them.
    if (byEntry > 0 && byEntry < table.count - 1) index = byEntry;
  }
  if (index <= 0) {
    (void)FindTableItem(word.c_str(), table, w.State().ElderlyRates, 1);
    w.WriteMissingNote(word);
    return ExamItem{};
  }
  return ExamItem{index, table.Record(index), std::atol(table.ClaimCode(index))};
}

// Writes the line only; the points reach w.jsum through the callers, because several lines of a
// group may carry the same total.
void AppendLine(ClaimWriter& w, const char* tag, long code, long quantity, long points, int count, int mode,
                const LineDays& days) {
  DetailLine line = DetailLineOf(kSection, code, quantity, points, count, mode, days);
  line.tag = tag;
  w.AppendDetail(line);
}

// Everything one call keeps for the whole section.
struct Patient {
  // Stays -1 for an unknown age; the age tests ask for at least 0, so such a patient gets no
  // addition by age.
  int age = -1;
  int infantClass = 0;
};

// One object serves all groups of the patient in turn. For plain films done with a special item,
// DirectionGroup leaves the technique points and the finished film rows in fields, and SpecialWalk
// then uses them up. A result of -1 makes the caller drop the whole section.
class ImagingWriter {
public:
  // The patient is kept by reference, so it must outlive the writer.
  ImagingWriter(ClaimWriter& w, const Patient& p) : w_(w), patient_(p), chart_(w.State().Chart) {}

  // One imaging group of the month. 0, or -1 when an item is missing.
  int Group(int ordinal, int n) {
    // Nothing may carry over from the group before. A technique_ left above 0 would keep
    // DirectionGroup from pricing films done with a special item, since it computes only when the
    // field is 0.
    comments_.clear();
    held_.clear();
    technique_ = 0;
    computedTechnique_ = 0;
    diagnosisLines_ = 0;
    days_ = w_.GroupLineDays('x', ordinal);
    const int first = FindPointer('x', ordinal, chart_.pointers);
    if (first < 0) return 0;
    int walkFrom = first;
    bool direction = false;
    if (Holds(LineAt(chart_, first), "方向")) {
      direction = true;
      int simultaneous = -1;
      if (DirectionGroup(first, n, simultaneous) != 0) return -1;
      // Without a special item DirectionGroup has written the films as well, so only the comments
      // remain.
      if (simultaneous < 0) return Comments();
      // The walk starts at the special item's line; from the first line it would collect the "*"
      // comments before it twice.
      walkFrom = simultaneous;
    }
    if (SpecialWalk(walkFrom, n, direction) != 0) return -1;
    return Comments();
  }

  // An attached group of imaging drugs.
  int Drugs(int ordinal, int n) {
    comments_.clear();
    days_ = w_.GroupLineDays('x', ordinal);
    const int first = FindPointer('x', ordinal, chart_.pointers);
    if (first < 0) return 0;
    long z = 0;
    bool firstDrug = true;
    for (int line = first; !IsSummary(chart_, line); ++line) {
      const std::string_view text = LineAt(chart_, line);
      if (text[0] == '*') {
        comments_.emplace_back(text.substr(1));
        continue;
      }
      size_t at = 0;
      const std::string name = WordAt(text, at);
      // A number after the last ':' of the name multiplies the quantity. With ratio 2 and "1.5", q
      // is 15000 and the quantity 3000 thousandths; without a ratio it is 1500.
      long ratio = 0;
      const size_t colon = name.rfind(':');
      if (colon != std::string::npos) ratio = std::atol(name.c_str() + colon + 1);
      const ExamItem item = FindExamItem(w_, 'x', name);
      if (!item.Found()) return -1;
      const char saved = w_.BurdenClass;
      if (ItemRecord::OfTable(item.record).Type() == 'z') {
        const long points = RecordNumberAt(item.record, ItemRecord::kPointsColumn);
        AppendLine(w_, "SI", item.code, 0, points, n, kMergeSameSection, days_);
        z += points;
      } else {
        while (at < text.size() && text[at] == ' ') ++at;
        const int64_t q = DecimalTenThousandths(text.substr(at));
        const long quantity = q < 0 ? 0 : static_cast<long>(ratio != 0 ? ratio * q / 10 : q / 10);
        long g = 0;
        // The summary's points cover the whole group, so the drug just before it carries them less
        // the z points already claimed. With 150 in the summary and z at 40 it carries 110, while
        // jsum rises by 150 for each time. Drugs further up carry 0.
        if (IsSummary(chart_, line + 1)) {
          g = SummaryNumber(chart_, line + 1);
          w_.jsum += n * g;
          g -= z;
        }
        AppendLine(w_, "IY", item.code, quantity, g, n, firstDrug ? kMergeSameSection : kMergeGroupEnd, days_);
        firstDrug = false;
      }
      w_.BurdenClass = saved;
    }
    return Comments();
  }

private:
  // Called last, so the comments follow the group's lines. Those beyond kGroupComments are left
  // out, and the limit to size() keeps the range inside a shorter list.
  int Comments() {
    WriteGroupComments(w_, CommentVariant::E,
                       std::vector<std::string>(comments_.begin(),
                                                comments_.begin() + std::min<long>(kGroupComments, comments_.size())));
    return 0;
  }

  // A plain film group: site record, diagnosis, technique with its
  // additions, films. simultaneous is the line of a special item done with
  // it, or -1.
  int DirectionGroup(int first, int n, int& simultaneous) {
    // Reads the line from left to right, each step moving at. "胸 2方向 大4切 1 時間外" gives site 胸, 2
    // exposures, size 大4切, 1 film, and the rest as the after-hours text.
    const std::string_view line = LineAt(chart_, first);
    size_t at = 0;
    const std::string site = WordAt(line, at);
    const long exposures = NumberAt(line, at);
    while (at < line.size() && line[at] != ' ') ++at;  // past "方向"
    const std::string size = WordAt(line, at);
    const bool digital = Holds(size, "デジタル") || Holds(size, "ﾃﾞｼﾞﾀﾙ") || Holds(size, "電子画像管理");
    long films = 0;
    std::string afterHours;
    long filmCode = 0;
    long filmPoints = 0;
    const bool chestOrAbdomen = Holds(site, "胸") || Holds(site, "腹");
    if (digital) {
      // A digital group has its after-hours text on the next line and no film count; films stays
      // 0, so no film row is written for it.
      afterHours = std::string(LineAt(chart_, first + 1));
    } else {
      films = NumberAt(line, at);
      afterHours = std::string(line.substr(at));
      const ExamItem film = FindFilm(w_, size);
      if (!film.Found()) return -1;
      filmCode = film.code;
      // Two or four exposures to a film select a neighbouring claim code; other ratios keep the
      // record's own. The division drops the remainder, so 5 exposures on 2 films count as two.
      if (films != 0 && exposures / films == 2) filmCode += 10000;
      else if (films != 0 && exposures / films == 4) filmCode += 20000;
      // The entry prices every film from the price column; a price of three
      // digits begins before the column the special items' films were once
      // read from.
      long yen = RecordHundredthsAt(film.record, ItemRecord::kPriceColumn) * films / 100;
      // Adds a tenth, rounded half up, before the yen become points: 125 yen gain 13 and the 138
      // give 14 points.
      if (patient_.age >= 0 && patient_.age < 3 && chestOrAbdomen) yen += yen / 10 + (yen % 10 > 4 ? 1 : 0);
      filmPoints = FilmPoints(yen);
    }

    simultaneous = -1;
    int line2 = first;
    for (; !IsSummary(chart_, line2); ++line2) {
      const std::string_view text = LineAt(chart_, line2);
      if (text[0] == '*') comments_.emplace_back(text.substr(1));
      else if (Holds(text, "(同時併施)")) {
        simultaneous = line2;
        break;
      }
    }
    // Here line2 is the summary, and its recorded film points replace those priced above; the
    // technique stands on the line after it. With a special item the walk stopped earlier, so the
    // film price stays and the technique is computed.
    if (simultaneous < 0 && line2 < kRecordLineCount) {
      filmPoints = SummaryNumber(chart_, line2);
      technique_ = SummaryNumber(chart_, line2 + 1);
    }

    const bool headSite = FindAnyCode(site.c_str(), kBodySites) >= 0;
    const ExamFee diagnosis = LookUpExamFee(w_, headSite ? "JXDH" : "JXDO");
    if (!diagnosis.found) return -1;
    const char saved = w_.BurdenClass;

    long siteCode = kOtherSite;
    // The whole word must match here, while the chest and abdomen test looks inside it: "胸部" takes
    // kOtherSite yet still counts as chest.
    for (const SiteRecord& r : kSiteRecords)
      if (site == r.site) siteCode = r.code;
    w_.ClaimLineTable.push_back(FormatText("CO,70,%c,%09ld,", w_.BurdenClass, siteCode));
    // These points are not added to jsum here, because the technique computed below already
    // includes the diagnosis.
    AppendLine(w_, "SI", diagnosis.code, exposures, diagnosis.points, n, kMergeSameSection, days_);

    const ExamFee photography = LookUpExamFee(w_, digital ? "JXPD" : "JXP");
    if (!photography.found) return -1;
    const char* additionCode = nullptr;
    // The digital words come first, so a size that also holds 電子画像管理 takes JXDE. Image management
    // without one of the four kinds gets no addition.
    if (Holds(size, "デジタル") || Holds(size, "ﾃﾞｼﾞﾀﾙ")) additionCode = "JXDE";
    else if (Holds(size, "電子画像管理")) {
      if (Holds(size, "単純")) additionCode = "JXDP";
      else if (Holds(size, "特殊")) additionCode = "JXDS";
      else if (Holds(size, "乳房")) additionCode = "JXDB";
      else if (Holds(size, "造影")) additionCode = "JXDC";
    }
    ExamFee addition;
    if (additionCode && !(addition = LookUpExamFee(w_, additionCode)).found) return -1;
    // The infant classes are asked before the age, since a child in one of them can also be under
    // six and would otherwise take JXPY.
    const char* ageCode = patient_.infantClass == 1                                 ? "JXPB"
                          : patient_.infantClass == 2 || patient_.infantClass == 3 ? "JXPI"
                          : patient_.age >= 0 && patient_.age < 6                  ? "JXPY"
                                                                                   : nullptr;
    ExamFee age;
    if (ageCode && !(age = LookUpExamFee(w_, ageCode)).found) return -1;
    ExamFee offHours;
    if (Holds(afterHours, "時間外") && !(offHours = LookUpExamFee(w_, "JXE")).found) return -1;

    if (technique_ == 0) {
      // The entry's pricing: half of the fee per exposure beyond the first
      // (at most six), the age addition a percentage of the photography.
      const long k = std::min<long>(exposures + 1, 6);
      const long percent = 100 + (ageCode ? age.points : 0);
      const long d = diagnosis.points * 50 * k;
      const long p = photography.points * 50 * k * percent;
      computedTechnique_ = d / 100 + (d % 100 >= 50 ? 1 : 0) + p / 10000 + (p % 10000 >= 5000 ? 1 : 0) +
                           (additionCode ? addition.points : 0) + (offHours.found ? offHours.points : 0);
      // Kept twice because SpecialItem may put technique_ into its own points and takes
      // computedTechnique_ off again before it adds to jsum.
      technique_ = computedTechnique_;
    }
    // The technique and the additions after it all carry the same total, so the points are the
    // group's and not each line's own.
    AppendLine(w_, "SI", digital ? kDigitalTechnique : kFilmTechnique, exposures, technique_, n, kMergeGroupEnd, days_);
    if (ageCode) AppendLine(w_, "SI", age.code, 0, technique_, n, kMergeGroupEnd, days_);
    if (additionCode) AppendLine(w_, "SI", addition.code, 0, technique_, n, kMergeGroupEnd, days_);
    if (offHours.found) {
      AppendLine(w_, "SI", offHours.code, 0, technique_, n, kMergeGroupEnd, days_);
      const ChartHeader header(chart_);
      char prompt[160];
      std::snprintf(prompt, sizeof prompt, "患者 %.*sさん\n時間外撮影時刻を半角数字４桁で入力",
                    static_cast<int>(header.PatientName().size()), header.PatientName().data());
      OneLineQuestion question{"時間外撮影時刻", prompt, 51, 61315};
      char answer[64] = "";
      // A cancelled question leaves out only the row with the time; the addition above is claimed
      // either way.
      if (w_.Engine().Host().Ask(question, answer) == IDOK) {
        std::string time = answer;
        // Only an answer that starts with a half-width digit is widened; other text is taken as
        // typed.
        if (!time.empty() && time[0] >= '0' && time[0] <= '9') time = ToFullWidthText(time);
        w_.ClaimLineTable.push_back(FormatText("CO,,%c,%09ld,", w_.BurdenClass, kAfterHoursTime) + FieldText(time));
      }
    }
    // Added once for the group, however many lines above repeat technique_.
    w_.jsum += n * technique_;

    if (films != 0) {
      const std::string days = w_.SideDayFields(days_);
      // Chest and abdomen films take two rows, the film code with the quantity but no points, then
      // kChestFilmPoints with the points. For other sites one row holds both.
      if (chestOrAbdomen) {
        held_.push_back(FormatText("TO,,%c,%09ld,%ld,,%d,,,,,,,,,,", w_.BurdenClass, filmCode, films, n) + days);
        held_.push_back(FormatText("TO,,%c,%09ld,,%ld,%d,,,,,,,,,,", w_.BurdenClass, kChestFilmPoints, filmPoints, n) + days);
      } else {
        held_.push_back(FormatText("TO,,%c,%09ld,%ld,%ld,%d,,,,,,,,,,", w_.BurdenClass, filmCode, films, filmPoints, n) +
                        days);
      }
      // The points are counted now although the rows may still be held, so WriteHeldFilms must not
      // add them again.
      w_.jsum += n * filmPoints;
    }
    // The films of a plain group stand after its lines; those of a group
    // done with a special item after that item's lines.
    if (simultaneous < 0) WriteHeldFilms();
    w_.BurdenClass = saved;
    return 0;
  }

  // Emptying the list makes further calls write nothing, so each place where the films may be due
  // can call it and the first one reached writes them.
  void WriteHeldFilms() {
    for (const std::string& row : held_) w_.ClaimLineTable.push_back(row);
    held_.clear();
  }

  // The special imaging of a group from line `from` to its summary.
  int SpecialWalk(int from, int n, bool direction) {
    // Lives for the whole walk and is changed by SpecialItem, so an item sets how the ones after
    // it join the group.
    int mode = kMergeNone;
    for (int line = from; !IsSummary(chart_, line); ++line) {
      const std::string_view text = LineAt(chart_, line);
      if (text[0] == '*') {
        comments_.emplace_back(text.substr(1));
        continue;
      }
      // The name ends at a blank or "(". Neither byte occurs as the second half of a Shift_JIS
      // character, so a plain byte search cannot cut one in two.
      const size_t nameEnd = std::min(text.find_first_of(" ("), text.size());
      const std::string name(text.substr(0, nameEnd));
      const char saved = w_.BurdenClass;
      const int result = SpecialItem(text, name, nameEnd, n, direction, mode);
      w_.BurdenClass = saved;
      if (result != 0) return result;
    }
    // A group done with plain films whose special lines held no item still
    // claims its films.
    WriteHeldFilms();
    return 0;
  }

  // Writes one line of the group by its kind. Diagnosis lines are taken before the table look-up,
  // where a name the table lacks fails the section; text items become comment rows without points;
  // the rest are priced from their record, with their films last.
  int SpecialItem(std::string_view text, const std::string& name, size_t nameEnd, int n, bool direction, int& mode) {
    if (Holds(text, "写真診断")) {
      const char* code = DiagnosisCode(name);
      if (!code) return 0;  // no fee names it: nothing to claim under
      const ExamFee fee = LookUpExamFee(w_, code);
      if (!fee.found) return -1;
      // The first diagnosis line of a group joins as mode says; further ones stay in the section
      // it opened.
      AppendLine(w_, "SI", fee.code, 0, fee.points, n, diagnosisLines_ == 0 ? mode : kMergeSameSection, days_);
      ++diagnosisLines_;
      w_.jsum += n * fee.points;
      return 0;
    }
    const ExamItem item = FindExamItem(w_, 'x', name);
    if (!item.Found()) return -1;
    if (ItemRecord::OfTable(item.record).At(ItemRecord::kTextItemColumn) == 't') {
      const std::string wide = ToFullWidthText(name);
      std::string codes;
      if (w_.CodeCommentPhrase(wide.c_str(), codes) == 1)
        w_.ClaimLineTable.push_back(FormatText("CO,70,%c,%09ld,", w_.BurdenClass, kCodedText) + FieldText(codes));
      else
        w_.ClaimLineTable.push_back(FormatText("CO,70,%c,%09ld,", w_.BurdenClass, kFreeText) + FieldText(wide));
      // The comment row has already named section 70, so the next item goes on in it instead of
      // opening it anew.
      if (mode == kMergeNone) mode = kMergeSameSection;
      return 0;
    }
    // Done with plain films, the item belongs to the group whose lines DirectionGroup has just
    // written.
    if (direction) mode = kMergeGroupEnd;
    long p = RecordNumberAt(item.record, ItemRecord::kFeePointsColumn);
    const char type = ItemRecord::OfTable(item.record).Type();
    // A flat fee: no exposures, age additions or films of its own. Its points never include
    // technique_, so nothing is taken off before jsum.
    if (type == '0') {
      AppendLine(w_, "SI", item.code, 0, p, n, mode, days_);
      w_.jsum += n * p;
      WriteHeldFilms();
      return 0;
    }
    size_t at = nameEnd;
    // Passes a bracketed remark such as "(同時併施)" up to the next blank, so that the film size is
    // the next word.
    if (at < text.size() && text[at] == '(') at = std::min(text.find(' ', at), text.size());
    const std::string filmSize = WordAt(text, at);
    const long m = NumberAt(text, at);
    if (type == 'r' && !Holds(text, "(同時併施)")) {
      // The record's points are half a fee: 1 exposure claims 2 of them, 3 claim 4, and 5 or more
      // claim 6.
      p *= std::min<long>(m + 1, 6);
      AppendLine(w_, "SI", item.code, m, p, n, mode, days_);
      AppendLine(w_, "SI", kRTypeAddition, m, p, n, kMergeGroupEnd, days_);
    } else if (type == 'r') {
      const ExamFee zd = LookUpExamFee(w_, "JXZD");
      const ExamFee zp = zd.found ? LookUpExamFee(w_, "JXZP") : ExamFee{};
      if (!zp.found) return -1;
      p = zd.points * std::min<long>(m, 6);
      AppendLine(w_, "SI", item.code, m, p, n, mode, days_);
      // The last line carries the total of the group. With zd at 48, zp at 130 and m at 3, p goes
      // from 144 to 404; a plain technique of 245 makes it 649. The subtraction below brings it
      // back to 404 for jsum, as the 245 were added with the films.
      p += zp.points * (m - 1) / 2 + zp.points + (direction ? technique_ : 0);
      AppendLine(w_, "SI", zp.code, m, p, n, kMergeGroupEnd, days_);
    } else {
      AppendLine(w_, "SI", item.code, 0, p, n, kMergeNone, days_);
    }
    // These additions carry p as the lines above show it, so they must come before the plain
    // technique is taken off.
    if (patient_.age >= 0 && patient_.age < 3) AppendLine(w_, "SI", kUnderThreeAddition, 0, p, n, kMergeGroupEnd, days_);
    if (patient_.infantClass == 1) AppendLine(w_, "SI", kNewbornAddition, 0, p, n, kMergeGroupEnd, days_);
    // The technique of the plain films was claimed with them.
    if (direction) p -= computedTechnique_;
    w_.jsum += n * p;
    WriteHeldFilms();
    if (!filmSize.empty()) {
      const ExamItem film = FindFilm(w_, filmSize);
      if (!film.Found()) return -1;
      // m serves as the number of films too: a price of 62.00 is 6200, three films make 186 yen
      // and 19 points.
      const long yen = RecordHundredthsAt(film.record, ItemRecord::kPriceColumn) * m / 100;
      const long points = FilmPoints(yen);
      w_.ClaimLineTable.push_back(FormatText("TO,,%c,%09ld,%ld,%ld,%d,,,,,,,,,,", w_.BurdenClass, film.code, m, points, n) +
                                  w_.SideDayFields(days_));
      w_.jsum += n * points;
    }
    return 0;
  }

  // The first word found decides. Only the two plain kinds and the contrast medium have a code of
  // their own for 間接; the other three ignore it.
  static const char* DiagnosisCode(const std::string& name) {
    const bool indirect = Holds(name, "間接");
    if (Holds(name, "単純撮影イ")) return indirect ? "JXT6" : "JXT1";
    if (Holds(name, "単純撮影ロ")) return indirect ? "JXT7" : "JXT2";
    if (Holds(name, "特殊撮影")) return "JXT3";
    if (Holds(name, "造影剤")) return indirect ? "JXT8" : "JXT4";
    if (Holds(name, "乳房撮影")) return "JXT5";
    if (Holds(name, "断層")) return "JXT9";
    return nullptr;
  }

  ClaimWriter& w_;
  const Patient& patient_;
  const ChartBuffers& chart_;
  LineDays days_;
  std::vector<std::string> comments_;
  // Finished film rows whose points are already in jsum, waiting for their place among the lines.
  std::vector<std::string> held_;
  long technique_ = 0;
  // Stays 0 when the technique came from the record.
  long computedTechnique_ = 0;
  int diagnosisLines_ = 0;
};

}  // namespace

// Runs the month's imaging groups through one ImagingWriter, in the order CollectItems gives them,
// and ends or drops the section as a whole.
int WriteImagingSection(ClaimWriter& w) {
  // Cleared before the early returns, so that a month without imaging leaves no rows of an earlier
  // section behind.
  w.ClaimLineTable.clear();
  const ReceiptState& s = w.State();
  if (!AnyEntryDone(s.Sections[SectionKind::Imaging])) return 0;
  std::vector<CollectedItem> items;
  w.CollectItems('x', items);
  if (items.empty()) return 0;
  // Saved before the loop, which sets the class anew for each group.
  const char entry = w.BurdenClass;
  Patient patient;
  const int ym = s.Totals.TreatmentYearMonth;
  // Ages are taken on the 28th of the treatment month, one day for all groups; the last two digits
  // of ym are the month.
  const DateYmd day28{ym / 100, ym % 100, 28};
  const std::string_view birth = ChartHeader(s.Chart).BirthDate();
  patient.age = YearsSince(birth, day28);
  patient.infantClass = InfantAgeClass(birth, day28);

  ImagingWriter writer(w, patient);
  for (const CollectedItem& id : items) {
    if (id.id.empty() || id.id[0] == ' ') continue;
    // Each group's lines name the payers of its own uses: inside the
    // month's public-expense part or outside it.
    w.BurdenClass = id.burden;
    int result = 0;
    // "12" is imaging group 12 and "x12" the drugs of group 12; an id that starts otherwise writes
    // nothing.
    if (id.id[0] >= '0' && id.id[0] <= '9') result = writer.Group(std::atoi(id.id.c_str()), id.count);
    else if (id.id[0] == 'x') result = writer.Drugs(std::atoi(id.id.c_str() + 1), id.count);
    // One failed group drops the section, including the groups already written.
    if (result != 0) return w.DropSection(entry);
  }
  // Later sections start from the patient's class, not the first group's.
  return w.EndSection(entry);
}
