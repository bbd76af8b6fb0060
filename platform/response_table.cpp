#include "platform/response_table.h"

bool ResponseEntry::Matches(const Message& m) const {
  switch (kind) {
    case ResponseKind::Message:
      return m.msg == id;
    case ResponseKind::Notify:
      return m.msg == WM_COMMAND && m.fromControl && LOWORD(m.wParam) == id && HIWORD(m.wParam) == code;
    case ResponseKind::Command:
    case ResponseKind::CommandRange: {
      if (m.msg != WM_COMMAND) return false;
      // A list's selection change carries code 1, like an accelerator; only a
      // button's click (code 0) counts as a command when a control sends it.
      if (m.fromControl && HIWORD(m.wParam) != BN_CLICKED) return false;
      unsigned cmd = LOWORD(m.wParam);
      return kind == ResponseKind::Command ? cmd == id : (cmd >= id && cmd <= code);
    }
  }
  return false;
}

const ResponseEntry* ResponseTable::Find(const Message& m) const {
  for (const ResponseTable* t = this; t; t = t->base)
    for (const ResponseEntry& e : t->entries)
      if (e.Matches(m)) return &e;
  return nullptr;
}
