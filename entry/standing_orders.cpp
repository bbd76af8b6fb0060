#include "entry/standing_orders.h"

#include "entry/imaging_set_dialog.h"
#include "entry/item_set_dialog.h"
#include "entry/yak_dialog.h"
#include "platform/dialog.h"
#include "record/dw_window.h"

#include <cstring>

namespace {

using LineTaker = std::vector<std::string> (*)(const EntryResultLines& result);

constexpr size_t kDrugLineBytes = 41;
constexpr size_t kImagingLineBytes = 39;

// Each line up to the first that begins with a blank, as take reads it.
template <typename Take>
std::vector<std::string> LinesBeforeBlank(const EntryResultLines& result, Take take) {
  std::vector<std::string> lines;
  for (const auto& line : result.lines) {
    if (line[0] == ' ') break;
    lines.push_back(take(line));
  }
  return lines;
}

// The drug lines up to the summary line, each up to its NUL within its
// first 41 characters.
std::vector<std::string> DrugLines(const EntryResultLines& result) {
  return LinesBeforeBlank(result, [](const char* line) { return std::string(line, strnlen(line, kDrugLineBytes)); });
}

// The rows, each up to its NUL.
std::vector<std::string> ItemSetLines(const EntryResultLines& result) {
  return LinesBeforeBlank(result,
                          [](const char* line) { return std::string(line, strnlen(line, kEntryResultLineWidth)); });
}

// The imaging lines: 41 characters with their NULs read as blanks, of which
// 39 are kept.
std::vector<std::string> ImagingSetLines(const EntryResultLines& result) {
  return LinesBeforeBlank(result, [](const char* line) {
    std::string text(line, kImagingLineBytes);
    for (char& c : text)
      if (c == '\0') c = ' ';
    return text;
  });
}

TDialog* MakeDrugList(DwWindowCl& opener) { return new YakDialog(opener); }
TDialog* MakeItemSet(DwWindowCl& opener) { return new InsOrgDialog(opener); }
TDialog* MakeImagingSet(DwWindowCl& opener) { return new XyDialog(opener); }

struct OrderKind {
  char kind;
  LineTaker take;
  StandingOrderMaker make;
};

OrderKind g_kinds[] = {
    {'c', DrugLines, MakeDrugList},    {'m', DrugLines, MakeDrugList}, {'p', DrugLines, MakeDrugList},
    {'q', DrugLines, MakeDrugList},    {'s', DrugLines, MakeDrugList}, {'v', DrugLines, MakeDrugList},
    {'i', ItemSetLines, MakeItemSet},  {'x', ImagingSetLines, MakeImagingSet},
};

OrderKind* FindKind(char kind) {
  for (OrderKind& k : g_kinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace

StandingOrderMaker SetStandingOrderMaker(char kind, StandingOrderMaker maker) {
  OrderKind* k = FindKind(kind);
  if (!k) return nullptr;
  StandingOrderMaker before = k->make;
  k->make = maker;
  return before;
}

StandingOrderResult RunStandingOrder(DwWindowCl& opener, char kind, std::vector<std::string>& lines) {
  lines.clear();
  const OrderKind* k = FindKind(kind);
  if (!k || !k->make) return StandingOrderResult::kNoDialog;
  opener.CurrentKind = kind;
  opener.ResultLines.Blank();
  TDialog* dialog = k->make(opener);
  if (!dialog) return StandingOrderResult::kNoDialog;
  // The imaging set editor keeps its own caption, which tells the user what to do.
  if (kind != 'x') dialog->SetCaption("約束処方");
  CurrentDialog = dialog;
  const int result = dialog->Execute();
  delete dialog;
  if (result != IDOK) return StandingOrderResult::kCancelled;
  lines = k->take(opener.ResultLines);
  return StandingOrderResult::kTaken;
}
