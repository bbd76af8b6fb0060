// The points memo "点数覚書": the clinic's own notes of points and prices
// (mok.ykk of the own work folder) in a small window whose keys open the
// entry dialogs without a patient, as a price calculation.
#pragma once

#include "record/dw_window.h"

#include <string>
#include <string_view>
#include <vector>

constexpr int kMemoSlots = 100;
constexpr int kMemoLineBytes = 80;
constexpr int kMemoLinesRead = 99;

struct MemoLines {
  char lines[kMemoSlots][kMemoLineBytes + 1];
  int count = 0;
};

// Reads the memo lines of a file's bytes: a line ends at LF; from a CR on,
// and after its first 80 bytes (cut on a character boundary), the rest of
// the line is dropped; a last line without its LF is not read; at most 99.
void ReadMemoLines(std::string_view bytes, MemoLines& memo);

// The client: a daily-record client without controls, in price-only mode.
// Below the memo it shows the lines of the last price calculation (what the
// daily record lists in its entry list, which this window does not have).
class YakkaWindowCl : public DwWindowCl {
public:
  explicit YakkaWindowCl(const char* title = "YAKKA");
  ~YakkaWindowCl() override;

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, const TRect& rect) override;

  const MemoLines& Memo() const { return memo_; }
  const std::vector<std::string>& Results() const { return results_; }

protected:
  void ListEntryLine(const std::string& sjisText) override;
  void EntryDialogStarting() override;

private:
  MemoLines memo_;
  std::vector<std::string> results_;
};

// The frame: one "終了" button at the top, its own keys (table 7). Every
// command it does not take itself goes on to the client.
class YakkaWindow : public DwWindow {
  DECLARE_RESPONSE_TABLE(YakkaWindow);

public:
  YakkaWindow(TWindow* parent, const char* title, TWindow* client);
  ~YakkaWindow() override;

private:
  void CmClose();
  void CmHelp();
  void CmIgnore280();
};
