/*
 * Sends message boxes and file and folder questions to whichever runner g_runner points at,
 * starting with one that writes to standard error, so a box can be asked for before any screen
 * exists. The entry points first ask the thread's refusal scope; only when nothing refuses does a
 * box get counted, have its paths rewritten and reach the runner. Runner, caption and count are
 * shared by the whole process, while a refusal scope belongs to its own thread.
 */
#include "platform/modal.h"

#include "platform/files.h"
#include "platform/frame_window.h"
#include "platform/sjis.h"

#include <cstdio>
#include <string>

namespace {

// Before the program installs its runner (and in tools without a screen) a
// box is written to standard error and taken as answered with its first
// button.
class StderrRunner : public ModalRunner {
public:
  int Box(TWindow*, const char* text, const char* caption, unsigned flags) override {
    std::fprintf(stderr, "[%s] %s\n", sjis::ToUtf8(caption ? caption : "").c_str(),
                 sjis::ToUtf8(text ? text : "").c_str());
    // The mask drops the icon bits before the choice: MB_YESNO | MB_ICONQUESTION is 0x24, which
    // leaves 0x04 and answers IDYES.
    switch (flags & MB_TYPEMASK) {
      case MB_YESNO:
      case MB_YESNOCANCEL: return IDYES;
      default: return IDOK;
    }
  }
  int Run(TDialog&) override { return IDCANCEL; }
};

StderrRunner g_stderrRunner;
ModalRunner* g_runner = &g_stderrRunner;
std::string g_appCaption;

}  // namespace

void ModalRunner::Help(TWindow*, unsigned contextId) { std::fprintf(stderr, "help context %u\n", contextId); }

int ModalRunner::PrintDialog(TWindow*, TPrinter&) { return IDOK; }

bool ModalRunner::OpenFile(TWindow*, const OpenFileRequest&, std::string&) {
  Fault("a file-open dialog that nobody is there to answer");
  return false;
}

bool ModalRunner::ChooseFolder(TWindow*, std::string&) {
  Fault("a folder browser that nobody is there to answer");
  return false;
}

bool ModalRunner::ChooseFont(TWindow*, FontChoice&) {
  Fault("a font dialog that nobody is there to answer");
  return false;
}

void ModalRunner::RunFrame(TFrameWindow& frame) { frame.Destroy(0); }

void ModalRunner::Fault(const std::string& what) { std::fprintf(stderr, "%s\n", what.c_str()); }

void ReportModalFault(const std::string& what) { g_runner->Fault(what); }

ModalRunner& CurrentModalRunner() { return *g_runner; }

void UseScreenModalRunnerIfNoneInstalled() {
  // Replaces the default runner only, so a driver installed earlier keeps its place and a second
  // call changes nothing.
  if (g_runner == &g_stderrRunner) g_runner = &ScreenModalRunner();
}

ModalRunner* InstallModalRunner(ModalRunner* runner) {
  ModalRunner* previous = g_runner;
  // Null brings back the standard error runner, which keeps g_runner from ever being null.
  g_runner = runner ? runner : &g_stderrRunner;
  return previous;
}

namespace {
int g_modalsRun = 0;
}  // namespace

int ModalsRun() { return g_modalsRun; }
void CountModalRun() { ++g_modalsRun; }

namespace {
thread_local ModalsRefusedHere* t_refusal = nullptr;
}  // namespace

// The scopes of a thread form a chain through previous_, so they must end in the reverse order of
// their making, on the thread that made them.
ModalsRefusedHere::ModalsRefusedHere() : previous_(t_refusal) { t_refusal = this; }
ModalsRefusedHere::~ModalsRefusedHere() { t_refusal = previous_; }

bool RefuseModalHere() {
  if (!t_refusal) return false;
  ++t_refusal->refused_;
  return true;
}

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned flags) {
  // Asked before CountModalRun, so a refused box leaves ModalsRun as it was.
  if (RefuseModalHere()) return IDCANCEL;
  CountModalRun();
  // The program joins its folders and files the desk system's way
  // ("/home/clinic/mok\zsyukei.hen"); the clerk reads Linux paths as
  // Linux writes them.
  const std::string shownText = files::ShownPaths(text ? text : "");
  const std::string shownCaption = files::ShownPaths(caption ? caption : "");
  return g_runner->Box(owner, shownText.c_str(), shownCaption.c_str(), flags);
}

bool AskOpenFileName(TWindow* owner, const OpenFileRequest& request, std::string& path) {
  if (RefuseModalHere()) return false;
  return g_runner->OpenFile(owner, request, path);
}

bool AskFolder(TWindow* owner, std::string& path) { return !RefuseModalHere() && g_runner->ChooseFolder(owner, path); }

// The pointer is into g_appCaption and holds only until the caption is next set.
const char* ApplicationBoxCaption() { return g_appCaption.c_str(); }
void SetApplicationBoxCaption(const char* caption) { g_appCaption = caption ? caption : ""; }
