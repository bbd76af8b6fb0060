/*
 * Draws, measures and orders the rows of an owner-drawn list box. EvDrawItem fetches a row's
 * string and passes it to DrawRightListText, which picks the layout from the blanks and tabs in
 * the text alone; kind_ plays no part in it. Selection and focus are laid over the finished text,
 * so the text must be drawn first.
 */
#include "record/right_list.h"

#include "platform/dc.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr int kLeftInset = 2;
constexpr int kRightInset = 6;
constexpr int kSecondField = 176;  // from the left edge
constexpr int kThirdField = 20;    // from the second field, one pixel lower
constexpr int kFourthField = 62;   // from the third field
}  // namespace

DEFINE_RESPONSE_TABLE(TRightList, TListBox,
                      EV_WM_MEASUREITEM(EvMeasureItem),
                      EV_WM_DRAWITEM(EvDrawItem),
                      EV_WM_COMPAREITEM(EvCompareItem));

TRightList::TRightList(TWindow* parent, int id, int x, int y, int w, int h, RightListKind kind)
    : TListBox(parent, id, x, y, w, h), kind_(kind) {
  // With LBS_HASSTRINGS the list box keeps the strings itself, which lets EvDrawItem ask for them
  // by index. LBS_OWNERDRAWFIXED gives all rows the one height set in EvMeasureItem.
  Attr.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;
}

void TRightList::EvMeasureItem(MeasureItemRecord& measure) { measure.itemHeight = kRightListItemHeight; }

int TRightList::EvCompareItem(const CompareItemRecord& compare) {
  // A null string is ordered as an empty one, and the order is by byte value, not by locale.
  int c = std::strcmp(compare.itemData1 ? compare.itemData1 : "", compare.itemData2 ? compare.itemData2 : "");
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void DrawRightListText(TDC& dc, const TRect& itemRect, std::string_view text) {
  TRect r = itemRect;
  r.left += kLeftInset;
  size_t cut = text.find_first_of(" \t");
  bool hasTab = text.find('\t') != std::string_view::npos;
  // "abc 12" puts "abc" at the left and "12" at the right. Only the first blank divides, so later
  // ones stay in the value; with a tab present, blanks are ordinary text.
  if (cut != std::string_view::npos && text[cut] == ' ' && !hasTab) {
    std::string name(text.substr(0, cut));
    std::string value(text.substr(cut + 1));
    r.right -= kRightInset;
    dc.DrawText(name.c_str(), -1, r, DT_LEFT);
    dc.DrawText(value.c_str(), -1, r, DT_RIGHT);
    return;
  }
  if (hasTab) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = text.find('\t', start)) != std::string_view::npos; start = tab + 1)
      fields.emplace_back(text.substr(start, tab - start));
    fields.emplace_back(text.substr(start));  // after the last tab
    // The first three fields are drawn only when a tab closes them. In a row starting at 0 the
    // columns stand at 2, 178, 198 and 260.
    const size_t tabs = fields.size() - 1;
    int x = r.left;
    dc.TextOut(x, r.top, fields[0].c_str());
    if (tabs >= 2) {
      x += kSecondField;
      if (fields[1].empty() || fields[1][0] != ' ') dc.TextOut(x, r.top, fields[1].c_str());
    }
    if (tabs >= 3) {
      x += kThirdField;
      dc.TextOut(x, r.top + 1, fields[2].c_str());
      // The fourth field is all the text after the third tab.
      std::string rest(text.substr(text.find('\t', text.find('\t', text.find('\t') + 1) + 1) + 1));
      x += kFourthField;
      if (rest.empty() || rest[0] != ' ') dc.TextOut(x, r.top, rest.c_str());
    }
    return;
  }
  std::string whole(text);
  dc.DrawText(whole.c_str(), -1, r, DT_LEFT);
}

void TRightList::EvDrawItem(DrawItemRecord& draw) {
  if (!draw.dc) return;
  TDC& dc = *draw.dc;
  // Windows sends a negative index for an empty list that has the focus; there is no string to
  // fetch.
  if (draw.itemId < 0) {
    dc.DrawFocusRect(draw.rcItem);
    return;
  }
  if (draw.itemAction & ODA_DRAWENTIRE) {
    int length = GetStringLen(draw.itemId);
    if (length < 0) return;
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    GetString(text.data(), draw.itemId, static_cast<int>(text.size()));
    DrawRightListText(dc, draw.rcItem, std::string_view(text.data()));
    if (draw.itemState & ODS_SELECTED) dc.InvertRect(draw.rcItem);
    if (draw.itemState & ODS_FOCUS) dc.DrawFocusRect(draw.rcItem);
    return;
  }
  // Inverting twice restores the pixels, so the same call marks and unmarks a row without looking
  // at its state.
  if (draw.itemAction & ODA_SELECT) dc.InvertRect(draw.rcItem);
  if (draw.itemAction & ODA_FOCUS) dc.DrawFocusRect(draw.rcItem);
}
