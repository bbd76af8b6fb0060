// An examination the item table pays at 90 percent from its second use in
// the month (the letter "t" in its class column): the month's first use is
// paid in full, every later use at 90 percent, rounded half up. Only that
// item is lowered; the other items of its group keep their full price on
// every use. The daily record's pricing of a group, the receipt's remarks
// and the claim's lines take the rule from here, so that the three carry
// the same points for the group.
//
// What the stored visits were priced by decides: a group is priced so only
// when its summary line carries the "t" the entry wrote there, whatever the
// table says today.
#pragma once

#include "core/chart_buffers.h"

#include <string>
#include <vector>

// 90 percent of the points, rounded half up (123 gives 111, 125 gives 113).
long NinetyPercent(long points);

// Whether a record of the examination table is an item paid at 90 percent
// from its second use in the month.
bool IsRepeatPricedRecord(const char* record);

// One examination group as the rule prices it.
struct RepeatPricing {
  // The group's summary line carries "t": its uses after the month's first
  // were priced lower when they were stored.
  bool marked = false;
  // The items of the group the table marks so, in the group's order (a
  // word named twice counts twice), and their points.
  std::vector<std::string> items;
  std::vector<long> points;
  // What each use after the month's first is lowered by: the sum over the
  // items of their points less 90 percent of them.
  long lowering = 0;
  // The table marks no item of the group any more, but the group has one
  // item alone: the stored visits lowered that item, and it is priced so.
  bool fromStoredVisit = false;

  // The group is priced lower from its second use.
  bool Applies() const { return marked && !items.empty(); }
  // What a use is lowered by when the items of used have been used before
  // in the month (each lowered item that is among them).
  long LoweringAfter(const std::vector<std::string>& used) const;
  // The stored group was priced lower, but the table marks none of its
  // items any more: which item was lowered cannot be told.
  bool MarkWithoutItem() const { return marked && items.empty(); }
  // The points of one use of the group whose full points are full.
  long UsePoints(long full, bool monthsFirstUse) const { return Applies() && !monthsFirstUse ? full - lowering : full; }
};

// The group whose first record line is first: its words (item lines up to
// the summary line, comments passed over, a multiplier "(2回)" after an
// item not a word, "/" separating words as a blank does) looked up in the
// examination table (variant: the late-elderly records preferred, as the
// fee look-ups take it). A word the table does not know is no item of the
// rule. Lines outside the record lines give an unmarked group.
RepeatPricing RepeatPricingOf(const ChartBuffers& chart, int first, int variant);

// The month's first use of an item lowered from its second use: the group
// it was entered in (its ordinal), the day, and whether that use stands
// inside the month's public part (a month without a part: false).
struct RepeatItemFirstUse {
  std::string item;
  int group = 0;
  int day = 0;
  bool inPart = false;
};

// The month's first use of every item lowered from its second use, the
// item's second use in the month being the lowered one whichever group or
// entry it was entered in. The month whose record text begins at start
// (its "?", or the 0x04 before it), read before limit: its visits in day
// order (a day's visits in the text's order), each visit's examination
// groups in their order. The one reading of the month's uses for the
// daily record, the receipt and the claim.
std::vector<RepeatItemFirstUse> MonthsFirstRepeatUses(const ChartBuffers& chart, const char* text, int start,
                                                      int limit, int variant);
// The lowered items used in that month before limit (each named once): a
// next use of a group is lowered by their lowering (LoweringAfter).
std::vector<std::string> RepeatItemsUsed(const ChartBuffers& chart, const char* text, int start, int limit,
                                         int variant);

// Of the uses of a group on one side of a month divided at a public-expense
// part, how many are the month's first use (1 or 0). month: the group's
// uses by day over the whole month (index 1 to 31); side: those on the side
// in hand (month itself for the whole month, or for a month without a
// part). The month's uses count in day order; on a day with uses on both
// sides the part's comes first (sideIsPart: the side is the part).
int MonthsFirstUses(const int* month, const int* side, bool sideIsPart);

// The words a clerk acts on for a group that is MarkWithoutItem (the
// group named by its item line, the item its stored uses lowered where they
// tell it, the table by its file): the table must mark the item again
// before the month's receipts are made.
std::string MarkWithoutItemText(const ChartBuffers& chart, int first, int variant = 0);
