// The clinic's institution code (setting "code"): the seven digits that the
// claim file's institution record, the receipt's OCR line and the printed
// receipt carry alike. A claim is not begun on any other code, since a
// payer's reader refuses the whole file for it.
#pragma once

#include <string_view>

class ReceiptHost;

// Exactly seven digits.
bool IsInstitutionCode(std::string_view code);

// Whether the setting holds an institution code; when it does not, tells
// so, naming the setting and what it holds, and the claim is to stop
// before any file is written.
[[nodiscard]] bool InstitutionCodeSettingFits(ReceiptHost& host);
