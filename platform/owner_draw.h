// Lists that draw their own items. A list made with LBS_OWNERDRAWFIXED asks
// itself, through its own response table, for the height of its items
// (WM_MEASUREITEM, once, when its widget is made) and draws every item that
// is shown (WM_DRAWITEM) into a DC that has the list's font selected. The
// layer repaints an item whole, so a record always carries ODA_DRAWENTIRE
// with the item's state; an empty list that has the focus is asked for the
// item -1 so that it can show the focus. Unless made with
// LBS_NOINTEGRALHEIGHT, its height is cut to show whole items only.
#pragma once

#include "platform/response_table.h"
#include "platform/win_types.h"

class TDC;

enum : unsigned { WM_DRAWITEM = 0x002B, WM_MEASUREITEM = 0x002C, WM_COMPAREITEM = 0x0039 };
enum : unsigned { ODA_DRAWENTIRE = 0x0001, ODA_SELECT = 0x0002, ODA_FOCUS = 0x0004 };
enum : unsigned { ODS_SELECTED = 0x0001, ODS_FOCUS = 0x0010 };
enum : unsigned { LBS_SORT = 0x0002, LBS_OWNERDRAWFIXED = 0x0010, LBS_HASSTRINGS = 0x0040, LBS_NOINTEGRALHEIGHT = 0x0100 };

struct DrawItemRecord {
  int ctlId = 0;
  int itemId = -1;  // -1: the list is empty
  unsigned itemAction = 0;
  unsigned itemState = 0;
  TRect rcItem;
  TDC* dc = nullptr;
};

struct MeasureItemRecord {
  int ctlId = 0;
  int itemId = 0;
  int itemHeight = 0;
};

struct CompareItemRecord {
  int ctlId = 0;
  int itemId1 = 0;
  const char* itemData1 = nullptr;
  int itemId2 = 0;
  const char* itemData2 = nullptr;
};

namespace response_detail {

template <class T, class Record>
ResponseEntry OwnerDraw(unsigned msg, void (T::*fn)(Record&)) {
  return {ResponseKind::Message, msg, 0, [fn](TWindow& w, const Message& m) -> LRESULT {
            (static_cast<T&>(w).*fn)(*reinterpret_cast<Record*>(m.lParam));
            return 1;
          }};
}

template <class T>
ResponseEntry CompareItem(int (T::*fn)(const CompareItemRecord&)) {
  return {ResponseKind::Message, WM_COMPAREITEM, 0, [fn](TWindow& w, const Message& m) -> LRESULT {
            return (static_cast<T&>(w).*fn)(*reinterpret_cast<const CompareItemRecord*>(m.lParam));
          }};
}

}  // namespace response_detail

// Handlers: void EvMeasureItem(MeasureItemRecord&), void EvDrawItem(DrawItemRecord&),
// int EvCompareItem(const CompareItemRecord&).
#define EV_WM_MEASUREITEM(fn) response_detail::OwnerDraw<Self, MeasureItemRecord>(WM_MEASUREITEM, &Self::fn)
#define EV_WM_DRAWITEM(fn) response_detail::OwnerDraw<Self, DrawItemRecord>(WM_DRAWITEM, &Self::fn)
#define EV_WM_COMPAREITEM(fn) response_detail::CompareItem<Self>(&Self::fn)
