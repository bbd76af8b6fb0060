// mok-script: the real program, started in the current folder, with every
// modal run answered from a script instead of a person. It prints every
// message box and every file the program writes, and exits non-zero when an
// expectation of the script fails. The language is described in
// tests/e2e/README.md.
#include "app/subsystem_commands.h"
#include "core/mok_app.h"
#include "core/mok_client.h"
#include "core/input_file.h"
#include "core/program_state.h"
#include "core/received_list.h"
#include "core/serial_frame.h"
#include "entry/standing_orders.h"
#include "platform/clock.h"
#include "platform/control_bar.h"
#include "platform/recording_dc.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/frame_window.h"
#include "platform/modal_driver.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/pseudo_terminal.h"
#include "platform/sjis.h"
#include "platform/win_types.h"
#include "record/dw_window.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Step {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;      // words; the last one may be the rest of the line
  std::vector<Step> dialogActions;    // for "dialog" and "frame"
};

std::vector<std::string> g_failures;
std::string g_clinic;
// The folder of the script: references of expect-same are named from it.
std::filesystem::path g_scriptFolder;

void Fail(const Step& s, const std::string& what) {
  g_failures.push_back("line " + std::to_string(s.line) + " (" + s.verb + "): " + what);
}

// Script texts are UTF-8 with the escapes \r \n \t \xHH; the program sees
// Shift-JIS.
std::string Unescape(const std::string& in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\' || i + 1 >= in.size()) {
      out.push_back(in[i]);
      continue;
    }
    char c = in[++i];
    if (c == 'r') out.push_back('\r');
    else if (c == 'n') out.push_back('\n');
    else if (c == 't') out.push_back('\t');
    else if (c == '\\') out.push_back('\\');
    else if (c == 'x' && i + 2 < in.size() + 1) {
      out.push_back(static_cast<char>(std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16)));
      i += 2;
    } else {
      out.push_back('\\');
      out.push_back(c);
    }
  }
  return out;
}

std::string Sjis(const std::string& utf8) { return sjis::FromUtf8(Unescape(utf8)); }

