// The entry dialogs belong to the entry side, a folder above this one: it
// hands the daily record a maker for each kind of dialog when the program
// starts. The daily record runs what the maker gives as every launcher
// runs its dialog.
#pragma once

class DwWindowCl;
class TDialog;

enum class EntryDialogKind { kDrugs, kProcedures, kExaminations, kImaging };

// Makes the dialog with the window as its parent; the launcher captions,
// runs and deletes it.
using EntryDialogMaker = TDialog* (*)(DwWindowCl& window);

// Installs a maker and returns the one in force before (null: none).
EntryDialogMaker SetEntryDialogMaker(EntryDialogKind kind, EntryDialogMaker maker);
EntryDialogMaker GetEntryDialogMaker(EntryDialogKind kind);
