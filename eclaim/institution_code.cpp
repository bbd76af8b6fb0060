/*
 * Checks that the code setting is seven ASCII digits and tells the user what it holds when it is
 * not.
 */
#include "eclaim/institution_code.h"

#include "core/settings.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_host.h"

#include <cstring>
#include <string>

bool IsInstitutionCode(std::string_view code) {
  if (code.size() != 7) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  return true;
}

bool InstitutionCodeSettingFits(ReceiptHost& host) {
  // strnlen stops at the array's end, so a setting that fills it needs no terminator.
  const std::string_view code(Settings.code, ::strnlen(Settings.code, sizeof Settings.code));
  if (IsInstitutionCode(code)) return true;
  const std::string text = "医療機関コード（MOK.INI の code）が７桁の数字ではありません。\ncode=" + std::string(code) +
                           "\n設定を直してから電算レセを作って下さい。";
  (void)host.Tell(text.c_str(), nullptr, MB_OK);  // the program's caption
  return false;
}
