// A ModalRunner that answers from a script instead of a person. Tests build
// one per test; mok-script builds one from a script file. Every box is
// recorded; a modal run that no step answers is a failure (never a silent
// default), recorded in Failures() and answered with IDCANCEL.
#pragma once

#include "platform/modal.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

struct BoxSeen {
  std::string owner;    // the owner window's class name, empty for a plain box
  std::string caption;  // Shift-JIS
  std::string text;     // Shift-JIS
  unsigned flags = 0;
};

class ModalDriver : public ModalRunner {
public:
  using DialogAction = std::function<int(TDialog&)>;
  using FrameAction = std::function<void(TFrameWindow&)>;
  // Sees the font dialog's starting face, colour and height, changes them
  // as a person picks, and returns IDOK (the choice taken) or IDCANCEL.
  using FontAction = std::function<int(FontChoice&)>;

  // Installs itself as the runner; the destructor puts the previous one back.
  ModalDriver();
  ~ModalDriver() override;
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // The next modal run must be a box whose text contains expectedText
  // (Shift-JIS; empty matches any text); it is answered with answer.
  ModalDriver& ExpectBox(std::string expectedText, int answer = IDOK);
  // The next modal run must be the dialog of this resource id (0: any
  // dialog); action sees it after its set-up, shown, and drives it with a
  // DialogDriver. When the dialog closes itself during the action (its OK
  // handler ran), Execute returns the code it closed with; otherwise the
  // action's return value, without any handler running.
  ModalDriver& OnDialog(int resourceId, DialogAction action);
  // The next modal run must be a frame run modally whose caption holds
  // captionPart (Shift-JIS; empty matches any); action sees it shown and
  // works it (a DialogDriver on the frame, commands sent to it). A frame
  // still open when the action returns is closed without any of its
  // handlers, as a frame is that nobody works.
  ModalDriver& OnFrame(std::string captionPart, FrameAction action);
  // The next modal run must be the print dialog; answer is IDOK (print) or
  // IDCANCEL.
  ModalDriver& ExpectPrintDialog(int answer);
  // The next modal run must be the font dialog; action answers it.
  ModalDriver& OnFontDialog(FontAction action);
  // The next modal run must be the file-open dialog; it answers with path
  // (Shift-JIS), or cancels when path is empty.
  ModalDriver& ExpectOpenFile(std::string path);
  // The next modal run must be the folder browser; it answers with path
  // (Shift-JIS), or cancels when path is empty.
  ModalDriver& ExpectFolder(std::string path);

