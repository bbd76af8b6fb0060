/*
 * Shows one patient's year in a frame whose client switches between a text list, a table of
 * laboratory results and a bar graph. HistWindowCl reads the year in its constructor, and
 * HistWindow builds its caption and buttons from it, so the client has to exist first. The list is
 * painted afresh from HistoryYear; table and graph are drawn once into picture_, which Paint only
 * copies. SetupWindow writes xdata.csv, and DrawGraphs reads the table back from that file. A
 * click on the table chooses a column, the next draws its graph, and another returns to the table.
 */
#include "admin/history_window.h"

#include "admin/registration_dialog.h"
#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/mod_button_gadget.h"
#include "core/one_line_question.h"
#include "core/pick_list_dialogs.h"
#include "core/program_start.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/control_bar.h"
#include "platform/dc.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/scroller.h"
#include "platform/sjis.h"
#include "resources/history_window_ids.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace history_window;

namespace {

constexpr char kFace[] = "ＭＳ ゴシック";
constexpr int kButtonGlyph = 226;
constexpr int kMinPictureHeight = 575;
constexpr int kListRows = 183;
// A pick-list record holds at most 61 bytes of text and its closing zero.
constexpr int kListWidth = 62;

// Graph geometry, in the picture's pixels.
constexpr int kBaseY = 400;
// Pixel height of the largest value on the scale, whose bar then reaches up to y = 400 - 320 = 80.
constexpr int kBarScale = 320;
constexpr int kBaseLineEnd = 2100;
constexpr int kGraphWidth = 2200;

struct KindButton {
  char kind;
  int command;
  const char* caption;
};
const KindButton kKindButtons[] = {
    {'p', CM_KIND_P, "内服p"}, {'s', CM_KIND_S, "屯服s"}, {'c', CM_KIND_C, "外用c"},
    {'m', CM_KIND_M, "筋注m"}, {'v', CM_KIND_V, "静注v"}, {'q', CM_KIND_Q, "その他\n注射q"},
    {'t', CM_KIND_T, "処置t"}, {'i', CM_KIND_I, "検査i"}, {'x', CM_KIND_X, "画像x"},
    {'e', CM_KIND_E, "その他e"},
};

TModButtonGadget* Button(int command, const char* caption) {
  return new TModButtonGadget(kButtonGlyph, command, TButtonGadget::Command, true, TButtonGadget::Up, false, caption);
}

// A white picture of width x height selected into dc, which then writes in
// the window's face without painting behind its texts; null (after a box)
// when there is no memory for it.
std::unique_ptr<TBitmap> StartPicture(TWindow* owner, TMemoryDC& dc, int width, int height) {
  auto picture = std::make_unique<TBitmap>(width, height);
  if (!picture->IsValid()) {
    MessageBox(owner, "Can't alloc hbitmap memories", "履歴", MB_OK);
    return nullptr;
  }
  // The bitmap stays selected into dc on return, so a caller has to release it before keeping it
  // in picture_.
  dc.SelectObject(*picture);
  dc.FillRect(TRect{0, 0, width, height}, TBrush{RGB(255, 255, 255), HS_SOLID});
  dc.SelectFont(kFace, 0);
  dc.SetBkMode(TRANSPARENT);
  return picture;
}

// strnlen bounds a setting that fills its whole field without a closing zero. Callers append file
// names directly, so the folder has to end with its separator.
std::string WorkFolder() { return std::string(Settings.wpath[0], strnlen(Settings.wpath[0], kFolderPathSize)); }

// A bar with its top and right side shaded: a magenta box with a black
// outline, the top and right edges repeated 10 right and 8 up.
void DrawBar(TDC& dc, int left, int top, int right, int bottom) {
  TDCSaver saver(dc);
  dc.SelectObject(TPen{RGB(0, 0, 0), 1, PS_SOLID});
  dc.SelectObject(TBrush{RGB(255, 0, 255), HS_SOLID});
  dc.Rectangle(left, top, right, bottom);
  dc.MoveTo(left, top);
  dc.LineTo(left + 10, top - 8);
  dc.LineTo(right + 10, top - 8);
  dc.LineTo(right, top);
  dc.MoveTo(right + 10, top - 8);
  dc.LineTo(right + 10, bottom - 8);
  dc.LineTo(right, bottom);
}

}  // namespace

