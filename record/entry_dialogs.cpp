/*
 * Keeps one maker per dialog kind in a table indexed by the enum's value, null until one is set.
 */
#include "record/entry_dialogs.h"

namespace {
EntryDialogMaker g_makers[4] = {};
}

EntryDialogMaker SetEntryDialogMaker(EntryDialogKind kind, EntryDialogMaker maker) {
  EntryDialogMaker& slot = g_makers[static_cast<int>(kind)];
  EntryDialogMaker previous = slot;
  slot = maker;
  return previous;
}

EntryDialogMaker GetEntryDialogMaker(EntryDialogKind kind) { return g_makers[static_cast<int>(kind)]; }
