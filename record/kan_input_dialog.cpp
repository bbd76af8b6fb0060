/*
 * Asks for a chart name, typed or picked from the number book of a year, and hands it back in the
 * opener's buffer. A chosen book line is turned into a name with bookYear_ and put into the edit;
 * the buffer is filled through Finish, which closes the dialog with IDOK. After setup bookYear_
 * changes only once another book has been read, so names and deletions refer to the book on
 * display. Hooked keys and the wheel scroll the list while the focus rests in the edit.
 */
#include "record/kan_input_dialog.h"

#include "core/pick_list_dialogs.h"
#include "core/program_start.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "record/number_book.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMoveRight = 200;
constexpr int kMoveDown = 10;
constexpr int kBookExtent = 250;
constexpr int kYearEntries = 13;  // "00" to "12"
constexpr size_t kYearLength = 2;

const KanaButton* FindKanaButton(int id) {
  for (const KanaButton& k : kKanaButtons)
    if (k.id == id) return &k;
  return nullptr;
}

}  // namespace

// Shared by all instances: a part of a notch left over when one dialog closes still counts in the
// next.
int KanInputDialog::WheelRest = 0;

// Expects top within 0 to count and keeps it there. A page key moves by a page or by what is left:
// with count 100 and top 98, page down adds at most 2. Other keys leave top as it is.
int BookTopAfterKey(unsigned virtualKey, int top, int count) {
  switch (virtualKey) {
    case VK_DOWN: return top < count ? top + 1 : top;
    case VK_UP: return top > 0 ? top - 1 : top;
    case VK_NEXT: return top + std::min(kBookPageLines, count - top);
    case VK_PRIOR: return top - std::min(kBookPageLines, top);
    default: return top;
  }
}

int BookTopAfterWheel(int& rest, int delta, int top, int count) {
  // Small deltas add up here until they make a full notch: two of half a notch each move the list
  // one line on the second.
  rest += delta;
  // The notch is used up even when the list already stands at its end, so turning on against the
  // end stores nothing that a turn back would first have to undo.
  for (; rest >= kWheelNotch; rest -= kWheelNotch)
    if (top > 0) --top;
  for (; rest <= -kWheelNotch; rest += kWheelNotch)
    if (top < count) ++top;
  return top;
}

DEFINE_RESPONSE_TABLE(KanInputDialog, MoDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
  EV_COMMAND(kKanChangeYear, CmChangeYear),
  EV_COMMAND(kKanDeleteLine, CmDeleteLine),
  EV_COMMAND(kKanEditDoList, CmEditDoList),
  EV_COMMAND(kKanReferralLetter, CmReferralLetter),
  EV_NOTIFY(kKanYearCombo, CBN_SELCHANGE, EvYearSelChange),
  EV_NOTIFY(kKanBookList, LBN_SELCHANGE, EvListSelChange),
  EV_NOTIFY(kKanBookList, LBN_DBLCLK, EvListDblClk),
  EV_COMMAND_RANGE(kFirstKanaButton, kLastKanaButton, CmJumpToKana),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey),
  EV_MESSAGE(WM_MOUSEWHEEL, EvMouseWheel));

// The dialog keeps the pointer to result, not a copy, so the buffer must outlive it and hold at
// least one byte. A size below 1 is raised to 1.
KanInputDialog::KanInputDialog(TWindow* parent, int resourceId, const char* caption, const char* prompt,
                               char* result, int resultSize, int helpId)
    : MoDialog(parent, resourceId),
      edit_(new TEdit(this, kKanNameEdit, unsigned(std::max(resultSize, 1)))),
      prompt_(new TStatic(this, kKanPrompt)),
      yearCombo_(new TComboBox(this, kKanYearCombo)),
      book_(new TListBox(this, kKanBookList)),
      caption_(caption ? caption : ""),
      promptText_(prompt ? prompt : ""),
      result_(result),
      resultSize_(std::max(resultSize, 1)) {
  // The help number is the opener's; this dialog has no help of its own.
  (void)helpId;
}