  const std::vector<BoxSeen>& Boxes() const { return boxes_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  size_t PendingSteps() const { return steps_.size(); }
  // Drops the steps not yet used (the scripted runner reports them first).
  void ClearSteps() { steps_.clear(); }
  // Help contexts asked for, in order (no viewer opens under the driver).
  const std::vector<unsigned>& HelpContexts() const { return helps_; }
  // For a DialogDriver's complaints (a missing control, a disabled button).
  void AddFailure(std::string failure) { failures_.push_back(std::move(failure)); }
  // The driver running the current dialog step, or null.
  static ModalDriver* Active();
  // Called for every box as it is seen (mok-script prints them).
  std::function<void(const BoxSeen&)> onBox;

  int Box(TWindow* owner, const char* text, const char* caption, unsigned flags) override;
  int Run(TDialog& dialog) override;
  void Help(TWindow* owner, unsigned contextId) override;
  int PrintDialog(TWindow* owner, TPrinter& printer) override;
  bool OpenFile(TWindow* owner, const OpenFileRequest& request, std::string& path) override;
  bool ChooseFolder(TWindow* owner, std::string& path) override;
  bool ChooseFont(TWindow* owner, FontChoice& choice) override;
  void RunFrame(TFrameWindow& frame) override;
  void Fault(const std::string& what) override { failures_.push_back(what); }

private:
  enum class StepKind { kBox, kDialog, kPrintDialog, kFrame, kOpenFile, kFolder, kFont };
  struct Step {
    explicit Step(StepKind k, std::string text = {}, int answerGiven = IDOK)
        : kind(k), expectedText(std::move(text)), answer(answerGiven) {}
    StepKind kind;
    std::string expectedText;  // a box's text, a frame's caption, a path answered
    int answer = IDOK;
    int resourceId = 0;
    DialogAction action;
    FrameAction frameAction;
    FontAction fontAction;
  };
  // Puts step at the end of the script.
  ModalDriver& Add(Step step);
  // The script's next step, taken off it, when it is of kind; none
  // otherwise (the caller records the run as unscripted).
  std::optional<Step> Take(StepKind kind);
  // The file-open dialog and the folder browser: the path the step answers
  // with, false when it cancels or no step of kind is next.
  bool AnswerPath(StepKind kind, const char* unscripted, std::string& path);
  std::deque<Step> steps_;
  std::vector<BoxSeen> boxes_;
  std::vector<std::string> failures_;
  std::vector<unsigned> helps_;
  ModalRunner* previous_ = nullptr;
};

// Keys as a person types them into the window that has the keyboard (the
// key filter and accelerators first, then the focused control): a virtual
// key (VK_RETURN, 'E') with MK_CONTROL / MK_SHIFT, or a text one character
// at a time. Everything the keys queue runs before these return.
void SendKeyTo(TWindow& window, unsigned virtualKey, unsigned modifiers = 0);
void TypeInto(TWindow& window, const std::string& sjisText);

// What a person does to a dialog, done the same way: texts are put in as if
// typed (the edit's change notification fires), buttons pressed through the
// button (its click runs the dialog's handlers; a disabled button does
// nothing), keys through the path a user's keys take (the key hook first,
// then the focused control, then the dialog). A list's row is picked by the
// mouse, pressed and released on the row through the dialog's window (the
// row scrolled into sight first), and a combo's by a click that opens its
// list and a click on the row there; a row that cannot be clicked (hidden,
// covered, disabled) is a failure.
// Everything queued by a handler (a posted OK) runs before each call returns.
// A control that is not there is a failure of the active ModalDriver (with
// none active, of the driver's own list, see Failures).
//
// The same driver works the controls of any window that is not a dialog (a
// frame and the controls its client made in code), found by their ids.
class DialogDriver {
public:
  explicit DialogDriver(TDialog& dialog);
  explicit DialogDriver(TWindow& window);

  bool SetText(int id, const std::string& sjisText);
  std::string GetText(int id) const;
  bool Press(int id);
  bool Select(int id, int index);
  bool DoubleClick(int id, int index);
  bool SetCheck(int id, bool checked);
  // Turns the wheel by delta (120 a notch; positive away from the user)
  // with the pointer over control id, or over the dialog itself for id 0.
  bool Wheel(int id, int delta);
  // A virtual key (VK_RETURN, 'E', VK_DOWN) with MK_CONTROL / MK_SHIFT.
  void SendKey(unsigned virtualKey, unsigned modifiers = 0);
  // Types text into the focused control, one character at a time.
  void Type(const std::string& sjisText);
  // Commits text into the focused control as a person's input method does
  // once the text is chosen. The text is UTF-8: an input method can give
  // characters that Shift-JIS cannot hold.
  void Compose(const std::string& utf8Text);
  bool Focus(int id);
  // The id of the control that has the focus, or 0.
  int FocusedId() const;
  // Every row of a list (or of a combo's list), as its text.
  std::vector<std::string> Rows(int id) const;
  bool IsEnabled(int id) const;
  // What went wrong while no ModalDriver was running a dialog.
  const std::vector<std::string>& Failures() const { return failures_; }

private:
  QWidget* Control(int id, const char* action) const;
  QWidget* Button(int id) const;
  void Fail(const std::string& what) const;
  TWindow& window_;
  TDialog* dialog_;
  std::string name_;
  mutable std::vector<std::string> failures_;
};

// The newest window inside root (root included) that is a frame with this
// caption (Shift-JIS), or null. Closed windows are not found.
TWindow* FindFrameByCaption(TWindow& root, const std::string& sjisCaption);

// Saves a picture of the window as it is shown, as a PNG file at a Linux
// path. False when it cannot be taken or written.
bool SaveWindowPicture(TWindow& window, const std::string& linuxPath);