// Splits "verb a b rest of line" into the verb and at most `words` words,
// the last taking the rest of the line.
void SplitArgs(const std::string& rest, size_t words, std::vector<std::string>& out) {
  std::string r = rest;
  while (out.size() + 1 < words) {
    size_t start = r.find_first_not_of(' ');
    if (start == std::string::npos) return;
    size_t end = r.find(' ', start);
    out.push_back(r.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return;
    r = r.substr(end);
  }
  size_t start = r.find_first_not_of(' ');
  if (start != std::string::npos) out.push_back(r.substr(start));
}

// How many words each verb takes (the last takes the rest of the line).
const std::map<std::string, size_t> kVerbs = {
    {"write", 2},   {"append", 2},        {"delete", 1},      {"ini", 2},           {"start", 0},
    {"expect-box", 1}, {"answer", 1},     {"dialog", 1},      {"command", 1},       {"keys", 1},
    {"key", 1},     {"expect-status", 1}, {"expect-end", 0},  {"expect-running", 0}, {"expect-file", 2},
    {"expect-no-file", 1}, {"close", 0},  {"set", 2},         {"type", 1},          {"press", 1},
    {"select", 2},  {"expect-text", 2},   {"end", 0},         {"replace", 3},       {"expect-line", 2},
    {"clock", 2},   {"timer", 0},         {"expect-received", 1}, {"check", 2},
    {"pty", 0},     {"serial-send", 1},   {"serial-frame", 1}, {"serial-frame-file", 1}, {"serial-expect", 1},
    {"wait-received", 1},
    {"expect-same", 2},
    // The words a printed PDF page shows.
    {"expect-pdf-text", 2},
    {"copy", 2},    {"wait", 1},          {"window", 1},      {"dblclick", 2},      {"expect-row", 3},
    {"expect-rows", 2}, {"expect-enabled", 2}, {"screenshot", 1}, {"expect-window", 1}, {"expect-no-window", 1},
    // A window run modally, and the wheel over a control.
    {"frame", 1},   {"wheel", 2},
    // A standing order composed over a chart.
    {"standing-order", 3},
    // A button of the window's tool bars.
    {"expect-button", 2},
    // The file chosen in the next file-open dialog ("-": it is cancelled).
    {"open-file", 1},
    // The folder chosen in the next folder browser ("-": it is cancelled).
    {"choose-folder", 1},
};

// Long enough for the slowest machine; reached only when something is broken.
constexpr std::chrono::seconds kPatience{30};

bool IsFileCheck(const Step& s) {
  return s.verb == "expect-file" || s.verb == "expect-no-file" || s.verb == "expect-line" ||
         s.verb == "expect-same" || s.verb == "expect-pdf-text";
}

bool IsModalStep(const Step& s) {
  return s.verb == "expect-box" || s.verb == "dialog" || s.verb == "frame" || s.verb == "open-file" ||
         s.verb == "choose-folder";
}

// A step inside a dialog block that describes what an action of the block
// brings up, not an action itself.
bool IsQueuedInBlock(const Step& s) {
  return s.verb == "expect-box" || s.verb == "open-file" || s.verb == "choose-folder";
}

bool IsBlock(const Step& s) { return s.verb == "dialog" || s.verb == "frame"; }

bool Parse(const char* path, std::vector<Step>& steps) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "mok-script: cannot read %s\n", path);
    return false;
  }
  std::string line;
  int no = 0;
  Step* dialog = nullptr;
  while (std::getline(in, line)) {
    ++no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    size_t sp = line.find(' ');
    Step s;
    s.line = no;
    s.verb = line.substr(0, sp);
    auto verb = kVerbs.find(s.verb);
    if (verb == kVerbs.end()) {
      std::fprintf(stderr, "mok-script: %s:%d: unknown step \"%s\"\n", path, no, s.verb.c_str());
      return false;
    }
    if (sp != std::string::npos && verb->second) SplitArgs(line.substr(sp), verb->second, s.args);
    if (s.args.size() < verb->second && s.verb != "expect-box" && s.verb != "expect-file") {
      std::fprintf(stderr, "mok-script: %s:%d: \"%s\" needs %zu argument(s)\n", path, no, s.verb.c_str(),
                   verb->second);
      return false;
    }
    if (s.verb == "answer") {
      // Belongs to the box before it, in a dialog block or outside.
      std::vector<Step>& before = dialog ? dialog->dialogActions : steps;
      if (before.empty() || before.back().verb != "expect-box") {
        std::fprintf(stderr, "mok-script: %s:%d: \"answer\" follows an expect-box\n", path, no);
        return false;
      }
      before.back().args.push_back(s.args[0]);
      continue;
    }
    if (dialog) {
      if (s.verb == "end") {
        dialog = nullptr;
        continue;
      }
      dialog->dialogActions.push_back(s);
      continue;
    }
    steps.push_back(s);
    if (IsBlock(s)) dialog = &steps.back();
  }
  if (dialog) {
    std::fprintf(stderr, "mok-script: %s: a %s block has no \"end\"\n", path, dialog->verb.c_str());
    return false;
  }
  return true;
}

// Bytes as hex pairs, for a failure message.
std::string HexBytes(const std::string& bytes, size_t from, size_t to) {
  if (from >= to) return std::string();
  std::string out;
  char pair[4];
  for (size_t i = from; i < to && i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, "%s%02X", out.empty() ? "" : " ", static_cast<unsigned char>(bytes[i]));
    out += pair;
  }
  return out.empty() ? "(end)" : out;
}

// Where two byte strings first differ, with a few bytes on each side, or ""
// when they are the same.
std::string FirstDifference(const std::string& got, const std::string& want) {
  constexpr size_t kAround = 8;
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  if (at == got.size() && at == want.size()) return std::string();
  size_t from = at > kAround ? at - kAround : 0;
  return "first difference at offset " + std::to_string(at) + " (" + std::to_string(got.size()) + " bytes against " +
         std::to_string(want.size()) + "): file [" + HexBytes(got, from, at) + " | " +
         HexBytes(got, at, at + kAround) + "], reference [" + HexBytes(want, from, at) + " | " +
         HexBytes(want, at, at + kAround) + "]";
}

// A command id as the script spells it: a decimal number and nothing else.
bool CommandId(const std::string& word, unsigned& id) {
  char* end = nullptr;
  long value = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0' || value <= 0 || value > 0xFFFF) return false;
  id = static_cast<unsigned>(value);
  return true;
}

int AnswerCode(const std::string& word) {
  if (word == "yes") return IDYES;
  if (word == "no") return IDNO;
  if (word == "cancel") return IDCANCEL;
  return IDOK;
}

