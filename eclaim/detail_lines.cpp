#include "core/chart_buffers.h"
#include "core/text_convert.h"
#include "eclaim/claim_sections.h"
#include "eclaim/claim_writer.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"
#include "receipts/engine/receipt_engine.h"
#include "record/month_parts.h"
#include "record/visit_record_stream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// value / 10^places for a field of the claim: a whole value without its
// point, a fraction with all its places or, trimmed, without its trailing
// zeros; zero is an empty field. Written as "%ld" and "%ld.%0*ld" would
// write it, without the formatter: it runs for every line of every patient.
void AppendFixedPoint(std::string& out, long value, int places, bool trimFraction) {
  if (value == 0) return;
  long scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  const long a = std::labs(value);
  long fraction = a % scale;
  int width = fraction == 0 ? 0 : places;
  while (trimFraction && width > 0 && fraction % 10 == 0) {
    fraction /= 10;
    --width;
  }
  if (value < 0) out += '-';
  digits::Append(out, a / scale);
  if (width == 0) return;
  out += '.';
  digits::Append(out, fraction, width, '0');
}

std::string FormatFixedPoint(long value, int places, bool trimFraction) {
  std::string text;
  AppendFixedPoint(text, value, places, trimFraction);
  return text;
}

// The section field: two digits either way, since a payer's reader takes
// no blank in a number.
void AppendSection(std::string& out, int section, long claimCode) {
  if (section != 0) {
    digits::Append(out, section, 2, '0');
    return;
  }
  char text[24];
  digits::Into(text, claimCode, 9, '0');
  out.append(text + 1, 2);
}

}  // namespace

char BurdenClassOf(bool insurance, unsigned publicPayers) {
  // Indexed by the public payers' bits; the first row without insurance.
  static const char kClasses[2][8] = {{0, '5', '6', '7', 'B', 'H', 'J', 'R'},
                                      {'1', '2', '3', '4', 'E', 'M', 'O', 'V'}};
  return kClasses[insurance ? 1 : 0][publicPayers & 7u];
}

void NumberClassChanges(std::string& records, size_t from) {
  std::string section;  // of the line that opened the section in hand
  char opened = 0;      // its class
  char before = 0;      // the class of the line before
  size_t at = from;
  while (at < records.size()) {
    size_t end = records.find("\r\n", at);
    if (end == std::string::npos) end = records.size();
    const std::string_view line(records.data() + at, end - at);
    const bool detail = line.compare(0, 3, "SI,") == 0 || line.compare(0, 3, "IY,") == 0 || line.compare(0, 3, "TO,") == 0;
    const bool comment = line.compare(0, 3, "CO,") == 0;
    const size_t comma = line.find(',', 3);
    if ((detail || comment) && comma != std::string_view::npos && comma + 1 < line.size()) {
      const std::string_view field = line.substr(3, comma - 3);
      const char cls = line[comma + 1];
      if (!field.empty()) {
        section.assign(field);
        opened = cls;
      } else if (detail && !section.empty() && (cls != before || cls != opened)) {
        records.insert(at + 3, section);
        end += section.size();
        opened = cls;
      }
      before = cls;
    }
    at = end + 2;
  }
}

std::string FormatThousandths(long q) { return FormatFixedPoint(q, 3, true); }

std::string FormatPrice(long hundredths) { return FormatFixedPoint(hundredths, 2, false); }

std::string FormatSection(int section, long claimCode) {
  std::string text;
  AppendSection(text, section, claimCode);
  return text;
}