KanInputDialog::~KanInputDialog() { RemoveKeyHook(hook_); }

void KanInputDialog::SetupWindow() {
  MoDialog::SetupWindow();
  SetCaption(caption_);
  prompt_->SetText(promptText_);

  std::string start = result_[0] == '\0' ? TakePickedLineText() : std::string();
  (void)sjis::CopyBounded(result_, size_t(resultSize_), start);  // a picked line is cut to the buffer
  edit_->SetText(result_);
  edit_->SetFocus();

  if (TWindow* opener = GetParent(); opener && opener->IsCreated()) {
    TRect at = opener->GetWindowRect();
    MoveTo(at.left + kMoveRight, at.top + kMoveDown);
  }
  book_->SetHorizontalExtent(kBookExtent);
  hook_ = InstallKeyHook();

  // The date must be read before ThisYear, which takes the year from today_.
  GetToday(today_);
  bookYear_ = ThisYear();
  if (ListBook(bookYear_)) yearCombo_->SetText(bookYear_.c_str());
  // The list offers fixed years; another one, such as "25", has to be typed.
  for (int year = 0; year < kYearEntries; ++year) {
    char entry[4];
    std::snprintf(entry, sizeof entry, "%02d", year);
    yearCombo_->AddString(entry);
  }
}

std::string KanInputDialog::ThisYear() const {
  char year[4];
  std::snprintf(year, sizeof year, "%02d", today_.year % 100);
  return year;
}

bool KanInputDialog::ListBook(const std::string& year) {
  std::vector<std::string> lines;
  // The book is read before the list is cleared, so a failed read leaves the former lines
  // standing. The caller then has to keep bookYear_ as it was.
  if (!ReadNumberBookList(NumberBookPath(Settings.wpath[0], year), lines)) {
    MessageBox(this, "番号簿がありません", ApplicationBoxCaption(), MB_OK);
    return false;
  }
  book_->ClearList();
  book_->SetHorizontalExtent(kBookExtent);
  for (const std::string& line : lines) book_->AddString(line.c_str());
  bookListed_ = true;
  return true;
}

std::string KanInputDialog::EditText(size_t maxBytes) const { return sjis::Cut(edit_->Text(), maxBytes); }

std::string KanInputDialog::SelectedLine() const {
  int index = book_->GetSelIndex();
  if (index < 0) return std::string();
  char line[kBookListWidth + 1];
  if (book_->GetString(line, index, sizeof line) < 0) return std::string();
  return line;
}

void KanInputDialog::Finish(const std::string& text) {
  (void)sjis::CopyBounded(result_, size_t(resultSize_), text);  // 17 bytes and "/s" fit the opener's 50
  CloseWindow(IDOK);
}

void KanInputDialog::CmOk() { Finish(EditText(kKanResultLength)); }

// The buffer stays as SetupWindow set it, so the opener has to go by the modal result to tell a
// cancel from an OK.
void KanInputDialog::CmCancel() { CloseWindow(IDCANCEL); }

// The mark is added after the cut, so a long name cannot push it out.
void KanInputDialog::CmReferralLetter() { Finish(EditText(kKanResultLength) + "/s"); }

void KanInputDialog::CmChangeYear() {
  char typed[8] = "";
  yearCombo_->GetText(typed, sizeof typed);
  // As typed: a one-digit year names a book with a one-digit year.
  std::string year = sjis::Cut(typed, kYearLength);
  if (ListBook(year)) bookYear_ = year;
  else yearCombo_->SetText(bookYear_.c_str());
  edit_->SetFocus();
}

// Choosing a year reads nothing yet; the book changes with the command handled by CmChangeYear.
void KanInputDialog::EvYearSelChange() { edit_->SetFocus(); }