unsigned VirtualKey(const std::string& name, unsigned& mods) {
  std::string k = name;
  mods = 0;
  if (k.rfind("ctrl+", 0) == 0) {
    mods = MK_CONTROL;
    k = k.substr(5);
  }
  if (k == "enter") return VK_RETURN;
  if (k == "esc") return VK_ESCAPE;
  if (k == "up") return VK_UP;
  if (k == "down") return VK_DOWN;
  if (k == "pageup") return VK_PRIOR;
  if (k == "pagedown") return VK_NEXT;
  if (k.size() == 1) return static_cast<unsigned>(std::toupper(static_cast<unsigned char>(k[0])));
  return 0;
}

// Whether a tool bar of the window has a button of the command.
bool HasToolButton(TWindow& window, int command) {
  for (TWindow* child : window.GetChildren())
    if (auto* bar = dynamic_cast<TControlBar*>(child); bar && bar->GadgetWithId(command)) return true;
  return false;
}

// A "command" step: sent the way a tool-bar button sends it; a command that
// nothing takes (no row of the frame or its client, no registered handler)
// fails.
void CommandStep(const Step& s, TWindow& frame) {
  unsigned id = 0;
  if (!CommandId(s.args[0], id)) {
    Fail(s, "not a command id: " + s.args[0]);
    return;
  }
  Message m;
  m.msg = WM_COMMAND;
  m.wParam = MAKEWPARAM(id, 0);
  LRESULT result = 0;
  if (!frame.Dispatch(m, &result)) Fail(s, "no handler takes command " + s.args[0]);
}

// The steps that work a window's or a dialog's controls. False when the
// verb is not one of them.
bool ControlAction(const Step& a, DialogDriver& d) {
  auto id = [&a](size_t i) { return std::atoi(a.args[i].c_str()); };
  if (a.verb == "set") {
    d.SetText(id(0), Sjis(a.args[1]));
  } else if (a.verb == "type") {
    d.Type(Sjis(a.args[0]));
  } else if (a.verb == "key") {
    unsigned mods = 0;
    unsigned vk = VirtualKey(a.args[0], mods);
    if (!vk) Fail(a, "unknown key " + a.args[0]);
    else d.SendKey(vk, mods);
  } else if (a.verb == "press") {
    d.Press(id(0));
  } else if (a.verb == "check") {
    d.SetCheck(id(0), a.args[1] != "0");
  } else if (a.verb == "select") {
    d.Select(id(0), id(1));
  } else if (a.verb == "dblclick") {
    d.DoubleClick(id(0), id(1));
  } else if (a.verb == "wheel") {
    d.Wheel(id(0), id(1));
  } else if (a.verb == "expect-text") {
    std::string got = d.GetText(id(0));
    if (got != Sjis(a.args[1])) Fail(a, "control text is \"" + sjis::ToUtf8(got) + "\"");
  } else if (a.verb == "expect-row") {
    std::vector<std::string> rows = d.Rows(id(0));
    size_t row = static_cast<size_t>(std::atoi(a.args[1].c_str()));
    if (row >= rows.size()) Fail(a, "the list has " + std::to_string(rows.size()) + " row(s)");
    else if (rows[row] != Sjis(a.args[2])) Fail(a, "row is \"" + sjis::ToUtf8(rows[row]) + "\"");
  } else if (a.verb == "expect-rows") {
    size_t rows = d.Rows(id(0)).size();
    if (rows != static_cast<size_t>(id(1))) Fail(a, "the list has " + std::to_string(rows) + " row(s)");
  } else if (a.verb == "expect-enabled") {
    bool want = a.args[1] == "yes";
    if (d.IsEnabled(id(0)) != want) Fail(a, std::string("control is ") + (want ? "disabled" : "enabled"));
  } else {
    return false;
  }
  for (const std::string& f : d.Failures()) Fail(a, f);
  return true;
}

// The box an expect-box step describes, or the file an open-file step
// chooses, queued on the driver.
void QueueBox(ModalDriver& modals, const Step& s) {
  if (s.verb == "open-file") {
    modals.ExpectOpenFile(s.args[0] == "-" ? std::string() : Sjis(s.args[0]));
    return;
  }
  if (s.verb == "choose-folder") {
    modals.ExpectFolder(s.args[0] == "-" ? std::string() : Sjis(s.args[0]));
    return;
  }
  modals.ExpectBox(s.args.empty() ? std::string() : Sjis(s.args[0]),
                   s.args.size() > 1 ? AnswerCode(s.args[1]) : IDOK);
}

