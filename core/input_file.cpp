#include "core/input_file.h"

#include "core/archive_pack.h"
#include "core/chart_file.h"
#include "core/era_date.h"
#include "core/folder_services.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

ChartReadHooks g_hooks;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string FolderSetting(const char* value) { return std::string(value, ::strnlen(value, kFolderPathSize)); }

// Whether text holds c as a character of its own (not the second byte of a
// double-byte character).
bool HoldsCharacter(std::string_view text, char c) { return sjis::FindChar(text, c) != std::string_view::npos; }

// Whether the character that ends at byte end is a single-byte letter. A
// full-width or Japanese letter is none, whatever its second byte looks
// like ("Ｋ" ends in the byte of "j").
bool AsciiLetterEndsAt(std::string_view text, size_t end) {
  return end > 0 && end <= text.size() && IsLetter(text[end - 1]) && !sjis::IsSecondByteAt(text, end - 1);
}

// A full path: it holds a drive and a "\", or it begins with a separator
// (the folders of this program on Linux have no drive, "/srv/mok\") and
// holds a further one.
bool IsFullPath(std::string_view typed) {
  if (HoldsCharacter(typed, ':') && HoldsCharacter(typed, '\\')) return true;
  if (typed.empty() || !IsSeparator(typed[0])) return false;
  return HoldsCharacter(typed.substr(1), '\\') || HoldsCharacter(typed.substr(1), '/');
}

std::string WithPath(const char* format, const std::string& a, const char* b = nullptr) {
  size_t size = std::strlen(format) + a.size() + (b ? std::strlen(b) : 0) + 1;
  std::string out(size, '\0');
  int n = b ? std::snprintf(&out[0], size, format, a.c_str(), b) : std::snprintf(&out[0], size, format, a.c_str());
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

}  // namespace

ChartReadHooks SetChartReadHooks(const ChartReadHooks& hooks) {
  ChartReadHooks previous = g_hooks;
  g_hooks = hooks;
  return previous;
}

InputFile::InputFile(TWindow* owner, char* name, size_t nameSize, ChartBuffers& chart, bool showMessages,
                     bool keepRecord)
    : owner_(owner), chart_(chart), showMessages_(showMessages), keepRecord_(keepRecord) {
  Open(name, nameSize);
}

InputFile::InputFile(TWindow* owner, char* name, size_t nameSize, ChartBuffers& chart, bool showMessages,
                     bool keepRecord, std::string_view fileBytes)
    : owner_(owner), chart_(chart), showMessages_(showMessages), keepRecord_(keepRecord), kept_(fileBytes) {
  // Only a full path names the file the bytes came from; any other name is
  // looked up and read as ever.
  useKept_ = nameSize > 0 && IsFullPath(std::string_view(name, ::strnlen(name, nameSize)));
  Open(name, nameSize);
}

void InputFile::Open(char* name, size_t nameSize) {
  TodayInfo today;
  GetToday(today);
  thisYear_ = today.year;
  thisMonth_ = today.month;

  if (nameSize == 0) return;
  std::string typed(name, ::strnlen(name, nameSize));
  std::string path;
  ok_ = Resolve(typed, path);
  if (ok_ && path.size() >= nameSize) {
    // The caller could not hold the path it is to get back.
    Show("ファイル名に間違いがあります。");
    ok_ = false;
  }
  if (!ok_) {
    name[0] = '\0';
    return;
  }
  std::memcpy(name, path.c_str(), path.size() + 1);
  // Reports a wrong date by itself; the chart is read all the same.
  (void)CheckDiseaseDates(chart_.header, chart_.diseases);
}