HistWindowCl::HistWindowCl(const char* typed) : TWindow(nullptr, "HIST") {
  Scroller = new TScroller(this, 10, 10, 200, 100);
  // No window exists yet to own a message box, so the owner is null. A null name is read as an
  // empty one, which Read refuses.
  read_ = year_.Read(nullptr, typed ? typed : "");
}

HistWindowCl::~HistWindowCl() = default;

void HistWindowCl::SetupWindow() {
  TWindow::SetupWindow();
  // Rewritten whenever a patient with results opens, for the outside graph
  // program as well as for the table here.
  if (!year_.ResultLines().empty()) (void)year_.WriteExamCsv();
}

// Measured once on a small throwaway bitmap and then kept. The fallback of 16 keeps the result
// above zero, since the scroll units and the table's geometry are derived from it.
int HistWindowCl::LineHeight() {
  if (lineHeight_ > 0) return lineHeight_;
  TBitmap probe(8, 8);
  TMemoryDC dc;
  dc.SelectObject(probe);
  dc.SelectFont(kFace, 0);
  TTextMetric tm;
  dc.GetTextMetrics(tm);
  dc.ReleaseBitmap();
  lineHeight_ = tm.tmHeight + tm.tmExternalLeading;
  if (lineHeight_ <= 0) lineHeight_ = 16;
  return lineHeight_;
}

void HistWindowCl::Paint(TDC& dc, bool, const TRect&) {
  if (view_ != View::kList && picture_) {
    dc.BitBlt(0, 0, picture_->Width(), picture_->Height(), *picture_);
    return;
  }
  TDCSaver saver(dc);
  dc.SelectFont(kFace, 0);
  dc.SetBkMode(TRANSPARENT);
  const int lh = LineHeight();
  int y = 0;
  for (const std::string& d : year_.Diseases()) {
    dc.TextOut(0, y, d.c_str());
    y += lh;
  }
  y += 2 * lh;
  const auto& rows = year_.MonthRows();
  // ReadMonth starts a continuation row with eight blanks, while a month's first row has its
  // number in the first two bytes. The compare below relies on that to put a gap only between
  // months.
  for (size_t i = 0; i < rows.size(); ++i) {
    dc.TextOut(0, y, rows[i].c_str());
    y += lh;
    // A month's last row: the next one is no continuation.
    if (i + 1 == rows.size() || rows[i + 1].compare(0, 8, "        ") != 0) y += lh;
  }
}

void HistWindowCl::ListKind(char kind) {
  std::vector<std::string> rows = year_.KindList(kind);
  if (rows.size() > static_cast<size_t>(kListRows)) rows.resize(kListRows);
  // One record more than there are rows, all zeroed, so that each text ends in a zero and an empty
  // record follows the last.
  std::vector<char> records((rows.size() + 1) * kListWidth, '\0');
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t cut = sjis::SafeCutLength(rows[i], kListWidth - 1);
    std::memcpy(&records[i * kListWidth], rows[i].data(), cut);
  }
  static const int kTabs[] = {6, 0};
  int picked = 0;
  FnDisplayDialog dialog(this, kKindListDialog, records.data(), kTabs, &picked, kListWidth, kKindListHelp,
                         listStep_++);
  (void)dialog.Execute();
}

void HistWindowCl::Graph() {
  if (year_.ResultLines().empty()) {
    MessageBox(this, "検査データはありません。", "履歴", MB_OK);
    return;
  }
  char program[256] = "";
  if (GetExtraSetting("db", program, sizeof program) && program[0] != '\0') {
    std::vector<std::string> words = SplitWords(program);
    if (!words.empty()) {
      // A setting of "plot -a" starts plot with "-a" and, as the last argument, the path of
      // xdata.csv. The command ends here even when the start fails; the table drawn here is only
      // for a setting that names no program.
      std::vector<std::string> args(words.begin() + 1, words.end());
      args.push_back(files::LinuxPath(WorkFolder() + "xdata.csv"));
      (void)StartProgramOrTell(this, words.front(), args);
      return;
    }
  }
  (void)DrawGraphs();
}

