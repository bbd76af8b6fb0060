// The daily record's owner-drawn list: each item is a fixed-width record
// text drawn as aligned columns. A text with a blank and no tab is a name on
// the left and a value flush right (the automatic items and their points);
// a text with tabs is four columns at fixed offsets (a disease: name, kind
// mark, start date, outcome).
#pragma once

#include "platform/controls.h"
#include "platform/owner_draw.h"

#include <string_view>

class TDC;

// Which list of the window it is: the daily record makes its disease list
// with kDiseases and its automatic list with kAutomaticItems.
enum class RightListKind : int { kAutomaticItems = 1, kDiseases = 2 };

class TRightList : public TListBox {
  DECLARE_RESPONSE_TABLE(TRightList);

public:
  TRightList(TWindow* parent, int id, int x, int y, int w, int h, RightListKind kind);

  RightListKind ListKind() const { return kind_; }

  void EvMeasureItem(MeasureItemRecord& measure);
  void EvDrawItem(DrawItemRecord& draw);
  int EvCompareItem(const CompareItemRecord& compare);

private:
  RightListKind kind_;
};

constexpr int kRightListItemHeight = 20;

// Draws one item's text in the item rectangle as TRightList does (what it
// draws before the selection and focus marks).
void DrawRightListText(TDC& dc, const TRect& itemRect, std::string_view text);
