// What the receive link does with a whole, counted frame: a chart is written
// into the own work folder only, a closing message marks the chart there.
// The sending machine names the place, so only a place "L\Ln" of a known
// category (the letter twice and the chart's number) is taken; anything else
// ("..\x", a drive, a further folder) stores nothing.
#pragma once

#include <string>
#include <string_view>

struct ReceivedStore {
  bool stored = false;
  // The line the main client lists: the place, with "新" for a new chart or
  // "〆" for a closing mark, or why nothing was stored ("番号重複" after the
  // place of a new chart whose number a chart here holds; every place fits
  // a list entry with it).
  std::string listText;
};

// data: the bytes before the frame's 0x1A. Shows no message.
ReceivedStore StoreReceivedFrame(std::string_view data);

// A place "k\k123" whose letter is one of the categories of the loaded
// tables.
bool IsReceivedPlace(std::string_view place);