bool InputFile::Resolve(const std::string& typed, std::string& path) {
  const int thisYY = thisYear_ % 100;
  if (typed.empty() || !IsDigit(typed.back())) {
    Show("ファイル名に間違いがあります。");
    return false;
  }
  const bool hasColon = HoldsCharacter(typed, ':');
  bool prefixOfThisYear = false;

  const bool fullPath = IsFullPath(typed);
  if (fullPath) {
    path = typed;
  } else {
    // The chart's tail: the category letter and the number (k123). A name
    // of digits only has no letter to find the folder by.
    size_t digits = typed.size();
    while (digits > 0 && IsDigit(typed[digits - 1])) --digits;
    if (!AsciiLetterEndsAt(typed, digits)) {
      Show("ファイル名に間違いがあります。");
      return false;
    }
    const std::string tail = typed.substr(digits - 1);
    const char letter = tail[0];
    const std::string place = std::string(1, letter) + "\\" + tail;
    const std::string system = FolderSetting(Settings.spath);

    if (!IsDigit(typed[0]) && !hasColon) {
      path = FolderSetting(Settings.wpath[0]) + place;
      OfferMemo(thisYY, tail);
    } else if (!IsDigit(typed[0])) {
      size_t colon = typed.find(':');
      if (!AsciiLetterEndsAt(typed, colon)) {
        Show("ファイル名に間違いがあります。");
        return false;
      }
      path = std::string(1, typed[colon - 1]) + ":\\" + place;
    } else {
      size_t prefixLength = 0;
      while (IsDigit(typed[prefixLength])) ++prefixLength;
      const std::string prefix = typed.substr(0, prefixLength);
      if (prefixLength > 8) {  // no year and month is that long
        Show("ファイル名に間違いがあります。");
        return false;
      }
      const long p = std::atol(prefix.c_str());
      if (prefixLength == 2) {
        // A year: its newest closed month that holds the chart.
        OfferMemo(static_cast<int>(p), tail);
        const int firstMonth = p == thisYY ? thisMonth_ - 1 : 12;
        const bool show = showMessages_;
        showMessages_ = false;
        std::string last;
        bool found = false;
        // A damaged chart ends the search: an older month's chart in its
        // place would start this month from the wrong visits.
        for (int month = firstMonth; month >= 1 && !found && damagedSection == ChartSection::None; --month) {
          char monthText[12];
          std::snprintf(monthText, sizeof monthText, "%02d", month);
          last = system + prefix + monthText + "\\" + place;
          found = ReadChartAt(last);
        }
        showMessages_ = show;
        if (damagedSection != ChartSection::None) {
          ShowDamage();
          return false;
        }
        if (!found) {
          Show(WithPath("%s ファイルはありません。", last.empty() ? prefix + tail : last));
          return false;
        }
        path = last;
        inOwnFolder = InOwnFolder(path, false);
        ApplyResetRule(false);
        return true;
      }
      path = system + prefix + "\\" + place;
      OfferMemo(static_cast<int>(p / 100 % 100), tail);
      if (p / 100 != thisYY) ++otherYear;
      prefixOfThisYear = p / 100 == thisYY;
      if (prefixOfThisYear && files::FileExists(place)) {
        Show("ファイルは今月既に作られているので、それを呼び出します。");
        path = place;
      }
    }
  }

  const bool plainName = !fullPath && !hasColon && !IsDigit(typed[0]);
  inOwnFolder = useKept_ ? -1 : InOwnFolder(path, plainName);
  if (!ReadChartAt(path)) {
    Show("ファイルに間違いがあります。");
    return false;
  }
  ApplyResetRule(prefixOfThisYear);
  return true;
}

// A closed month's chart is never the own folder's, even where the system
// folder is the own work folder (as it always is after the current-folder
// rule): read without keeping the record, it must start a new month.
bool InputFile::OwnFolderChart(const std::string& path) { return InOwnFolder(path, false) != 0; }

int InputFile::InOwnFolder(const std::string& path, bool plainName) {
  ArchivePlace place;
  if (ParseArchivePath(path, FolderSetting(Settings.spath), place)) return 0;
  return plainName || files::PathInFolder(path, FolderSetting(Settings.wpath[0])) ? 1 : 0;
}

