// The result line of a drug (or a priced material) with its quantity: the
// name from column 0, the quantity ending at column 29, the type letter at
// column 30. A name that reaches that far keeps every byte: the quantity
// then follows it after one blank, and the type letter follows the
// quantity. The daily record stores the line as name, two blanks, quantity
// and letter, and reads the name up to its first blank and the quantity as
// the number after the blanks, so a name and its quantity that touched
// would be stored as one name that no table has.
#pragma once

#include <string>
#include <string_view>

// The line's text (without its NUL); empty when it would not fit a result
// line. typeLetter 0 ends the line after the quantity.
std::string QuantityLine(std::string_view name, std::string_view quantity, char typeLetter);
