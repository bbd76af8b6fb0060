// The registration window "登録": the frame ChwWindow with its tool bar and
// the client ChwWindowCl, a daily-record client without controls that holds
// one chart and registers it. Its members are split by concern:
//   registration_window.cpp   the frame, the client's set-up and painting,
//                             a new registration and the change of one
//   registration_save.cpp     what a saved registration does to the charts:
//                             a new person, a new number, the month split
//                             at the date the insurance changed
//   registration_finish.cpp   a chart stored, numbered from its category's
//                             counter, and entered in the number book
// The rules over the header lines are plain functions
// (registration_fields.h), the record text's handling too
// (registration_month.h).
//
// Whatever is refused or cancelled stores nothing; a chart the own work
// folder could not take brings the registration back in the dialog, so it is
// never lost.
#pragma once

#include "admin/registration_dialog.h"
#include "platform/frame_window.h"
#include "record/dw_window.h"

#include <memory>
#include <string>

namespace registration_journal {
struct Change;
}

class ChwWindowCl : public DwWindowCl {
public:
  ChwWindowCl();
  ~ChwWindowCl() override;

  void SetupWindow() override;
  // The labels of chart.hed and the header lines 1 to 25, one a row.
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  // "新規ｎ": an empty header in the dialog, stored as a new patient; the
  // window stays open and empty for the next one.
  void NewRegistration();
  // "変更ｏ": a chart asked by name, changed in the dialog and stored; the
  // window closes afterwards.
  void ChangeRegistration();

  // The saved registration stored as its changes require. -1 when the user
  // cancelled (nothing stored), else 0.
  int SaveRegistration();

  // How a store of the registration ended.
  enum class Finished {
    kStored,
    kCancelled,  // the user said no, or it was refused with a message: nothing stored
    kNotStored,  // the own work folder did not take the chart (the store said why)
  };
  // Stores the chart, with a new number of the category when asked, and
  // enters a newly numbered chart in this year's number book.
  Finished FinishRegistration(int category, int chartYear, bool newNumber);

  // The dialog on the header, as CurrentDialog; IDOK or IDCANCEL.
  int RunDialog();

  // Lines 0 to 23 of the chart as the change read it (lines 19 and 20 with
  // their third payer); empty for a new registration.
  char OldHeader[kHeaderLines][kHeaderWidth];
  // The chart's two-digit year: this year, or the year of the month of the
  // chart the change read.
  int ChartYear = 0;
  bool ChartFromOtherYear = false;
  // CurrentHeaderField, CorrectionOnly and today's date, for the dialog.
  registration::EntryState Entry;

private:
  Finished SaveAs(int category);
  // The date the insurance changed, asked until it reads as a date:
  // year * 10000 + month * 100 + day, and the text as typed. -1 when
  // cancelled.
  long AskChangeDate(std::string& typed);
  // A remark group with text, and its "#g" item in the month's last visit;
  // false (nothing changed) when it was refused with a message.
  bool AddMonthRemark(std::string& month, const std::string& text);
  // The chart with the edited header and the month as it stands.
  Finished StoreEdited(const std::string& month);
  // The chart under its old header and name with the month given, and the
  // diseases, record lines and pointers of body (the chart's own when none).
  Finished StoreOldAgain(const std::string& month, const ChartBuffers* body = nullptr);
  // That chart as StoreOldAgain would store it; null (after a message) when
  // the month does not fit.
  std::unique_ptr<ChartBuffers> OldAgain(const std::string& month, const ChartBuffers* body = nullptr);
  // A month split: the new chart with the later visits, then the old one
  // without them, noted in the registration journal for the length of both
  // stores. moved: the visits that change charts.
  Finished SplitStore(int category, ChartBuffers& oldAgain, const std::string& moved);
  // The split in progress, for FinishRegistration's note; null otherwise.
  const registration_journal::Change* split_ = nullptr;
  void ClearRegistration();
  void CloseRegistration();
  int ThisYear() const { return Today.year % 100; }
};

class ChwWindow : public TDecoratedFrame {
  DECLARE_RESPONSE_TABLE(ChwWindow);

public:
  ChwWindow(TWindow* parent, const char* title, ChwWindowCl* client);
  ~ChwWindow() override;

  ChwWindowCl* Client() const { return client_; }

  void CmNew();
  void CmChange();
  void CmClose();
  void CmHelp();

private:
  ChwWindowCl* client_;
};