void KanInputDialog::EvListSelChange() {
  std::string name = ChartNameOfBookLine(SelectedLine(), bookYear_, ThisYear());
  edit_->SetText(name.c_str());
  edit_->SetFocus();
}

void KanInputDialog::EvListDblClk() {
  EvListSelChange();
  // The name is built again from the line rather than read from the edit, so the buffer size is
  // its limit here, not kKanResultLength.
  Finish(ChartNameOfBookLine(SelectedLine(), bookYear_, ThisYear()));
}

void KanInputDialog::CmJumpToKana(int buttonId) {
  const KanaButton* button = FindKanaButton(buttonId);
  if (!button) return;
  // As the list box searches: after line 1, then round to the top.
  int found = book_->FindString(1, button->letter);
  // This scrolls without selecting, so the chosen line and the text in the edit stay. Without a
  // match the list does not move.
  if (found >= 0) book_->SetTopIndex(found);
  edit_->SetFocus();
}

void KanInputDialog::CmDeleteLine() {
  // Without a line chosen from a book that was read there is nothing to
  // delete, and nothing is asked.
  int index = book_->GetSelIndex();
  if (index < 0 || !bookListed_) return;
  if (MessageBox(this, "番号簿から選択行を削除しますか", "", MB_YESNO) != IDYES) return;

  std::string line = SelectedLine();
  // Equal lines are told apart by how many stand above: with the same text at 2, 5 and 9, choosing
  // 9 gives occurrence 2.
  int occurrence = 0;
  for (int i = 0; i < index; ++i) {
    char other[kBookListWidth + 1];
    if (book_->GetString(other, i, sizeof other) >= 0 && line == other) ++occurrence;
  }
  // The path comes from bookYear_, not from the year box, which may show a year whose book has not
  // been read.
  std::string path = NumberBookPath(Settings.wpath[0], bookYear_);
  // An empty line is not looked for in the file; its row just leaves the list. After a read or
  // write error the row stays.
  switch (line.empty() ? BookDeletion::kNoSuchLine : DeleteNumberBookLine(path, line, occurrence)) {
    case BookDeletion::kDeleted:
    case BookDeletion::kNoSuchLine:  // already gone from the file
      book_->DeleteString(index);
      break;
    case BookDeletion::kCannotRead:
      MessageBox(this, "番号簿がありません", ApplicationBoxCaption(), MB_OK);
      break;
    case BookDeletion::kCannotWrite:
      MessageBox(this, (path + " に書き込めません").c_str(), ApplicationBoxCaption(), MB_OK);
      break;
  }
}

void KanInputDialog::CmEditDoList() {
  std::string name = EditText(kKanDoListNameLength);
  // The category letter is the chart's folder: k123 is k\k123.
  std::string chart = name.empty() ? std::string() : name.substr(0, 1) + "\\" + name;
  // With an empty edit the argument is the work folder alone.
  std::string argument = files::LinuxPath(std::string(Settings.wpath[0]) + chart);
  // The dialog stays open whether or not it started.
  (void)StartProgramOrTell(nullptr, files::LinuxPath(".\\ViveduvEzEzoz.exe"), {argument});
}

LRESULT KanInputDialog::EvHookKey(WPARAM virtualKey, LPARAM) {
  int top = book_->GetTopIndex();
  int next = BookTopAfterKey(unsigned(virtualKey), top, book_->GetCount());
  if (next != top) book_->SetTopIndex(next);
  return 0;
}

LRESULT KanInputDialog::EvMouseWheel(WPARAM wParam, LPARAM) {
  int top = book_->GetTopIndex();
  // The high word is unsigned; the cast to short restores the sign, so 0xFF88 becomes -120 and
  // moves down.
  int next = BookTopAfterWheel(WheelRest, static_cast<short>(HIWORD(wParam)), top, book_->GetCount());
  if (next != top) book_->SetTopIndex(next);
  return 0;
}
