#include "admin/registration_town.h"

#include "core/settings.h"
#include "core/table_file.h"

#include <cstring>
#include <string>

namespace registration {

bool ReadTownList(TWindow* owner, std::vector<char>& records) {
  // The lines and the reader's end record.
  constexpr int kCapacity = kTownLines + 1;
  std::vector<char> table(static_cast<size_t>(kCapacity) * kTownWidth, '\0');
  std::string path = std::string(Settings.wpath[0]) + "town.whp";
  int count = 0;
  if (InputTableFile(owner, path.c_str(), table.data(), kCapacity, kTownWidth, &count) == kTableMissing) return false;
  // The pick list ends at a record that begins with NUL, the reader's at the
  // one that begins with 0x1A.
  int lines = count > 0 ? count - 1 : 0;
  records.assign(table.begin(), table.begin() + static_cast<long>(lines) * kTownWidth);
  // An empty line would end the pick list early: it shows as a blank.
  for (int i = 0; i < lines; ++i)
    if (records[static_cast<size_t>(i) * kTownWidth] == '\0') records[static_cast<size_t>(i) * kTownWidth] = ' ';
  records.insert(records.end(), kTownWidth, '\0');
  return true;
}

}  // namespace registration
