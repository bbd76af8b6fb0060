// The readers of an opened chart's record lines and record text on any
// chart that the chart reader takes, with the demo clinic's tables: the
// monthly flags, the stored visits with their closing flags and
// consultation codes, the carry-over of last month's groups, the drug
// groups' stored usage (as the prescription slip and the drug list read
// it), the group comments of the item editor, and the film fields of the
// imaging lines.
//
// Nothing is read past a buffer; flags are digits; a visit found lies
// inside the text; a carried month is a chart that is stored and reads
// back; comments written back as they were read change nothing.
#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/era_date.h"
#include "core/reference_tables.h"
#include "fuzz/fuzz_clinic.h"
#include "platform/sjis.h"
#include "record/carry_over.h"
#include "record/chart_opening.h"
#include "record/drug_csv.h"
#include "record/item_comments.h"
#include "record/past_visits.h"
#include "record/prescription_slip.h"
#include "record/record_lines.h"
#include "record/visit_drug_groups.h"
#include "record/visit_entries.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "record readers: %s\n", what);
  std::abort();
}

const char kKinds[] = {'p', 's', 'c', 'm', 'v', 'q', 't', 'o', 'a', 'h', 'e', 'i', 'x'};

bool AllDigits(const char (&flags)[kMonthlyFlagCount]) {
  for (char c : flags)
    if (c < '0' || c > '9') return false;
  return true;
}

