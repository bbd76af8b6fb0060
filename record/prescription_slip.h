// The prescription slip of the open visit: its body lines (the visit's oral,
// as-needed and external groups), the texts of its header fields, the day's
// prescription text file "SyohoMMDD.txt" that the claim media copy, and the
// slip window that shows, prints and writes it.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"
#include "core/pp_wdw.h"

#include <functional>
#include <string>
#include <vector>

class DwWindowCl;

// The print mode's bits.
enum : int { kSlipBlankDate = 1, kSlipFullWidth = 2 };

constexpr int kSlipBodyLines = 60;
constexpr int kSlipLineBytes = 57;
constexpr int kSlipUsageBytes = 30;

// The body, in the two forms: what the slip prints (indented, an empty line
// after each group) and what the text file gets.
struct SlipBody {
  std::vector<std::string> printed;
  std::vector<std::string> file;
  bool narcotic = false;
  bool cut = false;  // lines were left out for want of room
};

// Asks the usage of a group that has none stored: its printed lines (each
// ended by "\n") and their count. An empty answer stores nothing.
using UsageQuestion = std::function<std::string(const std::string& lines, int count)>;

// Builds the body from the open visit of the record text's first length
// bytes, up to its end or the slip fee item. A usage answered for a group
// whose summary line ends with its points is stored there ("b" and the
// text), so the next slip finds it. lastKind receives the kind of the last
// group (0 when none).
SlipBody BuildSlipBody(ChartBuffers& chart, int length, bool fullWidth, const UsageQuestion& ask, int* lastKind);

// The header field texts the slip and its text file share.
struct SlipTexts {
  std::string birth;    // H 9
  std::string insurer;  // H 11
  std::string symbol;   // H 12
  std::string burden;   // H 14
  std::string insured;  // r 2
  std::string date;     // d
  std::string ageMark;  // b
};
SlipTexts MakeSlipTexts(const ChartBuffers& chart, int length, int lateElderly, bool blankDate,
                        const TodayInfo& today);

// One prescription of the day's text file, "$" to "&", lines ended by CR LF.
std::string PrescriptionFileText(const ChartBuffers& chart, const SlipTexts& texts, const SlipBody& body);
// "SyohoMMDD.txt" of today.
std::string PrescriptionFileName(const TodayInfo& today);
// Appends the prescription to the day's file of the own work folder (a
// final 0x1A an older program left is removed first). False when it could
// not be written; the slip goes on without it.
bool AppendPrescriptionFile(const std::string& text, const TodayInfo& today);

// The slip window: a page window on "rp.tmp" (or "rpseiho.tmp" for public
// assistance alone) whose items are built once, after it is first shown;
// printing is offered once the built page is on the screen.
class RpprWindow : public PpWdw {
  DECLARE_RESPONSE_TABLE(RpprWindow);

public:
  RpprWindow(DwWindowCl* client, const char* title, int mode);
  ~RpprWindow() override;

  void Paint(TDC& dc, bool erase, const TRect& rect) override;
  void SetupWindow() override;
  void DrawPage(TDC& dc) override;

  // Lays out the body, places the fields and writes the day's file; runs
  // once. Printing is offered after the page has been painted (Paint).
  void BuildPrescription();

  DwWindowCl* Client;
  bool BlankDate = false;
  bool FullWidth = false;
  bool ShowPrintDialog = false;
  bool BuildPending = false;
  bool AskPending = false;  // built, not yet painted: printing not yet offered
  SlipBody Body;
  SlipTexts Texts;

private:
  LRESULT EvBuild(WPARAM, LPARAM);
  LRESULT EvAsk(WPARAM, LPARAM);
  void PlaceFields();
  void PrintSlip();
  void CloseSlip();
  bool buildPainting_ = false;  // the build's own paint, after which it asks itself
};

// The command "処方箋B" of the daily-record window.
void IssuePrescriptionSlip(DwWindowCl& window);
// Shows the slip of the print mode in its own frame and returns at once;
// the slip window, for the caller to drive.
RpprWindow* ShowPrescriptionPrint(DwWindowCl& window, int mode);
