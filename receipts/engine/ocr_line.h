// The check digit of the receipt's machine-read lines.
#pragma once

#include <string>

// Appends the modulus-11 check digit of text's digits (weights 2 to 7 from
// the right; a remainder giving 10 or 11 gives 0). A character that is not
// a digit counts with its code less '0', as the reading machines count it.
void AppendMod11CheckDigit(std::string& text);
