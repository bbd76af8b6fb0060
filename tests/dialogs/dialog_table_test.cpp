// Every dialog template of the program built offscreen, and every dialog
// class built on its template: a class that binds an id its template lacks
// fails here, through the strict modal driver, before anyone meets a dead
// control. A new dialog adds one row.
#include "admin/registration_dialog.h"
#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/diacode_dialog.h"
#include "core/disease_coding.h"
#include "core/general_dialog.h"
#include "core/memo_dialog.h"
#include "core/mo_input_dialog.h"
#include "core/pick_list_dialogs.h"
#include "eclaim/jiki_dialog.h"
#include "eclaim/media_copy.h"
#include "entry/disease_table_dialog.h"
#include "entry/disease_text_dialog.h"
#include "entry/drug_dialog.h"
#include "entry/exam_dialog.h"
#include "entry/getn_dialog.h"
#include "entry/imaging_dialog.h"
#include "entry/imaging_set_dialog.h"
#include "entry/item_set_dialog.h"
#include "entry/procedure_dialog.h"
#include "entry/yak_dialog.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/modal_driver.h"
#include "receipts/runs/chart_print.h"
#include "receipts/windows/labour_dialogs.h"
#include "receipts/windows/next_back_dialog.h"
#include "receipts/windows/returned_receipts_dialog.h"
#include "receipts/windows/rp_cont_dialog.h"
#include "receipts/windows/rp_dialog.h"
#include "receipts/windows/rp_window_cl.h"
#include "receipts/windows/school_forms_dialogs.h"
#include "record/carry_over_window.h"
#include "record/dw_window.h"
#include "record/item_comment_editor.h"
#include "record/kan_input_dialog.h"
#include "record/nitiji_dialog.h"
#include "record/usage_dialog.h"
#include "resources/carry_over_ids.h"
#include "resources/chart_print_ids.h"
#include "resources/chart_view_ids.h"
#include "resources/claim_window_ids.h"
#include "resources/general_dialog_ids.h"
#include "resources/health_centre_ids.h"
#include "resources/item_comment_editor_ids.h"
#include "resources/kan_input_ids.h"
#include "resources/labour_dialog_ids.h"
#include "resources/memo_dialog_ids.h"
#include "resources/one_line_input_ids.h"
#include "resources/pick_list_ids.h"
#include "resources/tally_window_ids.h"
#include "resources/usage_dialog_ids.h"
#include "resources/visit_time_ids.h"
#include "tests/common/scoped_settings.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// What the classes are built with: the buffers they are handed outlive them.
struct Inputs {
  // Zero-filled by its initializer, so each dialog that takes this buffer starts from an empty
  // string. Several rows of the table share it and pass their own length figures (30, 50 or 81),
  // while MoInputDialog is passed the array's real size; keep those figures in mind before
  // shortening it.
  char answer[kInputMaxLength] = "";
  DiseaseList diseases{};  // an empty list
  // Built from diseases, so it has to stay declared after it: members are initialised in the order
  // they are declared.
  DiseaseListView diseaseView{diseases};
  CodingCandidates candidates{};
  // The pick list is given a pointer to the first row and the row width, sizeof records[0] = 8, so
  // each text must fit its row with the terminating null: "k1 abc" takes 7 of the 8 bytes.
  const char records[2][8] = {"k1 abc", ""};
  const int tabStops[1] = {0};
  int picked = 0;
  ChartBuffers chart{};
  // A work folder with this year's number book, which the chart-number
  // input lists as it opens.
  TempFolder folder;
  // Declared after folder and so destroyed before it: the work folder set in the constructor still
  // exists while the settings object is torn down. claims and window come later still and go
  // before both.
  ScopedSettings settings;
  // The pinned year and the number book's name belong together: 2026 here, bangobo26.txt in the
  // constructor. Change one and the other must follow, or this year's book is not found. date
  // below repeats the same day for the dialogs that take it as an argument.
  clock_source::ScopedPin clock{2026, 12, 14};
  DateYmd date{2026, 12, 14};
  ChosenGroups chosen;
  ClaimPeriod claim;
  unsigned char flag = 0;
  bool headerOnly = false;
  int kind = 0;
  // The browse bar's opener, a claim window's client.
  std::unique_ptr<RpWindowCl> claims;
  // Built on the first call and kept for later ones, so rows that need no claim window don't pay
  // for one. Inputs owns the window, and the reference is good only as long as Inputs lives.
  RpWindowCl& Claims() {
    if (!claims) claims = std::make_unique<RpWindowCl>("RP");
    return *claims;
  }
  registration::EntryState entry;
  std::string text, days, points, copay;
  // Runs after every member initialiser, so the clock is already pinned and the temporary folder
  // made. A failure is recorded with ADD_FAILURE because gtest's fatal assertions return from the
  // function and cannot be used in a constructor; the row then carries on and may report more
  // failures.
  Inputs() {
    ClearChartBuffers(chart);
    // The number book is written only if the setting took hold, since || stops at the first
    // failure.
    if (!settings.SetWorkFolder(0, folder.folder()) || !WriteExactFile(folder.path() + "/bangobo26.txt", "bangobo\r\n"))
      ADD_FAILURE() << "no work folder for the dialogs";
  }
  // An entry dialog's opener, a daily-record window, which reads the demo
  // clinic's chart.hed as it is made; the item editor reads comment.yak.
  std::unique_ptr<DwWindowCl> window;
  // Made on demand like Claims(), and the same window is returned each time. It must not be called
  // before the constructor has set the work folder.
  DwWindowCl& Window() {
    if (!window) {
      // Both files have to be in the folder before the window is made below. This form of
      // copy_file throws when a source is absent, which ends the test rather than going on with a
      // half-filled folder.
      for (const char* name : {"/chart.hed", "/comment.yak"})
        std::filesystem::copy_file(std::string(MOK_DEMO) + name, folder.path() + name,
                                   std::filesystem::copy_options::overwrite_existing);
      window = std::make_unique<DwWindowCl>("");
    }
    return *window;
  }
};