bool HistWindowCl::DrawGraphs() {
  std::string text;
  // The table comes from the file and not from year_, so SetupWindow must have written it before.
  if (!files::ReadFile(WorkFolder() + "xdata.csv", text)) {
    MessageBox(this, "xdata.csv file not found", "履歴", MB_OK);
    return false;
  }
  table_ = ReadExamTable(text);
  chosen_ = -1;
  DrawTable();
  if (!picture_) return false;
  view_ = View::kTable;
  if (Scroller) {
    Scroller->XUnit = LineHeight() * 3 / 5;
    Scroller->YUnit = LineHeight();
  }
  Invalidate();
  return true;
}

void HistWindowCl::DrawTable() {
  const int lh = LineHeight();
  const int charWidth = lh * 3 / 5;
  edges_.assign(1, 0);
  const std::vector<std::string> names = table_.rows.empty() ? std::vector<std::string>() : table_.rows[0];
  size_t columns = 0;
  // Rows can differ in length. Taking the longest gives each cell in the drawing loop an edge on
  // both sides, and edges_ one entry more than there are columns.
  for (const auto& row : table_.rows) columns = std::max(columns, row.size());
  for (size_t c = 0; c < columns; ++c) {
    int width = 12;
    if (c > 0) {
      const size_t length = c < names.size() ? names[c].size() : 0;
      // With a line height of 16 a character is 9 pixels: the dates take 12 characters, 108
      // pixels; a name of up to four bytes takes 7, 63 pixels, and one of eight bytes takes 10, 90
      // pixels.
      width = length > 4 ? static_cast<int>(length) + 2 : 7;
    }
    edges_.push_back(edges_.back() + width * charWidth);
  }
  const int width = std::max(edges_.back(), charWidth * 40);
  const int height = std::max(static_cast<int>(table_.rows.size() + 1) * lh, kMinPictureHeight);
  TMemoryDC dc;
  std::unique_ptr<TBitmap> picture = StartPicture(this, dc, width, height);
  if (!picture) return;
  dc.TextOut(0, 0, table_.title.c_str());
  const int shown = view_ == View::kList ? -1 : chosen_;
  for (size_t r = 0; r < table_.rows.size(); ++r) {
    const int y = static_cast<int>(r + 1) * lh;
    for (size_t c = 0; c < table_.rows[r].size(); ++c) {
      const std::string& cell = table_.rows[r][c];
      const bool chosen = static_cast<int>(c) == shown;
      if (chosen) {
        dc.FillRect(TRect{edges_[c], y, edges_[c + 1], y + lh}, TBrush{RGB(0, 0, 0), HS_SOLID});
        dc.SetTextColor(RGB(255, 255, 255));
      }
      dc.TextOut(edges_[c], y, cell.empty() ? " " : cell.c_str());
      if (chosen) dc.SetTextColor(RGB(0, 0, 0));
    }
  }
  // A bitmap can be selected into only one dc at a time, so it is released before Paint copies
  // from it.
  dc.ReleaseBitmap();
  picture_ = std::move(picture);
}

void HistWindowCl::EvLButtonDown(unsigned, const TPoint& point) {
  if (view_ == View::kList || !picture_) return;
  if (view_ == View::kGraph) {
    chosen_ = -1;
    view_ = View::kTable;
    DrawTable();
    Invalidate();
    return;
  }
  // The second click draws the graph of the chosen column wherever in the window it falls.
  if (view_ == View::kColumnChosen) {
    DrawItemGraph(chosen_);
    return;
  }
  // Window x plus the scrolled distance gives picture x: a click at 30 with 20 steps of 9 scrolled
  // is at 210, and with edges 0, 108, 171 and 234 that is column 2. A click right of the last edge
  // changes nothing.
  const long x = point.x + (Scroller ? Scroller->XPos * Scroller->XUnit : 0);
  for (size_t c = 0; c + 1 < edges_.size(); ++c) {
    if (x < edges_[c] || x >= edges_[c + 1]) continue;
    chosen_ = static_cast<int>(c);
    // The dates are shown chosen but are no item to draw.
    view_ = c == 0 ? View::kTable : View::kColumnChosen;
    const View keep = view_;
    view_ = View::kColumnChosen;
    DrawTable();
    view_ = keep;
    Invalidate();
    return;
  }
}

