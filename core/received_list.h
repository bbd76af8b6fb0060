// The last twenty files that reached this PC, shown by the main client:
// with the serial link on, what the receive thread stored; without it, the
// last lines of the own work folder's mok.fil (what the other PCs stored
// here). The receive thread adds while the user-interface thread draws, so
// every use goes through these functions, which hold a lock.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

constexpr int kReceivedListMax = 20;
constexpr int kReceivedEntryMax = 15;  // bytes of one entry's text
constexpr int kStoredLineMax = 14;     // bytes of one piece of a mok.fil line

// Empties the list.
void ClearReceivedList();
// Adds an entry cut to kReceivedEntryMax bytes on a character boundary;
// when the list is full the oldest entry goes first.
void AddReceived(std::string_view text);
// The entries, oldest first.
std::vector<std::string> ReceivedEntries();

// Fills the list afresh from the text of a mok.fil: the last twenty lines,
// each line cut into pieces of at most kStoredLineMax bytes that count as
// lines of their own.
void FillReceivedFromStoredList(std::string_view text);

// How many entries were ever added (an event count that never goes back),
// and a wait until it is above a value: the test of a link waits on it
// instead of guessing how long a store takes. False when the time ran out.
unsigned long ReceivedAddedCount();
bool WaitForReceivedAdded(unsigned long above, std::chrono::milliseconds limit);