// One dialog under test: the template it is built on, the name its GetClassName must give, and a
// factory. make returns a raw pointer that the caller owns, and the dialog may keep using the
// Inputs it was handed, so it must be destroyed before them.
struct DialogRow {
  int templateId;
  const char* className;
  std::function<TDialog*(Inputs&)> make;
};

// The table is a local static, built once on first use and read by two of the tests. Its lambdas
// capture nothing: whatever a dialog needs comes through the Inputs argument, so no state passes
// from one row to the next.
const std::vector<DialogRow>& Rows() {
  static const std::vector<DialogRow> rows = {
      {kInputDialogId, "MoInputDialog",
       [](Inputs& in) {
         return new MoInputDialog(nullptr, kInputDialogId, "入力", "値", in.answer, sizeof in.answer, 0);
       }},
      {kUsageDialogId, "RpprDialog",
       [](Inputs& in) {
         return new RpprDialog(nullptr, kUsageDialogId, 2, "内服薬 1\n   ﾛｷｿﾆﾝ錠 3錠\n", in.answer, 30);
       }},
      {kPickListDialogId, "FnDisplayDialog",
       [](Inputs& in) {
         return new FnDisplayDialog(nullptr, kPickListDialogId, in.records[0], in.tabStops, &in.picked,
                                    sizeof in.records[0], 0);
       }},
      {diacode::kDialogId, "DiacodeDialog",
       [](Inputs& in) {
         return new DiacodeDialog(nullptr, diacode::kDialogId, in.diseaseView, in.candidates, "病名", "山田 太郎");
       }},
      {memo_dialog::kResourceId, "MemoDialog",
       [](Inputs& in) {
         return new MemoDialog(nullptr, memo_dialog::kResourceId, "メモ", "", in.answer, 81, 0);
       }},
      {general_dialog::kResourceId, "GeneralDialog",
       [](Inputs&) { return new GeneralDialog(nullptr, general_dialog::kResourceId); }},
      {kKanInputDialogId, "KanInputDialog",
       [](Inputs& in) {
         // Its set-up lists this year's book of the own work folder.
         return new KanInputDialog(nullptr, kKanInputDialogId, "患者ファイル選択", "", in.answer, 50, 61311);
       }},
      {kVisitTimeDialogId, "NitijiDialog",
       [](Inputs& in) {
         return new NitijiDialog(nullptr, nullptr, kVisitTimeDialogId, "日時", "", in.answer, 50, 61314, 50, 20);
       }},
      {kChartViewDialogId, "FileDispDialog",
       [](Inputs& in) {
         return new FileDispDialog(nullptr, kChartViewDialogId, in.chart.header, in.chart.diseases,
                                   in.chart.recordLines, in.chart.pointers, in.chart.recordText, 0);
       }},
      {getn_dialog::kDialogId, "GetnDialog", [](Inputs& in) { return new GetnDialog(in.Window()); }},
      {item_comment_editor::kResourceId, "RcpEditDialog",
       [](Inputs& in) { return new RcpEditDialog(&in.Window(), item_comment_editor::kResourceId, "p1  x", 0); }},
      {disease_table::kDialogId, "DiagDialog2",
       [](Inputs& in) {
         return new DiagDialog2(nullptr, disease_table::kDialogId, "", in.chart.diseases, in.date, "山田 太郎");
       }},
      {disease_text::kDialogId, "DiagDialog",
       [](Inputs& in) {
         return new DiagDialog(nullptr, disease_text::kDialogId, "不要の病名を削除して下さい。", in.chart.diseases,
                               in.date);
       }},
      {carry_over::kGroupDialogId, "LyDialog",
       [](Inputs& in) { return new LyDialog(nullptr, carry_over::kGroupDialogId, 'p', in.chart, in.chosen); }},
      {procedure_dialog::kDialogId, "OthDialog", [](Inputs& in) { return new OthDialog(in.Window()); }},
      {yak_list::kDialogId, "YakDialog", [](Inputs& in) { return new YakDialog(in.Window()); }},
      {item_set::kDialogId, "InsOrgDialog", [](Inputs& in) { return new InsOrgDialog(in.Window()); }},
      {exam_dialog::kDialogId, "InsDialog", [](Inputs& in) { return new InsDialog(in.Window()); }},
      {drug_dialog::kDialogId, "YakDialog2", [](Inputs& in) { return new YakDialog2(in.Window()); }},
      {imaging_dialog::kDialogId, "XzDialog", [](Inputs& in) { return new XzDialog(in.Window()); }},
      {imaging_set::kDialogId, "XyDialog", [](Inputs& in) { return new XyDialog(in.Window()); }},
      {claim_window::kMonthDialogId, "RpDialog",
       [](Inputs& in) { return new RpDialog(nullptr, in.claim, &in.picked); }},
      {claim_window::kContinueDialogId, "RpContDialog",
       [](Inputs& in) { return new RpContDialog(nullptr, "", in.flag, in.flag); }},
      {claim_window::kBrowseDialogId, "NextBackDialog",
       [](Inputs& in) { return new NextBackDialog(in.Claims()); }},
      {health_centre::kTextDialogId, "KenkoDialog",
       [](Inputs& in) { return new KenkoDialog(nullptr, "学校名を入れて下さい。", in.text); }},
      {health_centre::kOutcomeDialogId, "KenDiagDialog",
       [](Inputs& in) { return new KenDiagDialog(nullptr, "病名", in.picked); }},
      {health_centre::kFiguresDialogId, "KenDSDialog",
       [](Inputs& in) { return new KenDSDialog(nullptr, in.days, in.points, in.copay); }},
      {registration_dialog::kDialogId, "ChwDialog",
       [](Inputs& in) { return new ChwDialog(nullptr, in.chart.header, in.entry); }},
      {chart_print::kDialogId, "ChprDialog",
       [](Inputs& in) { return new ChprDialog(nullptr, in.answer, 50, in.headerOnly); }},
      {32518, "JikiCheckDialog", [](Inputs&) { return new JikiCheckDialog(nullptr); }},
      {32622, "JikiDialog", [](Inputs& in) { return new JikiDialog(nullptr, in.kind, in.kind); }},
      {tally_window::kReturnDialogId, "HenreiDialog",
       [](Inputs&) { return new HenreiDialog(nullptr, tally_window::kReturnDialogId, "zsyukei.hen", false); }},
      {labour_dialogs::kStartDialogId, "RosDialog1",
       [](Inputs& in) { return new RosDialog1(nullptr, in.picked, "新継再"); }},
      {labour_dialogs::kOutcomeDialogId, "RosDialog2",
       [](Inputs& in) { return new RosDialog2(nullptr, in.picked, in.answer, "転帰"); }},
  };
  return rows;
}