bool InputFile::ReadChartAt(const std::string& path) {
  ArchivePlace place;
  const bool archive = ParseArchivePath(path, FolderSetting(Settings.spath), place);
  std::string file = path;
  if (archive && !ChoosePack(place, showMessages_, file)) return false;

  std::string bytes;
  if (useKept_ && !archive) {
    bytes.assign(kept_.data(), kept_.size());
  } else if (!files::ReadFile(file, bytes)) {
    Show(WithPath("%s ファイルはありません。", file));
    return false;
  }
  size_t start = 0;
  if (archive) {
    start = FindChartInPack(bytes, place.number);
    if (start == std::string::npos) return false;
    if (place.year != thisYear_ % 100) otherYear = 1;
  }
  const std::string_view chartBytes = std::string_view(bytes).substr(start);
  ChartFileOffsets offsets;
  ChartSection damaged = ParseChartFile(chartBytes, chart_, &offsets);
  // A chart file of its own ends where its bytes end: a 0x03 that ends its
  // record text early would leave what follows out of every store.
  if (damaged == ChartSection::None && !archive && offsets.recordTextEnd < chartBytes.size()) {
    damaged = ChartSection::RecordText;
    offsets.damage = offsets.recordTextEnd;
  }
  if (damaged != ChartSection::None) {
    damagedSection = damaged;
    damagedAt = PlaceIn(file, bytes, start + offsets.damage);
    ShowDamage();
    return false;
  }
  recordText = PlaceIn(file, bytes, start + offsets.recordText);
  return true;
}

void InputFile::ShowDamage() {
  char where[64];
  std::snprintf(where, sizeof where, "\n%zu バイト目 (%d 行目)", damagedAt.byte, damagedAt.line);
  const char* section = ChartSectionName(damagedSection);
  Show(WithPath("%s ファイルの %s に文法上の誤りがあります。", damagedAt.file, section) + where);
}

InputFile::FilePlace InputFile::PlaceIn(const std::string& file, std::string_view bytes, size_t offset) {
  FilePlace place;
  place.file = file;
  if (offset > bytes.size()) offset = bytes.size();
  place.byte = offset + 1;
  const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  place.line = 1 + static_cast<int>(std::count(bytes.begin(), end, '\n'));
  return place;
}

// A chart of another year, or of this year but not from the own folder, or
// typed with this year's month prefix, starts a new month's record text,
// unless the caller keeps the record as stored.
void InputFile::ApplyResetRule(bool prefixOfThisYear) {
  int reset = 0;
  const char* text = chart_.recordText;
  const size_t length = static_cast<size_t>(RecordTextEnd(text));
  if (length >= 10) {
    // The month header runs from after the eight flags to the first visit.
    size_t end = 9;
    while (end < length && text[end] != '!' && text[end] != 0x04) ++end;
    DateYmd month;
    // A header that is not a date says nothing about the month; emptying the
    // record on it could lose a month of visits when the chart is stored.
    if (ParseEraDate(std::string_view(text + 9, end - 9), month, thisYear_, 1) >= 0) {
      if (month.year == thisYear_) {
        if (!inOwnFolder) reset = 1;
      } else {
        ++otherYear;
        reset = 1;
      }
    }
  }
  if (prefixOfThisYear) ++reset;
  if (reset != 0 && !keepRecord_) {
    StartEmptyMonth(chart_.recordText);
  }
}

void InputFile::Show(const std::string& text) {
  if (!showMessages_) return;
  MessageBox(owner_, text.c_str(), owner_ ? ApplicationBoxCaption() : "エラー", MB_OK);
}

void InputFile::OfferMemo(int year, const std::string& chartKey) {
  if (g_hooks.checkMemo) g_hooks.checkMemo(owner_, year, chartKey.c_str());
}