// The actions of a dialog block. An expect-box among them describes a box
// that an action brings up while the dialog is open; it was queued with the
// dialog, right after it.
int RunDialogActions(const Step& step, TDialog& dialog) {
  DialogDriver d(dialog);
  for (const Step& a : step.dialogActions) {
    if (IsQueuedInBlock(a)) continue;
    if (a.verb == "screenshot") {
      if (!SaveWindowPicture(dialog, a.args[0])) Fail(a, "cannot save a picture as " + a.args[0]);
    } else if (!ControlAction(a, d)) {
      Fail(a, "not a dialog action");
    }
  }
  return IDCANCEL;
}

void RunFrameActions(const Step& step, TFrameWindow& frame);

// "standing-order KIND CHART FILE": the chart is opened in a daily-record
// window of its own, as the table window's standing-order command holds it,
// the kind's dialog composes the order (driven by the dialog block after
// the step) and the order's lines go to FILE as CR LF lines. A cancelled
// dialog writes no file.
void StandingOrderStep(const Step& s) {
  if (s.args[0].size() != 1) {
    Fail(s, "not a kind letter: " + s.args[0]);
    return;
  }
  auto window = std::make_unique<DwWindowCl>("");
  char name[kChartPathBufferSize] = {};
  std::string chart = Sjis(s.args[1]);
  if (chart.size() >= sizeof name) {
    Fail(s, "chart name too long: " + s.args[1]);
    return;
  }
  std::memcpy(name, chart.c_str(), chart.size() + 1);
  InputFile input(window.get(), name, window->Chart, true, true);
  if (!input.ok()) {
    Fail(s, "cannot read the chart " + s.args[1]);
    return;
  }
  std::vector<std::string> lines;
  switch (RunStandingOrder(*window, s.args[0][0], lines)) {
    case StandingOrderResult::kNoDialog:
      Fail(s, "no dialog composes a standing order of kind " + s.args[0]);
      return;
    case StandingOrderResult::kCancelled:
      return;
    case StandingOrderResult::kTaken:
      break;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (!files::ReplaceFile(s.args[2], text)) Fail(s, "cannot write " + s.args[2]);
}

class ScriptRunner {
public:
  explicit ScriptRunner(std::vector<Step> steps) : steps_(std::move(steps)) {
    modals_.onBox = [](const BoxSeen& b) {
      std::printf("box: [%s] %s\n", sjis::ToUtf8(b.caption).c_str(), sjis::ToUtf8(b.text).c_str());
      std::fflush(stdout);
    };
  }

  // Runs the steps before "start" (preparing the clinic folder).
  bool Prepare() {
    while (next_ < steps_.size() && steps_[next_].verb != "start") {
      if (!Setup(steps_[next_])) return false;
      ++next_;
    }
    if (next_ == steps_.size()) {
      std::fprintf(stderr, "mok-script: the script never starts the program\n");
      return false;
    }
    ++next_;  // "start"
    QueueModalSteps();
    return true;
  }

  // Called by the event loop between steps.
  void Continue(TApplication& app) {
    CheckModalStepsUsed();
    while (next_ < steps_.size()) {
      const Step& s = steps_[next_++];
      TFrameWindow* frame = app.GetMainWindow();
      bool running = frame && !frame->IsClosed();
      if (s.verb == "expect-end") {
        if (running) Fail(s, "the program is still running");
        continue;
      }
      if (!running) {
        Fail(s, "the program has ended");
        continue;
      }
      QueueModalSteps();
      Act(s, *frame);
      if (s.verb == "wait") {
        double seconds = std::atof(s.args[0].c_str());
        PostDelayedTask(static_cast<int>(seconds * 1000), [this, &app] { Continue(app); });
      } else {
        PostSettledTask([this, &app] { Continue(app); });
      }
      return;
    }
    // The script is done: end the program in an orderly way.
    if (TFrameWindow* frame = app.GetMainWindow(); frame && !frame->IsClosed()) frame->CloseWindow(0);
  }

  // After the program ended: the steps left may only check the end.
  void Finish() {
    CheckModalStepsUsed();
    for (const std::string& f : modals_.Failures()) g_failures.push_back(f);
    while (next_ < steps_.size()) {
      const Step& s = steps_[next_++];
      if (s.verb == "expect-end") continue;
      if (IsFileCheck(s)) {
        CheckFile(s);
        continue;
      }
      Fail(s, "the program has ended");
    }
  }

private:
  bool Setup(const Step& s) {
    if (s.verb == "write" || s.verb == "append") {
      std::string text = s.args.size() > 1 ? Sjis(s.args[1]) : std::string();
      bool ok = s.verb == "write" ? files::ReplaceFile(s.args[0], text) : files::AppendToFile(s.args[0], text);
      if (!ok) Fail(s, "cannot write " + s.args[0]);
    } else if (s.verb == "delete") {
      if (!files::DeleteFile(s.args[0])) Fail(s, "cannot delete " + s.args[0]);
    } else if (s.verb == "replace") {
      ReplaceInFile(s);
    } else if (s.verb == "ini") {
      SetIniKey(s);
    } else if (s.verb == "clock") {
      PinClock(s);
    } else if (s.verb == "copy") {
      CopyInClinic(s);
    } else if (s.verb == "pty") {
      OpenPseudoTerminal(s);
    } else if (IsFileCheck(s)) {
      CheckFile(s);
    } else {
      std::fprintf(stderr, "mok-script: line %d: \"%s\" comes after \"start\"\n", s.line, s.verb.c_str());
      return false;
    }
    return true;
  }

  // The far end of the serial line: mok.ini's port becomes its slave.
  void OpenPseudoTerminal(const Step& s) {
    pty_ = std::make_unique<PseudoTerminal>();
    if (!pty_->IsOpen()) {
      Fail(s, "no pseudo-terminal could be opened");
      return;
    }
    Step port = s;
    port.args = {"port", sjis::ToUtf8(pty_->SlavePath())};
    SetIniKey(port);
  }

  void SerialStep(const Step& s) {
    if (!pty_) {
      Fail(s, "no \"pty\" before \"start\"");
      return;
    }
    if (s.verb == "serial-expect") {
      std::string want = Sjis(s.args[0]);
      std::string got;
      if (!pty_->ReadExactly(want.size(), got, kPatience) || got != want)
        Fail(s, "the line answered " + Hex(got));
      return;
    }
    std::string bytes;
    if (s.verb == "serial-frame-file") {
      if (!files::ReadFile(s.args[0], bytes)) {
        Fail(s, "no file " + s.args[0]);
        return;
      }
    } else {
      bytes = Sjis(s.args[0]);
    }
    if (s.verb != "serial-send") bytes += kFrameEnd + TwoByteNumber(static_cast<long>(bytes.size()));
    if (!pty_->Write(bytes)) Fail(s, "cannot write to the line");
  }

  static std::string Hex(const std::string& bytes) {
    std::string out;
    char b[8];
    for (unsigned char c : bytes) {
      std::snprintf(b, sizeof b, "\\x%02X", c);
      out += b;
    }
    return out.empty() ? "nothing" : out;
  }

  // Waits until the list of received files holds a row (the link lists a
  // transmission after it has answered it, so the answer alone does not
  // say that the row is there).
  void WaitReceived(const Step& s) {
    std::string want = Sjis(s.args[0]);
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
      unsigned long seen = ReceivedAddedCount();
      for (const std::string& e : ReceivedEntries())
        if (e == want) return;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !WaitForReceivedAdded(seen, left)) {
        Fail(s, "the list of received files never showed it");
        return;
      }
    }
  }

  // "clock 2024-06-10 09:30": the program's clock stands still there;
  // "clock 2024-06-10 09:30 runs": it starts there and runs on.
  void PinClock(const Step& s) {
    LocalTime t;
    char rest[16] = {};
    int read = std::sscanf(s.args[1].c_str(), "%d:%d %15s", &t.hour, &t.minute, rest);
    bool runs = read == 3 && std::string(rest) == "runs";
    if (std::sscanf(s.args[0].c_str(), "%d-%d-%d", &t.year, &t.month, &t.day) != 3 || read < 2 ||
        (read == 3 && !runs) || (runs && !clock_source::StartAt(t))) {
      Fail(s, "not a date and time: " + s.args[0] + " " + s.args[1]);
      return;
    }
    if (!runs) clock_source::Pin(&t);
  }

  // The main client drawn as the screen would show it now; its first paint
  // is the one that starts its timer.
  static std::vector<DrawnItem> PaintMainClient() {
    TRecordingDC dc;
    if (MainClient) MainClient->Paint(dc, true, TRect());
    return dc.Texts();
  }

  // Copies a file of the clinic folder, making the folders the copy needs
  // (a mirror work folder beside the own one).
  void CopyInClinic(const Step& s) {
    std::string bytes;
    if (!files::ReadFile(s.args[0], bytes)) {
      Fail(s, "no file " + s.args[0]);
      return;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(files::LinuxPath(s.args[1])).parent_path(), error);
    if (!files::ReplaceFile(s.args[1], bytes)) Fail(s, "cannot write " + s.args[1]);
  }

  // Replaces the first occurrence of a word in a file.
  void ReplaceInFile(const Step& s) {
    std::string text;
    std::string from = Sjis(s.args[1]);
    size_t at = files::ReadFile(s.args[0], text) ? text.find(from) : std::string::npos;
    if (at == std::string::npos) {
      Fail(s, s.args[0] + " does not hold " + s.args[1]);
      return;
    }
    text.replace(at, from.size(), Sjis(s.args[2]));
    if (!files::ReplaceFile(s.args[0], text)) Fail(s, "cannot write " + s.args[0]);
  }

  // Replaces the value of a key line of mok.ini (before the "*"), keeping
  // the line's place; "-" as the value removes the line.
  // "$CLINIC" in a value stands for the clinic folder, so that a script can
  // name folders beside it (a mirror work folder) in the settings.
  static std::string WithClinic(std::string value) {
    for (size_t at; (at = value.find("$CLINIC")) != std::string::npos;) value.replace(at, 7, g_clinic);
    return value;
  }

  void SetIniKey(const Step& s) {
    std::string text;
    if (!files::ReadFile("mok.ini", text)) {
      Fail(s, "no mok.ini");
      return;
    }
    std::string key = s.args[0] + "=";
    size_t star = text.find('*');
    size_t pos = 0;
    while (pos < text.size() && pos < star) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      if (text.compare(pos, key.size(), key) == 0) {
        size_t lineEnd = end == text.size() ? end : end + 1;
        std::string replacement = s.args[1] == "-" ? std::string() : key + Sjis(WithClinic(s.args[1])) + "\r\n";
        text.replace(pos, lineEnd - pos, replacement);
        if (!files::ReplaceFile("mok.ini", text)) Fail(s, "cannot write mok.ini");
        return;
      }
      pos = end + 1;
    }
    Fail(s, "mok.ini has no key line " + s.args[0]);
  }

  void CheckFile(const Step& s) {
    std::string text;
    bool exists = files::ReadFile(s.args[0], text);
    if (s.verb == "expect-no-file") {
      if (exists) Fail(s, s.args[0] + " exists");
      return;
    }
    if (!exists) {
      Fail(s, "no file " + s.args[0]);
    } else if (s.verb == "expect-same") {
      std::string reference;
      std::filesystem::path referencePath = g_scriptFolder / s.args[1];
      std::ifstream in(referencePath, std::ios::binary);
      if (!in) {
        Fail(s, "no reference file " + referencePath.string());
        return;
      }
      reference.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      std::string difference = FirstDifference(text, reference);
      if (!difference.empty()) Fail(s, s.args[0] + " differs from " + s.args[1] + ": " + difference);
    } else if (s.verb == "expect-pdf-text") {
      // The page's words as pdftotext reads them (UTF-8, like the script).
      const std::filesystem::path words =
          std::filesystem::temp_directory_path() / ("mok-script-" + std::to_string(getpid()) + ".txt");
      int exitCode = -1;
      const int started =
          process::Start("pdftotext", {"-layout", s.args[0], words.string()}, "", process::Wait::Yes, &exitCode);
      std::ifstream in(words, std::ios::binary);
      const std::string shown((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::error_code ignored;
      std::filesystem::remove(words, ignored);
      // Where a page puts its words depends on the font: every run of
      // blanks counts as one.
      auto squeezed = [](const std::string& text) {
        std::string out;
        for (char c : text) {
          const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
          if (!blank) out += c;
          else if (!out.empty() && out.back() != ' ') out += ' ';
        }
        return out;
      };
      if (started != 0 || exitCode != 0) Fail(s, "pdftotext cannot read " + s.args[0]);
      else if (squeezed(shown).find(squeezed(s.args[1])) == std::string::npos)
        Fail(s, s.args[0] + " does not show \"" + s.args[1] + "\"");
    } else if (s.verb == "expect-line") {
      std::string line = Sjis(s.args[1]) + "\r\n";
      size_t at = text.find(line);
      while (at != std::string::npos && at != 0 && text[at - 1] != '\n') at = text.find(line, at + 1);
      if (at == std::string::npos) Fail(s, s.args[0] + " has no line \"" + s.args[1] + "\"");
    } else if (s.args.size() > 1 && text != Sjis(s.args[1])) Fail(s, s.args[0] + " holds \"" + sjis::ToUtf8(text) + "\"");
  }

  // The boxes and dialogs that the next step is expected to bring up.
  void QueueModalSteps() {
    while (next_ < steps_.size() && IsModalStep(steps_[next_])) {
      const Step& s = steps_[next_++];
      if (IsQueuedInBlock(s)) {
        QueueBox(modals_, s);
      } else {
        const Step* step = &s;
        if (s.verb == "frame") {
          // Everything a frame's actions bring up is scripted after its end.
          modals_.OnFrame(Sjis(s.args[0]), [step](TFrameWindow& f) { RunFrameActions(*step, f); });
          continue;
        }
        modals_.OnDialog(std::atoi(s.args[0].c_str()), [step](TDialog& d) { return RunDialogActions(*step, d); });
        for (const Step& a : s.dialogActions)
          if (IsQueuedInBlock(a)) QueueBox(modals_, a);
      }
    }
  }

  void CheckModalStepsUsed() {
    if (modals_.PendingSteps() != 0) {
      g_failures.push_back(std::to_string(modals_.PendingSteps()) + " expected box(es) or dialog(s) never came");
      // Start afresh so one miss is reported once.
      modals_.ClearSteps();
    }
  }

  // The window the steps act on: the one "window" named last, or the main
  // window.
  TWindow* Target(const Step& s, TFrameWindow& main) {
    if (window_.empty()) return &main;
    TWindow* w = FindFrameByCaption(main, window_);
    if (!w) Fail(s, "there is no window \"" + sjis::ToUtf8(window_) + "\"");
    return w;
  }

  void Act(const Step& s, TFrameWindow& main) {
    if (s.verb == "window") {
      window_ = Sjis(s.args[0]);
      if (window_ == main.GetCaption()) window_.clear();
      Target(s, main);
      return;
    }
    if (s.verb == "expect-window" || s.verb == "expect-no-window") {
      bool open = FindFrameByCaption(main, Sjis(s.args[0])) != nullptr;
      if (open != (s.verb == "expect-window")) Fail(s, open ? "the window is open" : "there is no such window");
      return;
    }
    if (s.verb == "wait") return;  // the caller lets the time pass
    TWindow* target = Target(s, main);
    if (!target) return;
    TWindow& frame = *target;
    DialogDriver driver(frame);
    if (s.verb == "command") {
      CommandStep(s, frame);
    } else if (s.verb == "keys") {
      TypeInto(frame, Sjis(s.args[0]));
    } else if (s.verb == "key") {
      unsigned mods = 0;
      unsigned vk = VirtualKey(s.args[0], mods);
      if (!vk) Fail(s, "unknown key " + s.args[0]);
      else SendKeyTo(frame, vk, mods);
    } else if (s.verb == "standing-order") {
      StandingOrderStep(s);
    } else if (ControlAction(s, driver)) {
      // done
    } else if (s.verb == "screenshot") {
      if (!SaveWindowPicture(frame, s.args[0])) Fail(s, "cannot save a picture as " + s.args[0]);
    } else if (s.verb == "expect-status") {
      auto* decorated = dynamic_cast<TDecoratedFrame*>(&frame);
      TMessageBar* bar = decorated ? decorated->GetMessageBar() : nullptr;
      std::string want = Sjis(s.args[0]);
      if (!bar || std::string(bar->GetText()).find(want) == std::string::npos)
        Fail(s, "status line is \"" + (bar ? sjis::ToUtf8(bar->GetText()) : std::string("(none)")) + "\"");
    } else if (s.verb == "expect-button") {
      bool want = s.args[1] == "yes";
      if (HasToolButton(frame, std::atoi(s.args[0].c_str())) != want)
        Fail(s, std::string("the tool bars have ") + (want ? "no" : "a") + " button " + s.args[0]);
    } else if (s.verb == "expect-running") {
      // Reaching here means it runs.
    } else if (s.verb == "clock") {
      PinClock(s);
    } else if (s.verb.rfind("serial-", 0) == 0) {
      SerialStep(s);
    } else if (s.verb == "wait-received") {
      WaitReceived(s);
    } else if (s.verb == "timer") {
      if (MainClient && !MainClient->FirstPaintDone()) PaintMainClient();
      if (!MainClient || !MainClient->FireTimer(kReminderTimer)) Fail(s, "the main window's timer is not running");
    } else if (s.verb == "expect-received") {
      std::string want = Sjis(s.args[0]);
      std::string shown;
      bool found = false;
      for (const DrawnItem& item : PaintMainClient()) {
        if (item.x != kReceivedListX) continue;
        found = found || item.text == want;
        shown += " \"" + sjis::ToUtf8(item.text) + "\"";
      }
      if (!found) Fail(s, "the main window lists" + (shown.empty() ? std::string(" nothing") : shown));
    } else if (IsFileCheck(s)) {
      CheckFile(s);
    } else if (s.verb == "close") {
      frame.SendMessage(WM_CLOSE);
    } else {
      Fail(s, "cannot be done while the program runs");
    }
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  ModalDriver modals_;
  std::unique_ptr<PseudoTerminal> pty_;
  std::string window_;  // Shift-JIS caption; empty: the main window
};

// The steps of a "frame" block, worked on the window run modally: its
// commands, keys and controls, as on any window while the program runs.
void RunFrameActions(const Step& step, TFrameWindow& frame) {
  DialogDriver d(frame);
  for (const Step& a : step.dialogActions) {
    if (ControlAction(a, d)) continue;
    if (a.verb == "command") {
      CommandStep(a, frame);
    } else if (a.verb == "keys") {
      TypeInto(frame, Sjis(a.args[0]));
    } else if (a.verb == "screenshot") {
      if (!SaveWindowPicture(frame, a.args[0])) Fail(a, "cannot save a picture as " + a.args[0]);
    } else if (a.verb == "close") {
      frame.SendMessage(WM_CLOSE);
    } else {
      Fail(a, "not an action on a window");
    }
  }
}

void PrintWrite(const std::string& linuxPath) {
  std::string shown = linuxPath;
  if (shown.rfind(g_clinic + "/", 0) == 0) shown = shown.substr(g_clinic.size() + 1);
  // The observer names the file as it is on disk, not in the program's form.
  std::error_code error;
  auto size = std::filesystem::file_size(linuxPath, error);
  std::printf("file: %s %lld\n", shown.c_str(), error ? -1LL : static_cast<long long>(size));
  std::fflush(stdout);
}

class ScriptedApp : public MokApp {
public:
  ScriptedApp(const char* name, ScriptRunner& runner) : MokApp(name), runner_(runner) {}
  void InitMainWindow() override {
    MokApp::InitMainWindow();
    PostIdleTask([this] { runner_.Continue(*this); });
  }

private:
  ScriptRunner& runner_;
};

ScriptRunner* g_runner = nullptr;

int Report() {
  for (const std::string& f : g_failures) std::printf("FAILED: %s\n", f.c_str());
  std::printf("%s\n", g_failures.empty() ? "script passed" : "script failed");
  std::fflush(stdout);
  return g_failures.empty() ? 0 : 1;
}

// The program ended at once from deep inside (a start-up failure): finish
// the script here, as the process ends without returning from Run().
void ProgramEndedNow(int exitCode) {
  files::SetWriteObserver(nullptr);
  std::printf("end: exit code %d\n", exitCode);
  g_runner->Finish();
  std::_Exit(Report());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mok-script SCRIPT   (run in the clinic folder)\n");
    return 2;
  }
  std::vector<Step> steps;
  if (!Parse(argv[1], steps)) return 2;
  g_clinic = sjis::ToUtf8(files::CurrentFolder());
  g_scriptFolder = std::filesystem::absolute(argv[1]).parent_path();
  if (!RegisterSubsystemCommands()) return 2;

  ScriptRunner runner(std::move(steps));
  if (!runner.Prepare()) return 2;
  g_runner = &runner;
  SetEndProgramHook(ProgramEndedNow);
  // The main client's timer fires at the script's "timer" steps only.
  SetTimersManual(true);
  files::SetWriteObserver(PrintWrite);
  // A scripted run never prints on paper: its jobs become PDF files in the
  // clinic folder, reported as written files.
  TPrinter::SetPdfFolder(g_clinic);
  int code = 0;
  {
    SetApplicationBoxCaption(kApplicationName);
    ScriptedApp app(kApplicationName, runner);
    code = app.Run();
    std::printf("end: exit code %d\n", code);
  }
  files::SetWriteObserver(nullptr);
  runner.Finish();
  return Report();
}
