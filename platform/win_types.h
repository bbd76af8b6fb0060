// The small value types, message numbers, key codes and style bits that the
// program's windows and dialogs are written in terms of. Header only, no Qt.
#pragma once

#include <cstdint>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

inline unsigned LOWORD(WPARAM w) { return static_cast<unsigned>(w & 0xFFFF); }
inline unsigned HIWORD(WPARAM w) { return static_cast<unsigned>((w >> 16) & 0xFFFF); }
inline WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return (WPARAM(hi & 0xFFFF) << 16) | (lo & 0xFFFF); }

struct TPoint {
  int x = 0, y = 0;
};

struct TSize {
  int cx = 0, cy = 0;
};

struct TRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(TPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// A colour as the program's settings store it: 0x00BBGGRR.
using COLORREF = std::uint32_t;
inline COLORREF RGB(int r, int g, int b) {
  return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
inline int GetRValue(COLORREF c) { return c & 0xFF; }
inline int GetGValue(COLORREF c) { return (c >> 8) & 0xFF; }
inline int GetBValue(COLORREF c) { return (c >> 16) & 0xFF; }

// Window messages.
enum : unsigned {
  WM_CLOSE = 0x0010,
  WM_KEYDOWN = 0x0100,
  WM_CHAR = 0x0102,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_LBUTTONDOWN = 0x0201,
  WM_RBUTTONDOWN = 0x0204,
  WM_MOUSEWHEEL = 0x020A,
  WM_USER = 0x0400,
};

// Notification codes carried in the high word of a WM_COMMAND from a control.
enum : unsigned {
  BN_CLICKED = 0,
  LBN_SELCHANGE = 1,
  LBN_DBLCLK = 2,
  CBN_SELCHANGE = 1,
  CBN_CLOSEUP = 8,
  EN_CHANGE = 0x0300,
};

// Virtual key codes; letters and digits are their upper-case ASCII codes.
enum : unsigned {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
};

// Modifier bits for the test driver's keys and for mouse handlers.
enum : unsigned {
  MK_LBUTTON = 0x0001,
  MK_RBUTTON = 0x0002,
  MK_SHIFT = 0x0004,
  MK_CONTROL = 0x0008,
};

// Window and control styles the layer understands; other bits are ignored.
enum : unsigned {
  WS_GROUP = 0x00020000,
  WS_TABSTOP = 0x00010000,
  WS_DISABLED = 0x08000000,
  WS_VSCROLL = 0x00200000,
  WS_HSCROLL = 0x00100000,
  WS_BORDER = 0x00800000,  // an edit made in code has a frame only with it
  ES_RIGHT = 0x0002,
  ES_MULTILINE = 0x0004,
  ES_READONLY = 0x0800,
  CBS_DROPDOWNLIST = 0x0003,
  SS_RIGHT = 0x0002,
  SS_ETCHEDHORZ = 0x0010,
  SS_ETCHEDFRAME = 0x0012,
  LBS_NOTIFY = 0x0001,
};

// Show commands.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOW = 5, SW_MINIMIZE = 6 };

// Check box states.
enum : unsigned { BF_UNCHECKED = 0, BF_CHECKED = 1 };
