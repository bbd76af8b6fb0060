// Composing a standing order ("約束処方"): the dialog of the order's kind
// runs over a daily-record window that has a chart open (its groups are
// what "same as before" offers), and the lines it leaves are taken as the
// order's lines.
//
// Each kind letter has how its lines are taken; the dialog that composes
// them is registered for the kind: the drug list for the drug kinds (c, m,
// p, q, s, v), the item set for examinations (i) and the imaging set (x).
#pragma once

#include <string>
#include <vector>

class DwWindowCl;
class TDialog;

using StandingOrderMaker = TDialog* (*)(DwWindowCl& opener);

// Installs the maker of the kind's dialog and returns the one in force
// before (null: none). A kind letter that no standing order has (any but
// c, i, m, p, q, s, v, x) installs nothing.
StandingOrderMaker SetStandingOrderMaker(char kind, StandingOrderMaker maker);

enum class StandingOrderResult {
  kTaken,      // the dialog ended with OK: lines holds the order's lines
  kCancelled,  // the dialog was cancelled: the caller abandons
  kNoDialog,   // no dialog composes this kind
};

// Runs the kind's dialog over opener, captioned "約束処方" (the imaging set
// editor keeps its own caption), with CurrentKind set to the kind. After
// kTaken, lines holds the order's lines as Shift-JIS texts: a drug line's
// first 41 characters up to its NUL (the drug list's price sum is in the
// opener's DrugPriceSum), an item set's rows, an imaging set's lines of 39
// characters.
StandingOrderResult RunStandingOrder(DwWindowCl& opener, char kind, std::vector<std::string>& lines);
