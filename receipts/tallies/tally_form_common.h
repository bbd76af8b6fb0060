// What the tally books' claim forms share: placing a text at one of a
// template field's positions, numbers in their printf widths, and the era
// year of a date as the forms print it.
#pragma once

#include "core/format_text.h"

#include <string>

class PageSheet;

// Places text at (x, y) through field (its pitch), leaving the field as it
// was; an empty text places nothing.
void PlaceFormText(PageSheet& page, int field, int x, int y, const std::string& text, int size);

// The working copy of the fields as the template gives them.
void RestoreFormFields(PageSheet& page);


// The year of a date in its own era (2026 is 令和 8, 2019-04-30 平成 31),
// and the era's letter (m t s h r) when letter is not null.
int FormEraYear(int year, int month, int day, char* letter = nullptr);