std::string FieldText(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (sjis::IsLeadByte(c) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
    } else if (c == ',') {
      out += "，";
    } else if (c == '\r' || c == '\n') {
      out += ' ';
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

bool IsDetailRow(const std::string& row) {
  return row.compare(0, 3, "SI,") == 0 || row.compare(0, 3, "IY,") == 0 || row.compare(0, 3, "TO,") == 0;
}

// A row is written once per line of every patient: its fields go straight
// into the row, without a string of their own each.
void AppendNumber(std::string& row, long value) {
  char text[24];
  row.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}
void AppendNumberOrEmpty(std::string& row, long value) {
  if (value) AppendNumber(row, value);
}
void AppendFieldText(std::string& row, const std::string& text) {
  if (text.empty()) return;
  row += FieldText(text);
}

void AppendDetailRow(std::string& row, const DetailLine& line, long points, int count, char burdenClass,
                     bool sectionEmpty) {
  const std::string_view tag = line.tag ? line.tag : "SI";
  const bool material = tag == "TO";
  row.append(tag);
  row += ',';
  if (!sectionEmpty) AppendSection(row, line.section, line.claimCode);
  row += ',';
  row += burdenClass;
  row += ',';
  digits::Append(row, line.claimCode, 9, '0');
  row += ',';
  if (tag == "SI")
    AppendNumberOrEmpty(row, line.quantity);
  else
    AppendFixedPoint(row, line.quantity, 3, true);
  row += ',';
  AppendNumber(row, points);
  row += ',';
  AppendNumber(row, count);
  if (material) {
    row += ',';
    if (line.unitCode) digits::Append(row, line.unitCode, 3, '0');
    row += ',';
    AppendFixedPoint(row, line.unitPriceHundredths, 2, false);
    row += ',';
    AppendFieldText(row, line.toText1);
    row += ',';
    AppendFieldText(row, line.toText2);
  }
  for (int i = 0; i < 3; ++i) {
    row += ',';
    AppendNumberOrEmpty(row, line.commentCode[i]);
    row += ',';
    AppendFieldText(row, line.commentText[i]);
  }
  // The 31 day fields, most of a row, go in with one append.
  char days[kMonthDays * 12];
  char* at = days;
  for (int d = 1; d < kMonthDays; ++d) {
    *at++ = ',';
    if (line.dayCounts[d]) at = std::to_chars(at, days + sizeof days, line.dayCounts[d]).ptr;
  }
  row.append(days, at);
}

// Where field n of a row begins (past its comma), and where it ends; npos
// when the row has fewer fields.
bool FieldSpan(const std::string& row, int n, size_t& begin, size_t& end) {
  begin = 0;
  for (int i = 0; i < n; ++i) {
    const size_t comma = row.find(',', begin);
    if (comma == std::string::npos) return false;
    begin = comma + 1;
  }
  end = row.find(',', begin);
  if (end == std::string::npos) end = row.size();
  return true;
}

}  // namespace

void CarryDays(DetailLine& line, const LineDays& days) {
  std::memcpy(line.dayCounts, days.month, sizeof line.dayCounts);
  std::memcpy(line.partDayCounts, days.part, sizeof line.partDayCounts);
  line.partDaysKnown = days.partKnown;
}

DetailLine DetailLineOf(int section, long claimCode, long quantity, long points, int count, int mergeMode,
                        const LineDays& days) {
  DetailLine line;
  line.section = section;
  line.claimCode = claimCode;
  line.quantity = quantity;
  line.points = points;
  line.count = count;
  line.mergeMode = mergeMode;
  CarryDays(line, days);
  return line;
}

LineDays ClaimWriter::GroupLineDays(char kind, int ordinal) const {
  return RowDays(State().Days.GroupDays(kind, ordinal));
}

LineDays ClaimWriter::RowDays(const int* monthRow) const {
  const ReceiptState& s = State();
  LineDays days;
  if (monthRow)
    for (int d = 1; d < kMonthDays; ++d) days.month[d] = monthRow[d];
  if (!s.PublicPartSeparate) return days;
  // The rows are arrays of the tables, so the row's place in the month's
  // tables names the same row of the part's.
  const char* const month = reinterpret_cast<const char*>(&s.Days);
  const char* const row = reinterpret_cast<const char*>(monthRow);
  // A row of a writer's own (none of the tables') carries the month's alone.
  if (!monthRow || row < month || row + sizeof(int[kMonthDays]) > month + sizeof s.Days) return days;
  days.partKnown = true;
  const int* part = reinterpret_cast<const int*>(reinterpret_cast<const char*>(&s.PublicDays) + (row - month));
  for (int d = 1; d < kMonthDays; ++d) days.part[d] = part[d];
  return days;
}

LineDays ClaimWriter::SideDays(const LineDays& days) const {
  if (!State().PublicPartSeparate || !days.partKnown || PartClass == OutsideClass) return days;
  if (BurdenClass != PartClass && BurdenClass != OutsideClass) return days;
  const bool inside = BurdenClass == PartClass;
  LineDays side = days;
  for (int d = 1; d < kMonthDays; ++d) {
    side.month[d] = inside ? days.Inside(d) : days.Outside(d);
    side.part[d] = inside ? side.month[d] : 0;
  }
  return side;
}

std::string ClaimWriter::SideDayFields(const LineDays& days) const {
  const LineDays side = SideDays(days);
  std::string out;
  for (int d = 1; d < kMonthDays; ++d) {
    out += ',';
    if (side.month[d] != 0) AppendNumber(out, side.month[d]);
  }
  return out;
}

ClaimWriter::PartSide ClaimWriter::DivideAtPublicPart(const DetailLine& line, DetailLine& inside,
                                                      DetailLine& outside) const {
  const ReceiptState& s = State();
  if (!s.PublicPartSeparate || !line.partDaysKnown || PartClass == OutsideClass) return PartSide::kWhole;
  if (BurdenClass != PartClass && BurdenClass != OutsideClass) return PartSide::kWhole;
  const int* const part = line.partDayCounts;
  inside = line;
  outside = line;
  int insideDays = 0, outsideDays = 0;
  for (int d = 1; d < kMonthDays; ++d) {
    const int all = line.dayCounts[d];
    const int in = std::max(0, std::min(part[d], all));
    inside.dayCounts[d] = in;
    outside.dayCounts[d] = all - in;
    insideDays += in;
    outsideDays += all - in;
  }
  if (BurdenClass == OutsideClass) {
    // An item found outside the part: its days are those outside it.
    return outsideDays > 0 ? PartSide::kOutside : PartSide::kWhole;
  }
  if (outsideDays == 0) return PartSide::kWhole;
  if (insideDays == 0) return PartSide::kOutside;
  // The count goes with the days, the part's first; a count of the month
  // (one fee for the days of its row) stays with the part.
  inside.count = std::min(line.count, insideDays);
  outside.count = line.count - inside.count;
  if (outside.count <= 0) {
    inside.count = line.count;
    return PartSide::kInside;
  }
  return PartSide::kBoth;
}

void ClaimWriter::AppendDetail(const DetailLine& line) {
  // A group's lines outside the public-expense part follow the group.
  if (line.mergeMode <= 0) AppendHeldOutside();
  DetailLine inside, outside;
  switch (DivideAtPublicPart(line, inside, outside)) {
    case PartSide::kWhole:
      AppendRow(line, BurdenClass);
      break;
    case PartSide::kInside:
      AppendRow(inside, PartClass);
      break;
    case PartSide::kOutside:
      AppendRow(outside, OutsideClass);
      break;
    case PartSide::kBoth:
      AppendRow(inside, PartClass);
      heldOutside_.push_back(std::move(outside));
      break;
  }
}

void ClaimWriter::AppendHeldOutside() {
  if (heldOutside_.empty()) return;
  std::vector<DetailLine> held;
  held.swap(heldOutside_);
  for (const DetailLine& line : held) AppendRow(line, OutsideClass);
}

void ClaimWriter::AppendRow(const DetailLine& line, char burdenClass) {
  long points = line.points;
  int count = line.count;
  // A group's points move into its last line. Only a detail row carries
  // points and a count: a comment row between them is left as it is.
  if (line.mergeMode > 0) {
    for (auto row = ClaimLineTable.rbegin(); row != ClaimLineTable.rend(); ++row) {
      if (!IsDetailRow(*row)) continue;
      size_t pointsBegin, pointsEnd, countBegin, countEnd;
      if (!FieldSpan(*row, 5, pointsBegin, pointsEnd) || !FieldSpan(*row, 6, countBegin, countEnd)) break;
      const long previousPoints = std::atol(row->substr(pointsBegin, pointsEnd - pointsBegin).c_str());
      const int previousCount = std::atoi(row->substr(countBegin, countEnd - countBegin).c_str());
      row->erase(pointsBegin, pointsEnd - pointsBegin);
      if (line.mergeMode == kMergeCarrySum) {
        points += previousPoints;
        count += previousCount;
      } else if (line.mergeMode == kMergeCarryPoints) {
        points += previousPoints;
      }
      break;
    }
  }
  // A row of a section written before lends its memory: every patient
  // writes dozens of rows.
  std::string& row = ClaimLineTable.emplace_back();
  if (!spareRows_.empty()) {
    row.swap(spareRows_.back());
    spareRows_.pop_back();
    row.clear();
  } else {
    row.reserve(160);
  }
  AppendDetailRow(row, line, points, count, burdenClass, line.mergeMode != kMergeNone);
}

int ClaimWriter::FlushLines() {
  AppendHeldOutside();
  std::vector<std::string>& rows = flushedRows_;
  rows.clear();
  rows.swap(ClaimLineTable);
  int result = 0;
  for (const std::string& row : rows) {
    ClaimLineBuffer = row;
    if (WriteClaimLine(1) != 0) {
      result = -1;
      break;
    }
  }
  // As many as a section's rows: the comment rows, which take no spare,
  // would make the store grow patient by patient.
  constexpr size_t kSpareRows = 64;
  for (std::string& row : rows)
    if (spareRows_.size() < kSpareRows) spareRows_.push_back(std::move(row));
  rows.clear();
  return result;
}

int ClaimWriter::EndSection(char entryClass) {
  const int result = FlushLines();
  BurdenClass = entryClass;
  return result;
}

int ClaimWriter::DropSection(char entryClass) {
  ClaimLineTable.clear();
  heldOutside_.clear();
  BurdenClass = entryClass;
  return -1;
}

namespace {

// The items of kindLetter in text[0, end). nextStop(i) is the first place
// from i on holding the kind letter or a change of side (end when none):
// the places between hold nothing the reading stops at; changeAt(i) is the
// change of side at i, or nullptr when i holds the kind letter. An item
// inside the month's public-expense part (a visit that opens it, up to its
// "#G") takes burdenClass, any other the class outside the part: after
// "#G", and in a visit that does not open it.
template <typename NextStop, typename ChangeAt>
int ReadItems(const char* text, int end, char kindLetter, char burdenClass, char outsideClass,
              std::vector<CollectedItem>& items, NextStop&& nextStop, ChangeAt&& changeAt) {
  auto digitLike = [](char c) { return (c >= '0' && c <= '9') || c == 'd' || c == 'n' || c == 'i'; };

  char current = burdenClass;
  bool pending = false;
  int dispensing = 0;
  int i = 0;
  while ((i = nextStop(i)) < end) {
    if (const PartChange* change = changeAt(i)) {
      current = change->inside ? burdenClass : outsideClass;
      ++i;  // past the "!" or the 0x04
      continue;
    }
    ++i;  // past the kind letter
    CollectedItem& item = items.emplace_back();
    item.burden = current;
    if ((i < end && text[i] == kindLetter) || pending) {
      if (!pending) ++i;
      item.id.assign(1, kindLetter);
      while (i < end && text[i] >= '0' && text[i] <= '9') item.id += text[i++];
      pending = false;
      if (i < end) ++i;
      item.count = 1;
    } else {
      while (i < end && digitLike(text[i])) item.id += text[i++];
      int times = 1;
      while (i < end && text[i] != '#' && text[i] != '?' && text[i] != kindLetter) {
        if (text[i] == '*') {
          times = std::atoi(text + i + 1);
          const void* colon = std::memchr(text + i, ':', static_cast<size_t>(end - i));
          if (!colon) {
            i = end;
            break;
          }
          i = static_cast<int>(static_cast<const char*>(colon) - text) + 1;
          if (i < end && text[i] != '0') ++dispensing;
          continue;
        }
        ++i;
      }
      if (i < end && text[i] == kindLetter) pending = true;
      item.count = times < 1 ? 1 : times;
    }
  }
  return dispensing;
}

}  // namespace

std::vector<PartChange> PartChangesOf(const char* text, int end) {
  std::vector<PartChange> changes;
  for (int start = 0; start < end;) {
    const MonthParts month = ReadMonthParts(text, start, end);
    for (const PartSpan& span : month.spans) changes.push_back({span.begin, span.side == ::PartSide::kInside});
    // The next month of the text, after the 0x04 that ends this one.
    if (month.end <= start || month.end >= end || text[month.end] != visit_stream::kEndMarker) break;
    start = month.end;
  }
  return changes;
}

void RecordTextIndex::Build(const char* recordText) {
  text = recordText;
  end = RecordTextEnd(recordText);
  changes = PartChangesOf(recordText, end);
}

const char* ClaimWriter::CopyOfRecordText(RecordTextCopy make) {
  if (patientInHand_ && copyMade_ == make) return textCopy_.data();
  make(State().Chart.recordText, textCopy_);
  copyMade_ = nullptr;
  if (patientInHand_) {
    copyIndex_.Build(textCopy_.data());
    copyMade_ = make;
  }
  return textCopy_.data();
}

int ClaimWriter::CollectItems(char kindLetter, std::vector<CollectedItem>& items, const char* recordText) const {
  items.clear();
  const char* text = recordText ? recordText : State().Chart.recordText;
  const RecordTextIndex* index = nullptr;
  if (patientInHand_) {
    if (text == textIndex_.text) index = &textIndex_;
    else if (copyMade_ && text == copyIndex_.text) index = &copyIndex_;
  }
  // A month without a separate public-expense part is the part throughout.
  const char outside = State().PublicPartSeparate ? ClassOutsidePart(BurdenClass) : BurdenClass;
  RecordTextIndex own;
  if (!index) {
    own.Build(text);
    index = &own;
  }
  const int end = index->end;
  const std::vector<PartChange>& changes = index->changes;
  size_t change = 0;
  int letter = -1;  // the next kind letter from where it was looked for
  const int dispensing = ReadItems(
      text, end, kindLetter, BurdenClass, outside, items,
      [&](int i) {
        if (letter < i) {
          const void* at = std::memchr(text + i, kindLetter, static_cast<size_t>(end - i));
          letter = at ? static_cast<int>(static_cast<const char*>(at) - text) : end;
        }
        while (change < changes.size() && changes[change].at < i) ++change;
        return change < changes.size() && changes[change].at < letter ? changes[change].at : letter;
      },
      [&](int i) { return change < changes.size() && changes[change].at == i ? &changes[change] : nullptr; });
  const int stored = static_cast<int>(items.size());
  for (size_t j = 0; j < items.size(); ++j) {
    if (items[j].id.empty() || items[j].id[0] == ' ') continue;
    // An item used inside the public-expense part and outside it is one
    // item of each class: each is claimed with its own count.
    for (size_t k = j + 1; k < items.size(); ++k) {
      if (items[k].id != items[j].id || items[k].burden != items[j].burden) continue;
      items[k].id[0] = ' ';
      items[j].count += items[k].count;
    }
  }
  return (kindLetter == 'p' || kindLetter == 's' || kindLetter == 'c') ? dispensing : stored;
}

int ClaimWriter::WriteClaimBody() {
  const ReceiptState& s = State();
  const unsigned char package = static_cast<unsigned char>(s.Totals.PackageKind);
  const bool prescriptionFees =
      (package & 4) == 0 && (static_cast<unsigned char>(s.Totals.PackageMark) & 1) == 0 && (package & 1) == 0;
  if (s.Totals.PackageKind != '2') {
    (void)WriteFirstVisitSection(*this);
    (void)WriteRevisitSection(*this);
  }
  (void)WriteTreatmentSection(*this, 'a');
  (void)WriteTreatmentSection(*this, 'h');
  (void)WriteHomeCareSupplySection(*this);
  for (char kind : {'p', 's', 'c'}) (void)WriteDrugSection(*this, kind);
  if (prescriptionFees) (void)WritePrescriptionFeeSection(*this);
  for (char kind : {'m', 'v', 'q'}) (void)WriteInjectionSection(*this, kind);
  (void)WriteTreatmentSection(*this, 't');
  (void)WriteTreatmentSection(*this, 'o');
  (void)WriteExaminationSection(*this);
  (void)WriteImagingSection(*this);
  if (prescriptionFees) {
    (void)WriteSlipFeeSection(*this);
    (void)WriteOtherItemsSection(*this);
  }
  return 0;
}

std::vector<std::string> SplitClaimFields(const std::string& row) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = row.find(',', start);
    fields.push_back(row.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string JoinClaimFields(const std::vector<std::string>& fields) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) row += ',';
    row += fields[i];
  }
  return row;
}

std::string FullWidthField(std::string_view text) { return FieldText(ToFullWidthText(text)); }

bool NameBlankAt(std::string_view text, size_t at) {
  if (text[at] == ' ') return true;
  return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0x81 && text[at + 1] == 0x40;
}

std::string_view SplitAtFirstBlank(std::string_view text, std::string_view& rest) {
  size_t at = 0;
  while (at < text.size() && !NameBlankAt(text, at)) at = sjis::NextChar(text, at);
  const size_t end = at;
  while (at < text.size() && NameBlankAt(text, at)) at += text[at] == ' ' ? 1 : 2;
  rest = text.substr(at);
  return text.substr(0, end);
}
