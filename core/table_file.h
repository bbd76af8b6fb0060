// The reader of the program's fixed-width text tables (item tables, the
// table list, the fee table, the disease lists): every line of a file becomes
// one record of a given width in the caller's buffer.
#pragma once

#include <string_view>

class TWindow;

enum TableReadResult : int {
  kTableRead = 0,        // every line was read
  kTableMissing = -1,    // the file could not be opened (message shown); count untouched
  kTableTruncated = 1,   // the buffer filled up (message shown); the lines read are usable
};

// Reads the file at path into buffer: capacity records of width bytes.
// Record i holds line i, at most width - 1 bytes of it (cut on a character
// boundary; the rest of a longer line is dropped), NUL-terminated and zero
// behind its text. The record after the last line begins with 0x1A (the end
// record) and *count is the number of lines plus one.
// In every line the first blank from column 1 on becomes NUL, so that the
// word in front reads as a string while later columns keep their positions.
// A file with more lines than capacity - 1 keeps its first capacity - 1 lines
// and the end record, and the message names the file: the buffer is never
// overrun. The table's own messages are always shown, owned by owner.
TableReadResult InputTableFile(TWindow* owner, const char* path, char* buffer, int capacity, int width,
                               int* count);

enum class TableMessages : int { Show, Quiet };

// The same on bytes already in memory; name is used in the message only.
// Quiet leaves the over-long message to another reading of the same bytes.
TableReadResult ParseTableText(TWindow* owner, const char* name, std::string_view text, char* buffer,
                               int capacity, int width, int* count,
                               TableMessages messages = TableMessages::Show);
