// The labour-accident claim form (one page a group) and the cover sheet
// (the groups with their receipts and amounts), both placed on their page
// templates from the claim's summary rows and printed.
//
// Years are written in the era of the date, as the claim file's records
// write them; the templates print the era's name beside them.
#include "eclaim/labour_claim.h"

#include "core/era_date.h"
#include "core/page_template.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/receipt_print.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool PrinterDialogWanted() {
  char value[16] = {};
  return GetExtraSetting("printerDLG", value, sizeof value) && std::atoi(value) != 0;
}

int EraYear(int year, int month, int day) {
  DateYmd date{year, month, day};
  (void)ToEraYear(date, nullptr, 0, false);
  return date.year;
}

// Loads a form of the own work folder onto the engine's page, empty.
bool LoadForm(ReceiptEngine& engine, const char* name) {
  PageSheet& page = engine.Page();
  page.FreeTemplate();
  page.ItemCount = 0;
  page.PlacingStopped = 0;
  std::snprintf(engine.TemplatePath, sizeof engine.TemplatePath, "%s%s", Settings.wpath[0], name);
  return engine.LoadTemplate() == TemplateLoad::kLoaded;
}

// The page anew: no texts, every field where the template puts it.
void RestoreFields(PageSheet& page) {
  for (PageItem& item : page.Items) item.text.reset();
  page.ItemCount = 0;
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
    page.FieldTable[i] = page.TemplateFields[static_cast<size_t>(i)];
}

void Place(PageSheet& page, int x, const std::string& text, int size) {
  page.FieldTable[page.CurrentField].FieldX = x;
  (void)page.AddItem(text.c_str(), size);
}

// The line of a form's file that holds its field-th descriptor (from 0):
// the descriptors are the lines after the first line that begins with "&",
// one a field, as the template reader takes them. 0 when not found.
int FieldLineOf(const std::string& text, int field) {
  int line = 1;
  bool inFields = false;
  for (size_t at = 0; at < text.size() && text[at] != '\x1A'; ++line) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (inFields && field-- == 0) return line;
    if (!inFields && text[at] == '&') inFields = true;
    at = end + 1;
  }
  return 0;
}

// The cover sheet's fields, each numbered by a row (0 to 7 the first eight
// groups, 8 the later claims, 9 the totals) or by nothing it reads: a
// number beyond the rows, whatever the field's code, is a damaged form
// (2147483647 would overflow the row it names). Each such field is refused
// as the form is read, named by its file and line, and the sheet prints
// without it. Whether each field may be used, by its index.
template <typename TellFn>
std::vector<bool> FieldsWithinRows(const PageSheet& page, TellFn tell) {
  const int count = std::min(std::max(page.FieldCount, 0), kMaxTemplateFields);
  std::vector<bool> usable(static_cast<size_t>(kMaxTemplateFields), true);
  std::string path, text;
  for (int f = 0; f < count; ++f) {
    const int number = page.FieldTable[f].FieldNumber;
    if (number >= 0 && number < kRosaiSummaryRowCount) continue;
    usable[static_cast<size_t>(f)] = false;
    if (path.empty()) {
      path = std::string(Settings.wpath[0]) + "rsohu.tmp";
      (void)files::ReadFile(path, text);
    }
    tell(TemplateErrorMessage(path.c_str(), {TemplateFault::NumberOutOfRange, FieldLineOf(text, f)}));
  }
  return usable;
}

