// Small text operations of the labour-accident and automobile forms: a
// copy that never splits a double-byte character, the era-coded date of
// the paper forms and the reading of an answer "word number".
#pragma once

#include "core/era_date.h"

#include <cstddef>
#include <string>

// Copies the longest beginning of source of at most n bytes that does not
// end inside a double-byte character, and terminates it: destination holds
// at least n + 1 bytes.
void CopyWithoutSplittingDbcs(char* destination, const char* source, size_t n);

// The date as the paper forms want it: era code, era year, month and day,
// "%1d%2d%2d%2d" (2024-06-05 gives "736 6 5"). Every year from 1989 on
// counts from 1988 under code 7, as the forms' own key does.
std::string EraCodedDate(const DateYmd& date);

// What an answer "word number" gave: the number (0 when the answer has no
// word and number), or one of these.
enum WordAndNumber : int { kAnswerCancelled = -1, kAnswerEmpty = -2 };
// Reads a typed answer as a word and a number separated by blanks (a
// full-width blank counts as one). Only when both are there the word goes
// to word (cut to wordSize - 1 bytes on a character boundary) and the
// number is returned; full-width digits count as digits. Else 0, and word
// is left as it was.
int ReadWordAndNumber(const char* typed, char* word, size_t wordSize);

// The typed course of treatment as the form's lines: at most lineBytes
// bytes a line, never splitting a double-byte character; what does not fit
// into the lines is dropped.
void SplitIntoLines(const char* text, char (*lines)[72], int lineCount, size_t lineBytes);
