// The table-maintenance window "テーブルの作成": the user presses an action
// (new table, add rows, show, reload), then the kind whose table it acts on;
// the client runs the action once and lists the table or the rows the action
// produced. The client is a daily-record client without controls, so the
// entry dialogs it opens find the chart and entry state they expect.
#pragma once

#include "admin/reference_table_build.h"
#include "record/dw_window.h"

#include <string>
#include <vector>

class TButtonGadget;
class TControlBar;

enum : int {
  CM_TW_NEW = 467,
  CM_TW_ADD = 468,
  CM_TW_STANDING = 469,
  CM_TW_SHOW = 470,
  CM_TW_RELOAD = 471,
  CM_TW_KIND_M = 423,
  CM_TW_KIND_P = 424,
  CM_TW_KIND_C = 425,
  CM_TW_KIND_T = 426,
  CM_TW_KIND_O = 427,
  CM_TW_KIND_I = 428,
  CM_TW_KIND_X = 429,
  CM_TW_KIND_A = 430,
  CM_TW_KIND_H = 431,
  CM_TW_KIND_E = 432,
  CM_TW_KIND_D = 433,
  CM_TW_CLOSE = 434,
  CM_TW_DIAGNOSES = 221,
  CM_TW_HELP = 276,
  CM_TW_CODE_CHECK = 308,
  CM_TW_REVISION = 309,
  CM_TW_BUILD_BOOK = 316,
  CM_TW_ADD_TO_BOOK = 317,
  CM_TW_ROLL_BOOK = 318,
  CM_TW_DOWNLOAD = 328,
  CM_TW_EDIT_DIAG = 325,
};

// The window's keys and its help page.
enum : int { kTableWindowAccelerators = 8 };
inline constexpr unsigned kTableWindowHelpContext = 108;

enum TableAction : int {
  kNoAction = 0,
  kNewTable = 1,
  kAddRows = 2,
  kStandingOrder = 3,
  kShowTable = 4,
  kReloadTables = 5,
  kCheckCodes = 7,
  kReviseFees = 8,
};

class TableWindowCl : public DwWindowCl {
public:
  TableWindowCl();
  ~TableWindowCl() override;

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  // The pending action for the kind chosen: runs once, on the next paint
  // (or at once through RunPendingAction, which the paint calls).
  void Choose(int action, char kind);
  void RunPendingAction();
  // The code check and the fee revision run at once.
  void RunReport(int action);

  // What the window lists: the rows an action produced, or (when empty and
  // ListsResult is false) the kind's table in memory.
  std::vector<std::string> ListedRows() const;

  int ActionMode = kNoAction;
  int ActionDone = 1;
  char KindLetter = 0;
  bool ListsResult = false;
  std::vector<std::string> ResultRows;

private:
  void NewTable();
  void AddRows();
  int MakeStandingOrder();
  void ReloadTables();
};

class TableWindow : public DwWindow {
  DECLARE_RESPONSE_TABLE(TableWindow);

public:
  TableWindow(TWindow* parent, TableWindowCl* client);
  ~TableWindow() override;

  bool ActionPending() const { return actionPending_; }
  // An action button (CM_TW_NEW to CM_TW_RELOAD) or a kind button.
  void Press(int command);

private:
  void CmAction(int command);
  void CmKind(int command);
  void CmCodeCheck();
  void CmRevision();
  void CmClose();
  void CmHelp();
  void CmDiagnoses();
  void CmNumberBook(int command);
  void CmDownload();
  void CmEditDiagnoses();
  // The daily record's entry keys, which this window's keys share: a kind
  // letter chooses that kind for the pending action, the rest do nothing.
  void CmEntryKey(int command);
  void ShowPending();

  TableWindowCl* client_;
  bool actionPending_ = false;
  int pendingAction_ = kNoAction;
  std::vector<TButtonGadget*> actionButtons_;
  std::vector<TButtonGadget*> kindButtons_;
};

// Opens the window from the main frame.
void OpenTableWindow(TWindow* parent);
