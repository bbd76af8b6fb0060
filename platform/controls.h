// The controls of dialogs and windows. Each binds to the control of its id
// in the parent dialog's template, or, made with a position, is created in
// code inside its parent window. Texts are Shift-JIS; lengths and limits
// count Shift-JIS bytes, and a text is never cut inside a double-byte
// character.
//
// Notifications that the program treats as user actions (a list's selection
// change, a combo's pick, a click, an edit's change) reach the parent's
// response table only for the user's own actions and the test driver's,
// never when the program sets a control through these classes.
#pragma once

#include "platform/window.h"

#include <string>
#include <vector>

enum class ControlKind;

class TControl : public TWindow {
public:
  // Bound to the template control with this id.
  TControl(TWindow* parent, int resourceId);
  // Made in code at a pixel rectangle of the parent.
  TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h);

  bool IsFromResource() const { return fromResource_; }
  bool Create() override;
  virtual ControlKind Kind() const = 0;

  // A control does what it always does with a click unless a handler says
  // otherwise.
  void EvLButtonDown(unsigned modKeys, const TPoint& point) override;
  void EvRButtonDown(unsigned modKeys, const TPoint& point) override;

  // The colours a parent's control-colour rule gives the control: its text
  // and the brush behind the text. UseDefaultColors gives the layer's back.
  void SetColors(COLORREF text, COLORREF background);
  void UseDefaultColors();

  // Platform internals: a dialog hands its template's widget to the object.
  void BindWidget(QWidget* widget);

protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  // The widget exists now: settings made before it existed take effect.
  virtual void WidgetReady() {}

private:
  bool fromResource_;
};

class TStatic : public TControl {
public:
  TStatic(TWindow* parent, int resourceId, unsigned textLimit = 0);
  TStatic(TWindow* parent, int id, const char* text, int x, int y, int w, int h, unsigned textLimit = 0);
  ControlKind Kind() const override;
  // "\n" breaks the line.
  void SetText(const char* sjisText);
  int GetText(char* buffer, int count) const;
};

class TButton : public TControl {
public:
  TButton(TWindow* parent, int resourceId);
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false);
  ControlKind Kind() const override;
};

class TCheckBox : public TControl {
public:
  TCheckBox(TWindow* parent, int resourceId);
  TCheckBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  ControlKind Kind() const override;
  unsigned GetCheck() const;  // BF_CHECKED or BF_UNCHECKED
  void SetCheck(unsigned state);
  void Check() { SetCheck(BF_CHECKED); }
};

class TRadioButton : public TCheckBox {
public:
  TRadioButton(TWindow* parent, int resourceId);
  TRadioButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  ControlKind Kind() const override;
};

class TGroupBox : public TControl {
public:
  TGroupBox(TWindow* parent, int resourceId);
  TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h);
  ControlKind Kind() const override;
};

class TEdit : public TControl {
public:
  // textLimit counts the terminating NUL as the program's buffers do: the
  // user can type textLimit - 1 bytes. 0 means no limit.
  TEdit(TWindow* parent, int resourceId, unsigned textLimit = 0);
  TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, unsigned textLimit = 0,
        bool multiline = false);
  ControlKind Kind() const override;

  // Copies at most count - 1 bytes and a NUL into buffer; returns the bytes
  // copied.
  int GetText(char* buffer, int count) const;
  int GetTextLen() const;
  // The whole text.
  std::string Text() const;
  void SetText(const char* sjisText);
  void Clear() { SetText(""); }
  // The most bytes the user can type (the program's SetText is not limited).
  void SetTextLimit(unsigned bytes);
  // Selection and caret by byte offsets; SetSelection(n, n) puts the caret
  // after byte n.
  void SetSelection(int startByte, int endByte);
  void GetSelection(int& startByte, int& endByte) const;
  // Replaces the selection (or inserts at the caret).
  void Insert(const char* sjisText);

  // Lines of a multi-line edit (a single-line edit has one).
  int GetNumLines() const;
  // Copies line lineIndex (without its line end) into buffer of size; false
  // when there is no such line.
  bool GetLine(char* buffer, int size, int lineIndex) const;
  // The line holding the caret when pos is -1.
  int GetLineFromPos(int pos = -1) const;
  // Deletes the text of the line and the line end after it, so the lines
  // below move up; the last line has no line end after it and is left empty.
  // The caret stays where the line was, for an Insert in its place.
  bool DeleteLine(int lineIndex);

  // A multi-line edit that takes keys for a search, not for its text, shows
  // no caret while it has the focus.
  void HideCaret();