void ReadVisits(const ChartBuffers& chart, int length) {
  const char* text = chart.recordText;
  char flags[kMonthlyFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
  ReadMonthlyFlags(chart, length, flags);
  Check(AllDigits(flags), "a monthly flag that is no digit");
  for (int i = 1; i < length; ++i) {
    if (text[i] != '!') continue;
    char before[kMonthlyFlagCount] = {'0', '0', '0', '0', '0', '0', '0', '0'};
    FlagsBefore(text, i, before);
    Check(AllDigits(before), "a closing flag that is no digit");
    (void)MonthBlockBeginsIn(text, i, length);
  }
  for (int index = 0; index < 64; ++index) {
    StoredVisitPlace place;
    if (!FindStoredVisit(text, length, index, place)) break;
    Check(place.start >= 0 && place.start < place.end && place.end <= length, "a visit outside the text");
    Check(place.cut > place.start && place.cut <= place.end, "a visit cut outside the visit");
    Check(AllDigits(place.oldFlags), "a visit's flags that are no digits");
    if (place.cut + 1 < kRecordTextSize && text[place.cut] == '#' &&
        (text[place.cut + 1] == 'f' || text[place.cut + 1] == 'r')) {
      VisitEntryState state;
      ReadConsultationCodes(text, place.cut, state);
      Check(state.DayType >= 1 && state.DayType <= 9 && state.TimeClass >= 1 && state.TimeClass <= 9,
            "a day type or time class the fees do not know");
    }
  }
}

void CarryOver(const ChartBuffers& lastMonth) {
  auto record = std::make_unique<NewMonthRecord>(lastMonth);
  for (char kind : kKinds) {
    std::vector<std::string> lines = GroupDialogLines(lastMonth, kind);
    Check(lines.size() <= 500, "more lines than the group dialog lists");
    std::vector<std::string> heads;
    for (const std::string& line : lines)
      if (!line.empty() && line[0] != ' ') heads.push_back(line);
    ChosenGroups chosen = ReadChosenGroups(heads);
    Check(chosen.size() <= static_cast<size_t>(kChosenGroupMax), "more groups chosen than the dialog takes");
    (void)ReadChosenGroups(lines);
    std::vector<int> ordinals;
    if (record->CarryKind(kind, chosen, &ordinals) == NewMonthRecord::CarryResult::kFull) break;
    Check(ordinals.size() == chosen.size(), "an ordinal missing for a chosen group");
    (void)record->CarryOrderLines(lastMonth, chosen, ordinals);
  }
  Check(record->TopLines() + record->OrderLines() <= kRecordLineCount && record->Pointers() <= kPointerCount,
        "a carried month past the chart's room");
  (void)record->ShownLines(lastMonth.diseases);
  auto carried = std::make_unique<ChartBuffers>(lastMonth);
  record->WriteInto(*carried);
  // The new month is stored: it must read back as it was written.
  std::string stored = FormatChartFile(*carried);
  auto again = std::make_unique<ChartBuffers>();
  Check(ParseChartFile(stored, *again) == ChartSection::None && FormatChartFile(*again) == stored,
        "a carried month does not read back");
}

void DrugGroups(const ChartBuffers& chart, int length) {
  for (const auto& line : chart.recordLines) {
    std::string_view text(line, strnlen(line, kRecordLineWidth));
    StoredUsage usage = ReadStoredUsage(text);
    Check(usage.afterPoints <= text.size(), "a usage read past its line");
    if (usage.hasUsage)
      Check(usage.text.data() >= text.data() && usage.text.data() + usage.text.size() <= text.data() + text.size(),
            "a usage outside its line");
  }
  int visit = FindOpenVisit(chart, length);
  Check(visit >= -1 && visit < length, "an open visit outside the text");
  if (visit >= 0) {
    (void)VisitYearMonth(chart, visit);
    (void)VisitDay(chart, visit);
    for (const DrugItem& item : VisitDrugItems(chart, visit, length, 0, 0)) {
      Check(item.position > visit && item.position < length, "a drug item outside the visit");
      Check(item.firstLine < kRecordLineCount && item.summaryLine < kRecordLineCount, "a group past the lines");
    }
  }
  TodayInfo today{2024, 6, 15, 6, 10, 0};
  SlipTexts texts = MakeSlipTexts(chart, length, 0, false, today);
  auto copy = std::make_unique<ChartBuffers>(chart);
  int lastKind = 0;
  // A usage asked for is answered for one group in two.
  int asked = 0;
  auto ask = [&asked](const std::string&, int) { return ++asked % 2 ? std::string("分3毎食後") : std::string(); };
  SlipBody body = BuildSlipBody(*copy, length, length % 2 == 1, ask, &lastKind);
  (void)PrescriptionFileText(*copy, texts, body);
  (void)BuildDrugCsv(chart, length);
}

// The record lines and pointer entries as texts, up to their NULs.
std::vector<std::string> LinesOf(const ChartBuffers& chart) {
  std::vector<std::string> lines;
  for (const auto& line : chart.recordLines) lines.emplace_back(line, strnlen(line, kRecordLineWidth));
  for (const auto& entry : chart.pointers) lines.emplace_back(entry, strnlen(entry, kPointerWidth));
  return lines;
}

void CommentsOfGroups(const ChartBuffers& chart) {
  for (char kind : kKinds) {
    int groups = CountPointers(kind, chart.pointers);
    for (int n = 1; n <= groups && n <= 20; ++n) {
      GroupComments old = ReadGroupComments(chart, kind, n);
      Check(old.count == static_cast<int>(old.lines.size()) && old.count <= kCommentEditCount, "comments miscounted");
      // A comment longer than its edit, or ending in half a character, is
      // cut when written back.
      bool fits = true;
      for (const std::string& line : old.lines)
        fits = fits && line.size() <= kCommentTextLimit && sjis::SafeCutLength(line, line.size()) == line.size();
      auto copy = std::make_unique<ChartBuffers>(chart);
      CommentWrite written = WriteGroupComments(*copy, old, CommentsOfEdits(old.lines));
      if (written == CommentWrite::kWritten && fits && CommentsOfEdits(old.lines).size() == old.lines.size())
        Check(LinesOf(*copy) == LinesOf(chart), "comments written back as read changed the chart");
    }
  }
}

void FilmFields(const ChartBuffers& chart) {
  for (const auto& line : chart.recordLines) {
    std::string_view text(line, strnlen(line, kRecordLineWidth));
    if (text.empty() || text[0] == ' ') continue;
    for (size_t at = 0; at <= text.size(); ++at) {
      if (at < text.size() && text[at] == ' ') continue;
      for (int ageClass : {0, 2}) Check(ParseFilmSpec(text, at, ageClass, nullptr) >= -1, "negative film points");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzClinic clinic;
  static const bool loaded = [] {
    FuzzClinic::SetFolder(Settings.wpath[0], std::string(MOK_DEMO) + "/");
    if (LoadReferenceTables(nullptr, TableList::Read) != kTablesLoaded) std::abort();
    return true;
  }();
  (void)loaded;
  static auto chart = std::make_unique<ChartBuffers>();

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (ParseChartFile(bytes, *chart) != ChartSection::None) return 0;
  // The length the daily record works on: the stored text of the month.
  const int length = StoredRecordLength(*chart);
  Check(length >= 0 && length < kRecordTextSize, "a stored length past the text");

  ReadVisits(*chart, length);
  DrugGroups(*chart, length);
  CommentsOfGroups(*chart);
  FilmFields(*chart);
  CarryOver(*chart);
  return 0;
}
