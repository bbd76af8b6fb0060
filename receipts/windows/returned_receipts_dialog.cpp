/*
 * Takes returned receipts one dialog at a time and appends each as a line to the tally file.
 * EnterReturns prepares the file and opens a fresh dialog for as long as the last one ended with
 * IDOK; the dialog gathers its fields, has MakeReturnEntry check them and build the line, and
 * appends it.
 */
#include "receipts/windows/returned_receipts_dialog.h"

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/tallies/returned_receipts.h"
#include "receipts/windows/tally_window.h"
#include "resources/tally_window_ids.h"

using namespace tally_window;

namespace {

// The order is shared: AppendReturnRecord pairs these by position with the members of
// ReturnFields, and other methods rely on index 0 being the chart number and 1 the name. Change
// them together.
constexpr int kEditIds[10] = {kChartNumberEdit, kNameEdit,          kInsurerNameEdit,    kInsurerNumberEdit,
                              kBenefitEdit,     kFirstPayerEdit,    kFirstRecipientEdit, kSecondPayerEdit,
                              kSecondRecipientEdit, kNumbersEdit};
// In the order of their category digits 1 to 5.
constexpr int kCategoryIds[5] = {kElderly9Radio, kElderly8Radio, kInsuredRadio, kFamilyRadio, kInfantRadio};

}  // namespace

// ---- the dialog

DEFINE_RESPONSE_TABLE(HenreiDialog, SyohDialog,
  EV_COMMAND(IDOK, CmNext),
  EV_COMMAND(IDCANCEL, CmCancel),
  EV_COMMAND(kFinishButton, CmFinish));

HenreiDialog::HenreiDialog(TWindow* owner, int resourceId, std::string file, bool homeCare)
    : SyohDialog(owner, resourceId), file_(std::move(file)) {
  HelpContext = static_cast<int>(kReturnHelpContext);
  // The extra byte is for the NUL and matches the buffer in AppendReturnRecord.
  for (int i = 0; i < 10; ++i) edits_[i] = new TEdit(this, kEditIds[i], kReturnEditLength + 1);
  for (int i = 0; i < 5; ++i) categories_[i] = new TRadioButton(this, kCategoryIds[i]);
  const std::string caption = std::string("返戻を順に入れてください。    (") + (homeCare ? "在医総" : "一般") + ")";
  SetCaption(caption.c_str());
}

HenreiDialog::~HenreiDialog() = default;

void HenreiDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  categories_[0]->Check();
  edits_[0]->SetFocus();
}

void HenreiDialog::CmNext() {
  // Only an appended line closes the dialog; after a refusal or a failed write it stays open with
  // what was typed.
  if (AppendReturnRecord() == 0) CloseWindow(IDOK);
}

void HenreiDialog::CmCancel() { CloseWindow(IDCANCEL); }

void HenreiDialog::CmFinish() {
  // A typed name means an entry is still waiting, so it is appended instead of asking whether to
  // end.
  if (edits_[1]->GetTextLen() > 0) {
    (void)AppendReturnRecord();
    return;
  }
  // Any result other than IDOK ends the loop in EnterReturns; 3 does so here, and IDCANCEL from
  // CmCancel does too.
  if (MessageBox(this, "返戻記入終わりますか。", "返戻", MB_YESNO) == IDYES) CloseWindow(3);
}

int HenreiDialog::AppendReturnRecord() {
  ReturnFields fields;
  std::string* texts[10] = {&fields.chartNumber,    &fields.name,        &fields.insurerName, &fields.insurerNumber,
                            &fields.benefit,        &fields.firstPayer,  &fields.firstRecipient,
                            &fields.secondPayer,    &fields.secondRecipient, &fields.numbers};
  for (int i = 0; i < 10; ++i) {
    char buffer[kReturnEditLength + 1] = {};
    edits_[i]->GetText(buffer, sizeof buffer);
    *texts[i] = buffer;
  }
  // Stops at the first checked button: the third one, kInsuredRadio, gives category 3. With none
  // checked it stays 0.
  for (int i = 0; i < 5 && !fields.category; ++i)
    if (categories_[i]->GetCheck() == BF_CHECKED) fields.category = i + 1;
  const ReturnEntry entry = MakeReturnEntry(fields);
  if (!entry.refusal.empty()) {
    MessageBox(this, entry.refusal.c_str(), ApplicationBoxCaption(), MB_OK);
    return -1;
  }
  // No refusal and no line means there was nothing to enter, so this fails without a message.
  if (entry.line.empty()) return -1;
  MessageBox(this, entry.line.c_str(), ApplicationBoxCaption(), MB_OK);
  if (!AppendReturnLine(file_, entry.line)) {
    const std::string message = file_ + " ファイルが開けません。";
    MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
    return -1;
  }
  return 0;
}

// ---- the window's entry loop

void SkWindowCl::EnterReturns() {
  const std::string path = TallyFilePath();
  const std::string question = path + " を空にしますか。";
  if (MessageBox(this, question.c_str(), "", MB_YESNO) == IDYES) {
    if (!files::ReplaceFile(path, "")) {
      const std::string message = ReturnsMode ? std::string("zsyukei.hen file が開けません。") : path + " ファイルが開けません。";
      MessageBox(this, message.c_str(), ApplicationBoxCaption(), MB_OK);
    }
  } else if (files::FileExists(path)) {
    (void)files::StripTrailingEofByte(path);
  }
  // Each turn builds a new dialog, so the next receipt starts with empty fields and the first
  // category checked.
  for (;;) {
    HenreiDialog dialog(this, kReturnDialogId, path, HomeCareMode != 0);
    if (dialog.Execute() != IDOK) break;
  }
}