void HistWindowCl::DrawItemGraph(int column) {
  if (column <= 0 || table_.rows.empty() || static_cast<size_t>(column) >= table_.rows[0].size()) return;
  const std::string item = table_.rows[0][column];
  std::vector<std::pair<std::string, std::string>> points;  // date, value
  for (size_t r = 1; r < table_.rows.size(); ++r) {
    const auto& row = table_.rows[r];
    // A date without a value for the item is left out of the graph.
    if (static_cast<size_t>(column) >= row.size() || row[column].empty() || row.empty()) continue;
    points.emplace_back(row[0], row[column]);
  }
  const ChartHeader header(year_.Chart());
  // A sex field without 男 counts as female, an empty one too; ReadReferenceRange then prefers the
  // second line of an item.
  const bool female = header.Sex().find("男") == std::string_view::npos;
  std::string nval;
  (void)files::ReadFile(WorkFolder() + "nval", nval);
  const ReferenceRange range = ReadReferenceRange(nval, item, female);

  const int lh = LineHeight();
  TMemoryDC dc;
  std::unique_ptr<TBitmap> picture = StartPicture(this, dc, kGraphWidth, kMinPictureHeight);
  if (!picture) return;
  char text[160];
  std::snprintf(text, sizeof text, "    %s 様　%s データ", std::string(header.PatientName()).c_str(), item.c_str());
  dc.TextOut(0, 0, text);
  std::snprintf(text, sizeof text, "基準値 最高 %.1lf 最低 %.1lf", range.upper, range.lower);
  dc.TextOut(450, 0, text);
  // An upper limit of 0 is taken as no range found. The test also keeps a zero scale away from the
  // division in yOf.
  if (range.upper == 0) {
    std::snprintf(text, sizeof text, "%s  基準値が見あたりません。", item.c_str());
    dc.TextOut(0, 2 * lh, text);
  } else {
    // The scale is twice the upper limit, or the largest value if that is higher. With an upper
    // limit of 40 and values up to 60 it is 80: the limit line lies at 400 - 160 = 240 and the bar
    // of 60 reaches up to 400 - 240 = 160.
    double scale = 2 * range.upper;
    for (const auto& p : points) scale = std::max(scale, std::atof(p.second.c_str()));
    auto yOf = [&](double v) { return kBaseY - static_cast<int>(kBarScale * v / scale); };
    dc.SelectObject(TPen{RGB(0, 0, 0), 1, PS_SOLID});
    dc.MoveTo(0, kBaseY);
    dc.LineTo(kBaseLineEnd, kBaseY);
    dc.SelectObject(TPen{RGB(0, 0, 255), 1, PS_SOLID});
    for (double limit : {range.upper, range.lower}) {
      dc.MoveTo(0, yOf(limit));
      dc.LineTo(kBaseLineEnd, yOf(limit));
    }
    std::string lastYear;
    for (size_t k = 0; k < points.size(); ++k) {
      // ReadExamTable keeps at most 31 rows, the names included, so there are at most 30 points.
      // The last bar starts at 2100 and its shading ends at 2125, within the picture's width of
      // 2200.
      const int x = 70 * static_cast<int>(k) + 70;
      const std::string& date = points[k].first;
      // Of "2024/5/7" the year is written only where it differs from the bar before, and "5/7"
      // under each bar.
      const size_t slash = date.find('/');
      const std::string year = date.substr(0, slash);
      if (year != lastYear) {
        std::snprintf(text, sizeof text, "%s 年", year.c_str());
        dc.TextOut(x, lh + kBaseY, text);
        lastYear = year;
      }
      const std::string monthDay = slash == std::string::npos ? std::string() : date.substr(slash + 1);
      dc.TextOut(x, 2 * lh + kBaseY, monthDay.c_str());
      const int top = yOf(std::atof(points[k].second.c_str()));
      DrawBar(dc, x, top, x + 15, kBaseY);
      dc.TextOut(x, top - 2 * lh, points[k].second.c_str());
    }
  }
  dc.ReleaseBitmap();
  picture_ = std::move(picture);
  view_ = View::kGraph;
  Invalidate();
}

