// The chart-number input: the clerk types a chart name, or picks the
// patient from the number book of a year, listed by the kana reading. The
// kana buttons, the arrow and page keys and the wheel scroll the book; a
// line can be deleted from the book of the own work folder; the referral
// letter button returns the name with the inquiry option "/s", and the
// do-list editor is started on the typed chart.
//
// What comes back is a text (a chart name, perhaps followed by options after
// a "/"); reading it is the opener's business.
#pragma once

#include "core/era_date.h"
#include "core/mo_dialog.h"
#include "platform/key_filter.h"
#include "resources/kan_input_ids.h"

#include <string>

class TComboBox;
class TEdit;
class TListBox;
class TStatic;

// What OK and the referral letter hand back of the typed name, and what the
// do-list editor takes of it.
constexpr int kKanResultLength = 17;
constexpr int kKanDoListNameLength = 7;
// The lines a page key moves the book, and the wheel turn that moves it one.
constexpr int kBookPageLines = 20;
constexpr int kWheelNotch = 120;

// The book's new top line for a key (Down, Up, Page Down, Page Up) from the
// top line and the number of lines; the top line itself for any other key.
// Down from the last line asks for the line after it, which the list ignores.
int BookTopAfterKey(unsigned virtualKey, int top, int count);
// The book's new top line after a wheel turn of delta: every full notch
// gathered in rest moves it a line (up for a turn away from the user); what
// is left of a notch stays in rest for the next turn.
int BookTopAfterWheel(int& rest, int delta, int top, int count);

class KanInputDialog : public MoDialog {
  DECLARE_RESPONSE_TABLE(KanInputDialog);

public:
  // result holds resultSize bytes and is the caller's: the text handed back
  // (its starting text too, see SetupWindow). The edit takes resultSize - 1
  // bytes.
  KanInputDialog(TWindow* parent, int resourceId, const char* caption, const char* prompt, char* result,
                 int resultSize, int helpId);
  ~KanInputDialog() override;

  // Starts with the picked line's text when the result is empty and a pick
  // list left one, lists this year's book, and takes the keys.
  void SetupWindow() override;

  void CmOk();
  void CmCancel();
  void CmChangeYear();
  void EvYearSelChange();
  void EvListSelChange();
  void EvListDblClk();
  void CmJumpToKana(int buttonId);
  void CmDeleteLine();
  void CmEditDoList();
  void CmReferralLetter();
  LRESULT EvHookKey(WPARAM virtualKey, LPARAM keyFlags);
  LRESULT EvMouseWheel(WPARAM wParam, LPARAM lParam);

  // The two-digit year of the book in the list.
  const std::string& BookYear() const { return bookYear_; }

  // What the wheel has turned that has not yet moved a line. It is one for
  // the whole program: a half notch turned in one opening counts in the next.
  static int WheelRest;

private:
  // Lists the book of a year; false (the list as it was) when there is none.
  bool ListBook(const std::string& year);
  std::string EditText(size_t maxBytes) const;
  std::string SelectedLine() const;
  std::string ThisYear() const;
  void Finish(const std::string& text);

  TEdit* edit_;
  TStatic* prompt_;
  TComboBox* yearCombo_;
  TListBox* book_;
  TodayInfo today_;
  std::string bookYear_;
  bool bookListed_ = false;
  const char* caption_;
  const char* promptText_;
  char* result_;
  int resultSize_;
  KeyHookHandle hook_ = 0;
};
