#include "admin/registration_dialog.h"

#include "admin/registration_eligibility.h"
#include "admin/registration_fields.h"
#include "admin/registration_town.h"
#include "core/chart_header.h"
#include "core/pick_list_dialogs.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/key_filter.h"

#include <cstring>
#include <string>
#include <vector>

using namespace registration_dialog;

namespace registration {

int HelpContextOf(int controlId) {
  // The arrow keys reach fields 1 to 23; those have a page each.
  if (controlId >= FieldEditId(1) && controlId <= FieldEditId(23) && controlId % 2 == 0)
    return kFirstFieldHelp + (controlId - FieldEditId(1)) / 2;
  switch (controlId) {
    case kCreateButton: return kCreateHelp;
    case kTownListButton: return kTownListHelp;
    case kCorrectionOnlyBox: return kCorrectionOnlyHelp;
    default: return kDialogHelp;
  }
}

}  // namespace registration

namespace {

// The arrow keys move through these fields.
constexpr int kLastArrowField = 23;

constexpr int kSexField = 4;
constexpr int kNameField = 2;
constexpr int kInsuredField = 7;
constexpr int kInsurerField = 11;
constexpr int kBenefitField = 14;

HeaderLine LineOf(int field) { return registration::FieldLine(field); }

}  // namespace

DEFINE_RESPONSE_TABLE(ChwDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
  EV_COMMAND(kCreateButton, CmCreate),
  EV_COMMAND(kTownListButton, CmTownList),
  EV_COMMAND(kEligibilityButton, CmImportEligibility),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

ChwDialog::ChwDialog(TWindow* opener, char (*header)[kHeaderWidth], registration::EntryState& state, int resourceId)
    : SyohDialog(opener, resourceId),
      ExistingChart(!ChartHeader(header).ChartName().empty()),
      header_(header),
      state_(state),
      correctionOnly_(new TCheckBox(this, kCorrectionOnlyBox)) {
  std::memcpy(saved_, header_, sizeof saved_);
  for (int line = kFirstField; line <= kLastField; ++line)
    fields_[line] = new TEdit(this, FieldEditId(line), registration::kFieldTextMax + 1);
  // 作成 (and Ctrl+E) takes the fields; Enter does nothing.
  StoresOnCommands({kCreateButton});
}

void ChwDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  ChartHeader header(header_);
  for (int line = kFirstField; line <= kLastField; ++line)
    fields_[line]->SetText(std::string(header.Text(LineOf(line))).c_str());
  correctionOnly_->SetCheck(BF_UNCHECKED);
  state_.currentField = 1;
  GetToday(state_.today);
  const int fault = state_.faultField;
  state_.faultField = 0;
  if (fault >= kFirstField && fault <= kLastField) MoveTo(fault);
  else fields_[1]->SetFocus();
  HelpContext = kDialogHelp;
  InstallHook();
}

// Enter reaches the dialog as OK: it neither closes nor creates.
void ChwDialog::CmOk() {}

void ChwDialog::CmCancel() {
  std::memcpy(header_, saved_, sizeof saved_);
  CloseWindow(IDCANCEL);
}

void ChwDialog::CmCreate() {
  WritableChartHeader header(header_);
  for (int line = kFirstField; line <= kLastField; ++line)
    registration::SetField(header, line, fields_[line]->Text(), registration::FieldForm::kConverted);
  state_.correctionOnly = correctionOnly_->GetCheck() == BF_CHECKED;
  // A refused entry keeps the dialog open with the texts as typed, on the
  // field at fault; the check has said why.
  int fault = 0;
  if (registration::CheckEntries(header_, &fault) != registration::EntryCheck::kAccepted) {
    if (fault >= kFirstField && fault <= kLastField) MoveTo(fault);
    return;
  }
  CloseWindow(IDOK);
}