std::string Printf(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string ClaimFormBureau(std::string_view formText) {
  const std::string_view line = formText.substr(0, formText.find_first_of("\r\n"));
  // The letter as a character of its own, never the second byte of one.
  for (size_t at = 0; at < line.size(); at = sjis::NextChar(line, at))
    if (line[at] == 'k') return sjis::Cut(line.substr(at + 1), 8);
  return std::string();
}

void LabourClaim::PrintRosaiClaimForm() {
  if (!LoadForm(engine_, "rseikyu.tmp")) return;
  PageSheet& page = engine_.Page();
  int& groups = RosaiGroupNumber();
  if (groups > 0) --groups;
  const int n = std::min(groups, kRosaiLaterClaimsRow - 1);
  const ReceiptState& s = State();
  TodayInfo today;
  (void)GetToday(today);
  for (int i = 1; i <= n; ++i) {
    char question[64];
    std::snprintf(question, sizeof question, "請求書 %d/%d プリントします。", i, n);
    if (Tell(question, MB_OKCANCEL) != IDOK) return;
    RestoreFields(page);
    RosaiSummaryRow row = RosaiSummaryRows[i];
    if (i == n && row.office[0] == '\0') {
      // The group of later claims: its bureau is the one the form's first
      // line names after its "k".
      std::string text;
      if (!files::ReadFile(std::string(Settings.wpath[0]) + "rseikyu.tmp", text)) {
        Tell("rseikyu.tmp が開けません。", MB_OK);
        return;
      }
      (void)sjis::CopyBounded(row.bureau, sizeof row.bureau, ClaimFormBureau(text));
      (void)sjis::CopyBounded(row.office, sizeof row.office, "初回外");
    }
    for (int f = 0; f < page.FieldCount && f < kMaxTemplateFields; ++f) {
      page.CurrentField = f;
      FieldDescriptor& field = page.FieldTable[f];
      const int number = field.FieldNumber;
      switch (field.FieldCode) {
        case '*':
          if (number >= 0 && number < kTextTableSlots) Place(page, field.FieldX, page.StarTexts[number], 20);
          break;
        case 'K': {
          char yen[32], text[32];
          std::snprintf(yen, sizeof yen, "Y%ld", row.yen);
          std::snprintf(text, sizeof text, "%9s", yen);
          Place(page, field.FieldX, text, 24);
          break;
        }
        case 'M':
          Place(page, field.FieldX, Printf("%02ld", s.Claim.Month), 20);
          break;
        case 'N':
          Place(page, field.FieldX, page.TemplateInstitutionCode(), 20);
          break;
        case 'Y':
          Place(page, field.FieldX, Printf("%02ld", EraYear(s.Claim.Year, s.Claim.Month, 1)), 20);
          break;
        case 'j':
          Place(page, field.FieldX, number == 0 ? row.bureau : row.office, 20);
          break;
        case 'k':
          Place(page, field.FieldX, Printf("%03ld", row.group), 20);
          break;
        case 'm':
          Place(page, field.FieldX, Printf("%3ld", row.count), 20);
          break;
        case 'n':
          Place(page, field.FieldX, number == 0 ? std::string(row.name) : Printf("%ld", row.count - 1), 20);
          break;
        case 'y': {
          const int x2 = field.FieldX2, x3 = field.FieldX3;
          Place(page, field.FieldX, Printf("%ld", EraYear(today.year, today.month, today.day)), 20);
          Place(page, x2, Printf("%ld", today.month), 20);
          Place(page, x3, Printf("%ld", today.day), 20);
          break;
        }
        default:
          Place(page, field.FieldX, "", 20);
          break;
      }
    }
    page.PaperKind = 0;
    page.PageReady = 1;
    engine_.Host().PageChanged();
    if (printer_) (void)printer_->PrintPage(page, "労災請求書", PrinterDialogWanted());
  }
}

void LabourClaim::PrintRosaiCoverSheet() {
  if (!LoadForm(engine_, "rsohu.tmp")) return;
  PageSheet& page = engine_.Page();
  RestoreFields(page);
  RosaiSummaryRow* rows = RosaiSummaryRows;
  int n = 0;
  while (n + 1 < kRosaiLaterClaimsRow && rows[n + 1].group != 0) ++n;
  if (n > 0 && rows[n].bureau[0] == '\0') {
    rows[kRosaiLaterClaimsRow] = rows[n];
    rows[n].group = 0;
  }
  RosaiSummaryRow& totals = rows[kRosaiTotalsRow];
  totals = RosaiSummaryRow{};
  for (int i = 1; i < kRosaiLaterClaimsRow && rows[i].group != 0; ++i) {
    totals.count += rows[i].count;
    totals.yen += rows[i].yen;
  }
  totals.count += rows[kRosaiLaterClaimsRow].count;
  totals.yen += rows[kRosaiLaterClaimsRow].yen;
  totals.group = -1;
  const ReceiptState& s = State();
  TodayInfo today;
  (void)GetToday(today);
  const std::vector<bool> usable = FieldsWithinRows(page, [this](const std::string& text) { Tell(text, MB_OK); });
  for (int f = 0; f < page.FieldCount && f < kMaxTemplateFields; ++f) {
    if (!usable[static_cast<size_t>(f)]) continue;
    page.CurrentField = f;
    FieldDescriptor& field = page.FieldTable[f];
    const int j = field.FieldNumber;
    // Numbers 0 to 7 show the first eight groups, 8 the later claims and 9
    // the totals.
    const int r = j < 8 ? j + 1 : j + 21;
    const bool inRange = j >= 0 && r >= 1 && r <= kRosaiSummaryRowCount;
    const RosaiSummaryRow empty;
    const RosaiSummaryRow& row = inRange ? rows[r] : empty;
    const RosaiSummaryRow& own = j >= 0 && j + 1 <= kRosaiSummaryRowCount ? rows[j + 1] : empty;
    switch (field.FieldCode) {
      case '*':
        if (j >= 0 && j < kTextTableSlots) Place(page, field.FieldX, page.StarTexts[j], 20);
        break;
      case 'a':
        if (own.group != 0) Place(page, field.FieldX, own.bureau, 20);
        break;
      case 'b':
        if (own.group != 0) Place(page, field.FieldX, own.office, 20);
        break;
      case 'c':
        if (j == 9) {
          Place(page, field.FieldX, Printf("%3ld", totals.count - rows[kRosaiLaterClaimsRow].count), 20);
          break;
        }
        [[fallthrough]];
      case 'e':
        if (row.group != 0) Place(page, field.FieldX, Printf("%3ld", row.count), 20);
        break;
      case 'f':
        if (row.group != 0) Place(page, field.FieldX, Printf("%7ld", row.yen), 20);
        break;
      case 'g':
        // The totals row has no group number of its own.
        if (row.group > 0)
          Place(page, field.FieldX, (j == 0 ? "管理番号 " : "         ") + Printf("#%03ld", row.group), 20);
        break;
      case 'd': {
        const int x2 = field.FieldX2, x3 = field.FieldX3;
        Place(page, field.FieldX, Printf("%2ld", EraYear(today.year, today.month, today.day)), 20);
        Place(page, x2, Printf("%2ld", today.month), 20);
        Place(page, x3, Printf("%2ld", today.day), 20);
        break;
      }
      case 'm': {
        const int x2 = field.FieldX2;
        Place(page, field.FieldX, Printf("%2ld", EraYear(s.Claim.Year, s.Claim.Month, 1)), 20);
        Place(page, x2, Printf("%2ld", s.Claim.Month), 20);
        break;
      }
      default:
        break;
    }
  }
  page.PaperKind = 1;
  page.PageReady = 1;
  engine_.Host().PageChanged();
  if (printer_) (void)printer_->PrintPage(page, "労災送付書", PrinterDialogWanted());
}