// A false result tells CmClose that there is no view to go back to, so that it closes the window.
bool HistWindowCl::LeaveView() {
  if (view_ == View::kList) return false;
  view_ = View::kList;
  chosen_ = -1;
  picture_.reset();
  Invalidate();
  return true;
}

// ---- frame

DEFINE_RESPONSE_TABLE(HistWindow, TDecoratedFrame,
  EV_COMMAND_RANGE(CM_KIND_P, CM_KIND_X, CmKind),
  EV_COMMAND_RANGE(CM_KIND_E, CM_KIND_E, CmKind),
  EV_COMMAND(CM_REGISTRATION, CmRegistration),
  EV_COMMAND(CM_GRAPH, CmGraph),
  EV_COMMAND(CM_CLOSE, CmClose),
  EV_COMMAND(CM_HELP, CmHelp));

namespace {
std::string CaptionOf(const HistoryYear& year) {
  const ChartHeader header(year.Chart());
  char caption[160];
  std::snprintf(caption, sizeof caption, "%02d 年 %s  %s 様 ", year.Year(), std::string(header.ChartName()).c_str(),
                std::string(header.PatientName()).c_str());
  return caption;
}
}  // namespace

// The base class needs its caption before client_ is set, so it is taken from the parameter.
HistWindow::HistWindow(TWindow* parent, HistWindowCl* client)
    : TDecoratedFrame(parent, CaptionOf(client->Year()).c_str(), client), client_(client) {
  PlaceAtFrameGeometry(Attr);
  SetAcceleratorTable(kAccelerators);
  auto* bar = new TControlBar(this);
  bar->SetGadgetFont(kFace, 10);
  bar->SetHintMode(TControlBar::EnterHints);
  bar->Insert(Button(CM_REGISTRATION, "資格^q"));
  // The kinds come from the last chart read, in the order of their first appearance; one without
  // an entry in kKindButtons gets no button.
  const std::string kinds = client->Year().KindsInChart();
  for (char kind : kinds)
    for (const KindButton& b : kKindButtons)
      if (b.kind == kind) bar->Insert(Button(b.command, b.caption));
  bar->Insert(new TSeparatorGadget(30));
  if (!client->Year().ResultLines().empty()) bar->Insert(Button(CM_GRAPH, "グラフg"));
  bar->Insert(Button(CM_CLOSE, "終了^e"));
  bar->Insert(Button(CM_HELP, "ヘルプ"));
  Insert(*bar, Top);
  auto* status = new TMessageBar(this, StatusBarFontFace, StatusBarFontHeight);
  Insert(*status, Bottom);
}

void HistWindow::CmKind(int command) {
  // Indexed by the distance from CM_KIND_P, so the letters must follow the order of the command
  // numbers: CM_KIND_P + 3 lists 'm'. CM_KIND_E has no place in this string and is tested first.
  static const char kKinds[] = "pscmvqtoix";
  if (command == CM_KIND_E) {
    client_->ListKind('e');
  } else if (command >= CM_KIND_P && command <= CM_KIND_X) {
    client_->ListKind(kKinds[command - CM_KIND_P]);
  }
}

void HistWindow::CmRegistration() {
  // The year's registration, shown only: what the dialog leaves is not kept.
  char header[kHeaderLines][kHeaderWidth];
  std::memcpy(header, client_->Year().Chart().header, sizeof header);
  registration::EntryState state;
  GetToday(state.today);
  ChwDialog dialog(this, header, state);
  (void)dialog.Execute();
}

void HistWindow::CmGraph() { client_->Graph(); }

void HistWindow::CmClose() {
  if (client_->LeaveView()) return;
  CloseWindow();
}

void HistWindow::CmHelp() { ShowHelp(this, kHelpContext); }

void OpenHistoryWindow(TWindow* frame) {
  char name[51] = {};
  OneLineQuestion question{"履歴", "ファイル名を入れて下さい。", 50, 61321};
  if (AskOneLine(frame, question, name) != IDOK) return;
  auto* client = new HistWindowCl(name);
  auto* window = new HistWindow(frame, client);
  if (window->Create()) window->Show(SW_SHOWNORMAL);
}