void ChwDialog::CmTownList() {
  std::vector<char> records;
  if (!registration::ReadTownList(this, records)) return;
  static const int kNoTabStops[] = {0};
  int picked = 1;
  FnDisplayDialog pick(this, kPickListDialogId, records.data(), kNoTabStops, &picked, registration::kTownWidth,
                       kTownListHelp);
  pick.SetCaption("希望の行を選択（クリック）してください。");
  const int result = pick.Execute();
  TEdit* field = fields_[state_.currentField];
  // The first line is the list's heading.
  if (result == IDOK && picked < 0) {
    const char* line = &records[static_cast<size_t>(-picked) * registration::kTownWidth];
    std::string text(line, strnlen(line, registration::kTownWidth));
    if (text.find_first_not_of(' ') != std::string::npos) field->Insert(text.c_str());
  }
  field->SetFocus();
}

void ChwDialog::CmImportEligibility() {
  OpenFileRequest request{"ONSﾌｧｲﾙ (*.ons)|*.ons|", "c:\\mok\\work\\ons\\", "ons"};
  std::string path, bytes;
  if (!AskOpenFileName(this, request, path)) return;
  // A file that cannot be read changes nothing, without a word.
  if (!files::ReadFile(path, bytes)) return;
  const registration::Eligibility values = registration::ReadEligibility(bytes);
  if (MessageBox(nullptr, registration::EligibilitySummary(values).c_str(), "読込み内容", MB_YESNO) != IDYES) return;
  // Only the fields change; the lines follow when they are committed.
  for (const auto& [line, text] : registration::EligibilityFields(values)) fields_[line]->SetText(text.c_str());
}

void ChwDialog::CommitField(int line) {
  WritableChartHeader header(header_);
  registration::SetField(header, line, fields_[line]->Text(), registration::FieldForm::kAsTyped);
  auto show = [&](int field) { fields_[field]->SetText(std::string(header.Text(LineOf(field))).c_str()); };
  show(line);
  if (line == kNameField && !ExistingChart && fields_[kInsuredField]->GetTextLen() == 0) {
    // An empty insured-person field shows the name, to be kept or turned
    // into "本人" when it is committed.
    fields_[kInsuredField]->Insert(std::string(header.PatientName()).c_str());
  } else if (line == kSexField) {
    (void)header.Set(HeaderLine::Sex, registration::SexFromKey(header.Sex()));
    show(kSexField);
  } else if (line == kInsuredField && !ExistingChart && registration::InsuredIsPatient(header)) {
    (void)header.Set(HeaderLine::Insured, "本人");
    show(kInsuredField);
  } else if (line == kInsurerField) {
    GetToday(state_.today);
    DateYmd today{state_.today.year, state_.today.month, state_.today.day};
    if (registration::IsInfantBenefit(header, today)) {
      (void)header.Set(HeaderLine::Benefit, "8");
      show(kBenefitField);
    }
  }
  GetToday(state_.today);
}

void ChwDialog::MoveTo(int line) {
  state_.currentField = line;
  fields_[line]->SetFocus();
}

void ChwDialog::ShowFieldHelp() {
  int focused = 0;
  for (TWindow* child : GetChildren())
    if (child->HasFocus()) focused = child->GetId();
  ShowHelp(this, static_cast<unsigned>(registration::HelpContextOf(focused)));
}

LRESULT ChwDialog::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  if (CtrlSeen() && (virtualKey == 'E' || virtualKey == 'Z')) {
    // The base removes the hook and sends OK (which does nothing here) or
    // Cancel.
    SyohDialog::EvHookKey(virtualKey, keyFlags);
    if (virtualKey == 'E') {
      SendMessage(WM_COMMAND, MAKEWPARAM(unsigned(kCreateButton), 0));
      // A refused registration stays open, and its keys with it.
      if (!HasEnded()) InstallHook();
    }
    return 0;
  }
  SyohDialog::EvHookKey(virtualKey, keyFlags);
  switch (virtualKey) {
    case VK_DOWN: {
      // The field becomes its line as Shift-JIS: a character that has no
      // Shift-JIS form keeps the clerk in the field instead of turning into
      // a "?".
      if (RefuseUnstorableText(*this, FieldEditId(state_.currentField))) break;
      CommitField(state_.currentField);
      MoveTo(state_.currentField < kLastArrowField ? state_.currentField + 1 : kLastArrowField);
      break;
    }
    case VK_UP: MoveTo(state_.currentField > 1 ? state_.currentField - 1 : 1); break;
    case VK_F1: ShowFieldHelp(); break;
    default: break;
  }
  return 0;
}
