// The keys of the daily-record window (accelerator table 3) and of the
// points memo (table 7). Plain characters are case-sensitive.
#include "platform/win_types.h"
#include "platform/accelerator_table.h"
#include "resources/daily_record_ids.h"

#include <initializer_list>
#include <vector>

namespace {

// The entry keys are the same in both windows: the points memo opens the
// same entry dialogs as a price calculation.
std::vector<Accelerator> EntryKeysAnd(std::initializer_list<Accelerator> more) {
  // The eighteen keys both tables start with. A key added here reaches both windows, so it must be
  // free in both lists below: r, g, k, 1 and 2 already belong to the daily record. Escape is
  // absent because its command differs between the windows. Page Up and Up share one command, as
  // do Page Down and Down.
  std::vector<Accelerator> keys = {
      {AccelKind::Char, 'p', CM_ENTRY_ORAL},
      {AccelKind::Char, 's', CM_ENTRY_AS_NEEDED},
      {AccelKind::Char, 'c', CM_ENTRY_EXTERNAL},
      {AccelKind::Char, 'm', CM_ENTRY_INTRAMUSCULAR},
      {AccelKind::Char, 'v', CM_ENTRY_INTRAVENOUS},
      {AccelKind::Char, 'q', CM_ENTRY_SPECIAL_INJECTION},
      {AccelKind::Char, 't', CM_ENTRY_TREATMENT},
      {AccelKind::Char, 'o', CM_ENTRY_SURGERY},
      {AccelKind::Char, 'i', CM_ENTRY_EXAMINATION},
      {AccelKind::Char, 'x', CM_ENTRY_IMAGING},
      {AccelKind::Char, 'b', CM_PRESCRIPTION_SLIP},
      {AccelKind::Char, 'a', CM_ENTRY_GUIDANCE},
      {AccelKind::Char, 'h', CM_ENTRY_HOME_CARE},
      {AccelKind::Char, 'e', CM_ENTRY_OTHER},
      {AccelKind::Virtual, VK_PRIOR, CM_IGNORE_PAGE_UP},
      {AccelKind::Virtual, VK_UP, CM_IGNORE_PAGE_UP},
      {AccelKind::Virtual, VK_NEXT, CM_IGNORE_PAGE_DOWN},
      {AccelKind::Virtual, VK_DOWN, CM_IGNORE_PAGE_DOWN},
  };
  // The window's own keys follow the shared ones: the points memo adds two and ends with 20
  // entries, the daily record adds eighteen and ends with 36. Nothing here looks for a key given
  // twice.
  keys.insert(keys.end(), more.begin(), more.end());
  // Returned by value, so each table is built from a list of its own.
  return keys;
}

// Nothing calls this object by name; constructing it passes on the table number and its keys. The
// kind is part of a key: plain e opens an entry command, while Ctrl+E is CM_END_NEW. Escape gives
// the same command as Ctrl+Z.
const AcceleratorTableRegistrar kDailyRecordKeys{{kDailyRecordAccelerators,
                                                  EntryKeysAnd({
                                                      {AccelKind::Char, 'r', CM_PHONE_REVISIT},
                                                      {AccelKind::Char, 'g', CM_REMARKS},
                                                      {AccelKind::Char, 'k', CM_COMPUTE},
                                                      {AccelKind::Char, '1', CM_DRUG_INFO_1},
                                                      {AccelKind::Char, '2', CM_DRUG_INFO_2},
                                                      {AccelKind::Ctrl, 'F', CM_SHOW_FILE},
                                                      {AccelKind::Ctrl, 'D', CM_DIAGNOSIS},
                                                      {AccelKind::Ctrl, 'E', CM_END_NEW},
                                                      {AccelKind::Ctrl, 'W', CM_END_SAME},
                                                      {AccelKind::Ctrl, 'Z', CM_CANCEL_VISIT},
                                                      {AccelKind::Ctrl, 'R', CM_SAME_AS_BEFORE},
                                                      {AccelKind::Ctrl, 'B', CM_DELETE_PREV_ITEM},
                                                      {AccelKind::Ctrl, 'K', CM_DELETE_PREV_VISIT},
                                                      {AccelKind::Ctrl, 'L', CM_SPARE_FIELD},
                                                      {AccelKind::Ctrl, 'A', CM_VIEWER},
                                                      {AccelKind::Ctrl, 'T', CM_DELETE_VISIT},
                                                      {AccelKind::Ctrl, 'G', CM_NON_PUBLIC},
                                                      {AccelKind::Virtual, VK_ESCAPE, CM_CANCEL_VISIT},
                                                  })}};

// Ctrl+E and Escape both close here, whereas in the daily record they are two different commands,
// so neither can move into the shared list.
const AcceleratorTableRegistrar kPointsMemoKeys{{kPointsMemoAccelerators,
                                                 EntryKeysAnd({
                                                     {AccelKind::Ctrl, 'E', CM_DW_CLOSE},
                                                     {AccelKind::Virtual, VK_ESCAPE, CM_DW_CLOSE},
                                                 })}};

}  // namespace
