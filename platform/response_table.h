// Response tables: each window class maps commands, control notifications
// and window messages to its member handlers in a table of rows. A class's
// table names its base class's table; a message no row of the class takes
// falls back to the base's rows. One function (ResponseTable::Find) walks the
// chain for every window and dialog.
//
// Declaring a table:
//
//   class SyohDialog : public MoDialog {
//     DECLARE_RESPONSE_TABLE(SyohDialog);
//   public:
//     ...
//   };
//
//   DEFINE_RESPONSE_TABLE(SyohDialog, MoDialog,
//     EV_COMMAND(IDOK, CmOk),
//     EV_COMMAND(IDCANCEL, CmCancel),
//     EV_MESSAGE(WM_USER + 7, EvHookKey));
//
// Handlers: EV_COMMAND          void Cm()
//           EV_COMMAND_RANGE    void Cm(int id)   -- one handler for a run of ids
//           EV_NOTIFY           void Ev()         -- (control id, notification code)
//           EV_MESSAGE          LRESULT Ev(WPARAM, LPARAM)
//           EV_WM_CHAR          void EvChar(unsigned key, unsigned repeatCount, unsigned flags)
//                               -- a typed character, one Shift-JIS byte a message; a
//                               control with this row gets its characters here instead
//                               of taking them itself (DefaultProcessing lets it take one)
#pragma once

#include "platform/win_types.h"

#include <functional>
#include <vector>

class TWindow;

struct Message {
  unsigned msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // For WM_COMMAND: true when a control sent it (a notification or a button
  // click); false for tool-bar buttons, accelerators and posted commands.
  bool fromControl = false;
};

enum class ResponseKind { Command, CommandRange, Notify, Message };

struct ResponseEntry {
  ResponseKind kind;
  unsigned id;     // command id, control id or message number
  unsigned code;   // notification code, or the last id of a range
  std::function<LRESULT(TWindow&, const Message&)> handler;

  bool Matches(const Message& m) const;
};

struct ResponseTable {
  const ResponseTable* base;  // null for the root
  std::vector<ResponseEntry> entries;

  // The first row of this table or of its bases that takes m, or null.
  const ResponseEntry* Find(const Message& m) const;
};

namespace response_detail {

template <class T>
ResponseEntry Command(unsigned id, void (T::*fn)()) {
  return {ResponseKind::Command, id, 0, [fn](TWindow& w, const Message&) -> LRESULT {
            (static_cast<T&>(w).*fn)();
            return 0;
          }};
}

template <class T>
ResponseEntry CommandRange(unsigned first, unsigned last, void (T::*fn)(int)) {
  return {ResponseKind::CommandRange, first, last, [fn](TWindow& w, const Message& m) -> LRESULT {
            (static_cast<T&>(w).*fn)(static_cast<int>(LOWORD(m.wParam)));
            return 0;
          }};
}

template <class T>
ResponseEntry Notify(unsigned id, unsigned code, void (T::*fn)()) {
  return {ResponseKind::Notify, id, code, [fn](TWindow& w, const Message&) -> LRESULT {
            (static_cast<T&>(w).*fn)();
            return 0;
          }};
}

template <class T>
ResponseEntry Msg(unsigned msg, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {ResponseKind::Message, msg, 0, [fn](TWindow& w, const Message& m) -> LRESULT {
            return (static_cast<T&>(w).*fn)(m.wParam, m.lParam);
          }};
}

template <class T>
ResponseEntry Char(void (T::*fn)(unsigned, unsigned, unsigned)) {
  return {ResponseKind::Message, WM_CHAR, 0, [fn](TWindow& w, const Message& m) -> LRESULT {
            (static_cast<T&>(w).*fn)(unsigned(m.wParam & 0xFF), unsigned(m.lParam & 0xFFFF),
                                     unsigned((m.lParam >> 16) & 0xFFFF));
            return 0;
          }};
}

}  // namespace response_detail

#define DECLARE_RESPONSE_TABLE(cls)                                               \
 public:                                                                          \
  static const ResponseTable& ClassResponseTable();                               \
  const ResponseTable& GetResponseTable() const override { return ClassResponseTable(); }

#define DEFINE_RESPONSE_TABLE(cls, base, ...)                                     \
  const ResponseTable& cls::ClassResponseTable() {                                \
    using Self = cls;                                                             \
    static const ResponseTable table{&base::ClassResponseTable(), {__VA_ARGS__}}; \
    return table;                                                                 \
  }

#define EV_COMMAND(id, fn) response_detail::Command<Self>((id), &Self::fn)
#define EV_COMMAND_RANGE(first, last, fn) response_detail::CommandRange<Self>((first), (last), &Self::fn)
#define EV_NOTIFY(id, code, fn) response_detail::Notify<Self>((id), (code), &Self::fn)
#define EV_MESSAGE(msg, fn) response_detail::Msg<Self>((msg), &Self::fn)
#define EV_WM_CHAR response_detail::Char<Self>(&Self::EvChar)
