// Taking a group back out of the visit in progress. The group's record
// lines and pointer entry stay in the chart; only the record text stops
// naming it, and the visit state counted from it is set back.
#pragma once

#include "core/chart_buffers.h"
#include "record/visit_entry_state.h"

class DwWindowCl;

// "前項消" of the daily-record window: the last item of the visit taken off
// the text and the entry list.
void DeleteLastItem(DwWindowCl& window);

struct GroupRemoval {
  bool found = false;
  // A further group inside an item ("t3" of #t5:120t3;80): only it goes.
  bool inner = false;
  // Further groups of the kind that went with the removed item.
  int further = 0;
};

// Removes the last reference to group n of the kind in the visit in
// progress (the text from its "!" to length): the whole item when the group
// heads it, else the group and what follows it in its item. A drug item's
// dispensing fee passes to the next drug item of its class, and the
// dispensing counters, examination flags and management count are set as
// the remaining items give them. Nothing changes when the group is not
// named there.
GroupRemoval RemoveGroupFromVisit(ChartBuffers& chart, int& length, VisitEntryState& state, char kind, int n);

struct LastItemRemoval {
  // False when the visit holds no item (only its opener, or "#K" / "#l"):
  // then the visit before it is the one to reopen, at the position here.
  bool removed = false;
  int opener = -1;
  char kind = 0;
  // The groups to take off the end of the entry list.
  int listedGroups = 0;
  // "#B" went: the drug items have their dispensing fees back.
  bool slipRemoved = false;
  // "#B" stays, and the visit and its counts as they were: the drug items'
  // dispensing fees would not fit the record text.
  bool noRoom = false;
};

// Removes the last item of the visit in progress (with a "#K" or "#l"
// behind it; a "#G" takes the public part's consultation item with it) and
// sets back what it counted. Removing the slip fee "#B" gives every drug
// item of the visit its dispensing fee again: the first oral or injection
// item the points of "JDP", the first external item those of "JDC", the
// others 0.
LastItemRemoval RemoveLastItem(ChartBuffers& chart, int& length, VisitEntryState& state);