protected:
  void WidgetReady() override;

private:
  unsigned limit_;
  bool caretHidden_ = false;
};

class TListBox : public TControl {
public:
  TListBox(TWindow* parent, int resourceId);
  TListBox(TWindow* parent, int id, int x, int y, int w, int h);
  ControlKind Kind() const override;

  int AddString(const char* sjisText);
  // Inserts before item index (-1 or the count: at the end); the new
  // item's index, or -1 for an index past the end.
  int InsertString(const char* sjisText, int index);
  int DeleteString(int index);
  void ClearList();
  int GetCount() const;
  // Copies item index into buffer of size (cut on a character boundary);
  // the item's length, or -1 for no such item.
  int GetString(char* buffer, int index, int size) const;
  int GetStringLen(int index) const;
  // Item index whole; "" for no such item.
  std::string StringAt(int index) const;
  int GetSelIndex() const;           // -1: none
  int SetSelIndex(int index);        // -1 clears the selection
  // Scrolls no further than the last page; an index past the last item is
  // ignored (returns -1).
  int SetTopIndex(int index);
  // The index of the first visible item (as set and clamped), 0 for an
  // empty list.
  int GetTopIndex() const;
  void SetHorizontalExtent(int pixels);
  // Tab stops in dialog units (every 32 when none are set).
  void SetTabStops(int count, const int* dialogUnits);
  void SetItemHeight(int pixels);
  // The first item after startIndex that begins with prefix, letter case
  // ignored, wrapping round to the top; -1 when none. startIndex -1 searches
  // from the first item.
  int FindString(int startIndex, const char* sjisPrefix) const;

protected:
  void WidgetReady() override;

private:
  std::vector<int> tabStops_;
  int extent_ = 0, itemHeight_ = 0;
};

class TComboBox : public TControl {
public:
  TComboBox(TWindow* parent, int resourceId, unsigned textLimit = 0);
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, bool dropDownList = false, unsigned textLimit = 0);
  ControlKind Kind() const override;

  int AddString(const char* sjisText);
  void ClearList();
  int GetCount() const;
  int GetString(char* buffer, int index, int size) const;
  int GetSelIndex() const;
  int SetSelIndex(int index);
  // The text of the edit part (or of the picked item of a drop-down list).
  int GetText(char* buffer, int count) const;
  int GetTextLen() const;
  std::string Text() const;
  void SetText(const char* sjisText);

protected:
  void WidgetReady() override;

private:
  unsigned limit_;
};

// A character Shift-JIS cannot hold (an input method gives them, 𠮷 among
// them) would be stored as "?"s. Before a window stores what the user typed
// into its edits it asks this: at the first such character in an edit or
// editable combo the user can change, the focus goes to that control with
// the character selected, a box names the field (by the label its dialog
// puts before it) and the character (its place and its code) and asks for
// another, and the answer is true: nothing may be stored until it is
// changed. A dialog asks before OK and before each command that stores
// (TDialog::StoresOnCommands), whatever sends it. With onlyControlId the one
// control of that id is looked at (a field stored on its own).
bool RefuseUnstorableText(TWindow& window, int onlyControlId = 0);

// Shift-JIS text helpers shared by the controls and the test driver.
namespace control_text {
// The text a control shows (edit, static, button caption, combo edit part,
// a list's selected item).
std::string Get(QWidget* control);
// Sets the text as the program does (no notification).
void Set(QWidget* control, const std::string& sjisText);
// As much of sjisText as a person could type into the control: cut at its
// byte limit (as Get counts bytes), never inside a character or a line end.
std::string Typable(QWidget* control, const std::string& sjisText);
}  // namespace control_text
