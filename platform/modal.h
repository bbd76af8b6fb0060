// The one seam every modal run of the program goes through: message boxes,
// dialogs and one-line inputs. The program installs a runner that shows real
// modal windows; tests and the scripted runner install a ModalDriver that
// answers from a script and records every box.
#pragma once

#include <string>

class TWindow;
class TDialog;
class TFrameWindow;
class TPrinter;
struct FontChoice;

// Button sets and results, with the values the program's code expects.
enum : unsigned {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_ICONSTOP = 0x0010,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONINFORMATION = 0x0040,
  MB_TYPEMASK = 0x000F,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The common dialog that picks an existing file to open. filter is the
// desk system's form, pairs of a description and a pattern each ended by
// "|" ("ONSﾌｧｲﾙ (*.ons)|*.ons|"); initialFolder a path of the program's
// (mapped as every path is); all Shift-JIS.
struct OpenFileRequest {
  std::string filter;
  std::string initialFolder;
  std::string defaultExtension;
};

class ModalRunner {
public:
  virtual ~ModalRunner() = default;
  // text and caption are Shift-JIS. Returns IDOK, IDYES, IDNO or IDCANCEL.
  virtual int Box(TWindow* owner, const char* text, const char* caption, unsigned flags) = 0;
  // Runs a dialog whose controls exist and whose SetupWindow has run.
  // Returns the code the dialog closed with.
  virtual int Run(TDialog& dialog) = 0;
  // Runs a frame window modally: it is created and shown, the program's
  // other windows take no input, and this returns once the frame has
  // closed. The default, with nobody there to work the frame, closes it
  // at once without any of its handlers.
  virtual void RunFrame(TFrameWindow& frame);
  // Opens the help page of a context id for a window or dialog. The
  // default writes the request to standard error.
  virtual void Help(TWindow* owner, unsigned contextId);
  // The print dialog before a job of the printer: IDOK prints, IDCANCEL
  // does not. The default prints without asking.
  virtual int PrintDialog(TWindow* owner, TPrinter& printer);
  // The file-open dialog: true with the chosen file's path (Shift-JIS, a
  // path the file functions take) in path; false when cancelled. The
  // default, with nobody there to choose, reports a fault and cancels.
  virtual bool OpenFile(TWindow* owner, const OpenFileRequest& request, std::string& path);
  // The folder browser (folders of the file system only, no title): true
  // with the chosen folder's path (Shift-JIS) in path; false when
  // cancelled. The default, with nobody there to choose, reports a fault
  // and cancels.
  virtual bool ChooseFolder(TWindow* owner, std::string& path);
  // The font dialog (platform/choose_font.h): true with the choice in
  // choice; false, choice as it was, when cancelled. The default, with
  // nobody there to choose, reports a fault and cancels.
  virtual bool ChooseFont(TWindow* owner, FontChoice& choice);
  // A fault of the program's own wiring met on the way to a modal run: a
  // dialog class bound to a control its template lacks, a dialog without a
  // template, a question that nobody is there to answer. The default writes
  // it to standard error; a test's driver fails the test with it.
  virtual void Fault(const std::string& what);
};

// The runner in force; never null (a default one exists before anything is
// installed). Installing returns the previous runner so a scope can restore it.
ModalRunner& CurrentModalRunner();
ModalRunner* InstallModalRunner(ModalRunner* runner);
// The runner that shows real boxes, dialogs and help pages on the screen.
ModalRunner& ScreenModalRunner();
// Installs the screen runner unless a runner (a test's or the script's) is
// already installed; TApplication::Run calls it.
void UseScreenModalRunnerIfNoneInstalled();

// Reports a fault to the runner in force (ModalRunner::Fault).
void ReportModalFault(const std::string& what);

// How many boxes and modal dialogs have been run so far, whatever the
// runner: a caller tells by it whether a step showed the user anything.
int ModalsRun();
// Counts one more (the dialogs count themselves as they run).
void CountModalRun();

// While one lives on a thread, nothing modal runs on that thread: a box
// answers IDCANCEL, a dialog closes unshown with IDCANCEL, a file or folder
// question is cancelled, and none of them counts in ModalsRun. A worker
// thread that does what may ask the user holds one and tells by Refused
// whether anything would have been asked; the work is then done again
// where the user can answer. Nested on a thread, the innermost counts.
class ModalsRefusedHere {
public:
  ModalsRefusedHere();
  ~ModalsRefusedHere();
  ModalsRefusedHere(const ModalsRefusedHere&) = delete;
  ModalsRefusedHere& operator=(const ModalsRefusedHere&) = delete;
  // How many were refused on this thread since it was made.
  int Refused() const { return refused_; }

private:
  friend bool RefuseModalHere();
  ModalsRefusedHere* previous_;
  int refused_ = 0;
};
// True (the refusal counted) when this thread refuses modals; the modal
// entry points ask it before they show anything.
bool RefuseModalHere();

// The message box every window and service uses. A null owner is a plain
// box of a service.
int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags = MB_OK);

// Asks for a file to open through the runner in force.
bool AskOpenFileName(TWindow* owner, const OpenFileRequest& request, std::string& path);
// Asks for a folder through the runner in force.
bool AskFolder(TWindow* owner, std::string& path);

// The application's own caption for boxes owned by a window.
const char* ApplicationBoxCaption();
void SetApplicationBoxCaption(const char* caption);
