// What the core uses of the claim, health-centre, chart-printing, tally and
// miscellany side. The windows' own working is that side's: these classes
// give the main frame what it relies on (a client built with its title, a
// frame built around it, then created and shown), nothing more.
#pragma once

#include "core/settings.h"
#include "platform/frame_window.h"

#include <cstdint>

// The claim window: client "RP", frame "プリント" with flag 1.
class RpWindowCl : public TWindow {
public:
  explicit RpWindowCl(const char* title);
};
class RpWindow : public TDecoratedFrame {
public:
  RpWindow(TWindow* parent, const char* caption, TWindow* client, int flag);
};

// The school health-centre form window: client "KENKO", frame "健康センター".
class KenkoWindowCl : public TWindow {
public:
  explicit KenkoWindowCl(const char* title);
};
class KenkoWindow : public TDecoratedFrame {
public:
  KenkoWindow(TWindow* parent, const char* caption, TWindow* client);
};

// The miscellany window: client title empty, frame "いろいろ".
class MiscelWindowCl : public TWindow {
public:
  explicit MiscelWindowCl(const char* title);
};
class MiscelWindow : public TDecoratedFrame {
public:
  MiscelWindow(TWindow* parent, const char* caption, TWindow* client);
};

// The chart-printing window: client title empty, frame "カルテのプリント".
class ChprWindowCl : public TWindow {
public:
  explicit ChprWindowCl(const char* title);
};
class ChprWindow : public TDecoratedFrame {
public:
  ChprWindow(TWindow* parent, const char* caption, TWindow* client);
};

// The tally window: the client gets the main frame as owner, the title "SK"
// and the own work folder; the frame the caption "集計".
class SkWindowCl : public TWindow {
public:
  SkWindowCl(TWindow* owner, const char* title, const char* workFolder);
  TWindow* Owner() const { return owner_; }
  const char* WorkFolder() const { return workFolder_; }

private:
  TWindow* owner_;
  char workFolder_[kFolderPathSize];
};
class SkWindow : public TDecoratedFrame {
public:
  SkWindow(TWindow* parent, const char* caption, TWindow* client);
};

// One receipt of the claim run, as the receipt kind code reads it.
struct ReceiptRow {
  char categoryDigit;          // "1" to "7"
  int32_t insurerNumber;
  char firstPayerNumber[9];    // eight digits, empty when none
  char secondPayerNumber[9];   // empty when none
};

// The claim window's closing of a chart (a click on its receipt page in
// closing mode): the closing message "xsime" + place + CR LF + 0x1A goes to
// the mirrors through SendClosingMark, then one "*" is appended to the own
// work folder's chart. 0 when the own chart was marked; -1 (after "%s
// ファイルはありません。") when it does not exist or cannot be appended to.
int MarkChartClosed(TWindow* owner, const char* place);
