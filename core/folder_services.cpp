/*
 * Turns a folder's listing into fixed-width rows and hands the other requests on to files::. The
 * listing is filtered, sorted by FolderRowNumber and only then cut to the caller's capacity, so a
 * short array holds the lowest numbers. Folder creation and change turn a bool into 0 or -1.
 */
#include "core/folder_services.h"

#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

long FolderRowNumber(const char* row) {
  std::string_view name(row, ::strnlen(row, kFolderRowWidth));
  size_t position = 1;
  return name.empty() ? 0 : ReadDigits(name, position);
}

int ListFolderSorted(FolderRow* rows, int capacity, std::string_view folder, bool showMessages) {
  std::vector<files::FolderEntry> entries;
  // These point into entries, which must not grow or be reordered once the first pointer is taken.
  std::vector<const files::FolderEntry*> found;
  if (files::ListFolder(folder, entries)) {
    for (const files::FolderEntry& e : entries) {
      if (e.isFolder || e.isHidden || e.name.empty()) continue;
      // The row must hold the name, its NUL, the size and the size's NUL.
      char size[24];
      int sizeLen = std::snprintf(size, sizeof size, "%lld", static_cast<long long>(e.size));
      // "k123" with 2048 bytes needs 4 + 1 + 4 + 1 = 10 of the 32.
      if (e.name.size() + 1 + static_cast<size_t>(sizeLen) + 1 > kFolderRowWidth) continue;
      found.push_back(&e);
    }
  }
  // A failed listing and a folder holding only skipped files both end here.
  if (found.empty()) {
    if (showMessages) {
      std::string caption = std::string(folder) + "\\*.*" + " フォルダはありません。";
      MessageBox(nullptr, "", caption.c_str(), MB_OK);
    }
    return -1;
  }
  std::stable_sort(found.begin(), found.end(), [](const files::FolderEntry* a, const files::FolderEntry* b) {
    return FolderRowNumber(a->name.c_str()) < FolderRowNumber(b->name.c_str());
  });
  int limit = std::min(capacity, kFolderRowsMax);
  int n = 0;
  for (const files::FolderEntry* e : found) {
    if (n >= limit) break;
    char* row = rows[n++];
    std::memset(row, 0, kFolderRowWidth);
    std::memcpy(row, e->name.data(), e->name.size());
    // The zeroed row already supplies the name's NUL, so the size starts one byte after it.
    std::snprintf(row + e->name.size() + 1, kFolderRowWidth - e->name.size() - 1, "%lld",
                  static_cast<long long>(e->size));
  }
  return n;
}

void StripTrailingEof(std::string_view path) {
  // A missing file fails to open and is left alone.
  (void)files::StripTrailingEofByte(path);
}

int MakeFolder(std::string_view path) { return files::MakeFolder(path) ? 0 : -1; }

int ChangeDir(std::string_view path) { return files::ChangeFolder(path) ? 0 : -1; }