// Checks both directions: a template without a row, then a row whose id finds no template. The set
// holds each id once, so count gives 1 for a listed id and 0 for a forgotten one.
TEST(EveryDialog, EachTemplateHasItsClassInTheTable) {
  std::set<int> inTable;
  for (const DialogRow& row : Rows()) inTable.insert(row.templateId);
  for (const DialogTemplate* t : AllDialogTemplates())
    EXPECT_EQ(inTable.count(t->id), 1u) << "dialog template " << t->id << " has no row in this table";
  for (const DialogRow& row : Rows())
    EXPECT_NE(FindDialogTemplate(row.templateId), nullptr) << row.className << " has no template";
}

// Uses the plain TDialog on each template, with no dialog class involved, so a failure here points
// at the template or its controls and not at a class's set-up code.
TEST(EveryDialog, EachTemplateBuildsEveryControlOffscreen) {
  for (const DialogTemplate* t : AllDialogTemplates()) {
    // A new driver for each template keeps its failures apart from the others'. Declared before
    // the dialog, it outlives it.
    ModalDriver modals;
    TDialog dialog(nullptr, t->id);
    // Fatal, because the control rectangles below mean nothing without a created dialog; the
    // templates after this one are then not tried.
    ASSERT_TRUE(dialog.Create()) << "dialog " << t->id;
    for (const ControlTemplate& c : t->controls)
      EXPECT_GT(dialog.GetControlRect(c.id).Width(), 0) << "dialog " << t->id << " control " << c.id;
    // front() is safe to write here: gtest evaluates the streamed message only when the
    // expectation fails, that is, when the list has an entry.
    EXPECT_TRUE(modals.Failures().empty()) << "dialog " << t->id << ": " << modals.Failures().front();
  }
}

TEST(EveryDialog, EachClassBindsOnlyControlsItsTemplateHas) {
  for (const DialogRow& row : Rows()) {
    // The order of these three locals matters: they are destroyed in reverse, the dialog first,
    // then the inputs it refers to, then the driver.
    ModalDriver modals;
    // Made anew for each row, so an answer, a pick or a chart changed by one dialog cannot reach
    // the next.
    Inputs inputs;
    std::unique_ptr<TDialog> dialog(row.make(inputs));
    EXPECT_EQ(dialog->GetClassName(), row.className);
    ASSERT_TRUE(dialog->Create()) << row.className;
    // Reported one by one without stopping, so a class with several bad bindings shows them all in
    // one run.
    for (const std::string& failure : modals.Failures()) ADD_FAILURE() << failure;
    for (TWindow* child : dialog->GetChildren()) {
      auto* control = dynamic_cast<TControl*>(child);
      // Children that are not controls give a null from dynamic_cast and are passed over, as are
      // controls the class makes itself, which the template need not contain. What remains are the
      // bound ones, and each must have been created with the dialog.
      if (!control || !control->IsFromResource()) continue;
      EXPECT_TRUE(control->IsCreated()) << row.className << " control " << control->GetId();
    }
  }
}

}  // namespace
