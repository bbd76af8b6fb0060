#include "core/settings.h"

#include "core/folder_services.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

SettingsRecord Settings{};

namespace {

// The file as the last successful LoadIniFile read it.
std::string g_iniAsRead;
bool g_iniRead = false;

constexpr size_t kLineMax = 1024;
constexpr size_t kExtraLineMax = 511;

const char* const kKeys[] = {"spath", "wpath",   "port", "RS232C", "printerdisable", "displayrate", "rpscroll",
                             "porgx", "porgy",   "code", "ken",    "kokuho",         "clinic",      "tel"};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

void Show(TWindow* owner, const char* text) { MessageBox(owner, text, ApplicationBoxCaption(), MB_OK); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A key matches the text before the first "=" of its line, blanks trimmed:
// a value never decides a key ("clinic=Newport" is not port).
bool SplitKeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = Trim(line.substr(0, eq));
  value = line.substr(eq + 1);
  while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  return true;
}

bool SetFolder(char (&dst)[kFolderPathSize], std::string_view folder) { return SetFolderSetting(dst, folder); }

long LeadingInt(std::string_view text) {
  std::string s(text);
  return std::strtol(s.c_str(), nullptr, 10);
}

enum class LineResult { Ok, TooLong };

LineResult ApplyKeyLine(int keyIndex, std::string_view value, TWindow* owner, SettingsRecord& s) {
  switch (keyIndex) {
    case 0:  // spath
      if (!SetFolder(s.spath, value)) return LineResult::TooLong;
      (void)sjis::CopyBounded(s.spathAsRead, sizeof s.spathAsRead, value);  // fits: the folder did
      break;
    case 1: {  // wpath
      for (auto& slot : s.wpath) slot[0] = '\0';
      int slot = 0;
      size_t pos = 0;
      bool dropped = false;
      while (pos <= value.size()) {
        size_t comma = value.find(',', pos);
        if (comma == std::string_view::npos) comma = value.size();
        std::string_view entry = value.substr(pos, comma - pos);
        pos = comma + 1;
        // An empty entry ends the list: a blank slot would otherwise become
        // the root folder "\" as a mirror.
        if (Trim(entry).empty()) break;
        if (slot == kWorkFolderSlots) {
          dropped = true;
          break;
        }
        if (!SetFolder(s.wpath[slot], entry)) return LineResult::TooLong;
        if (slot == 0) (void)sjis::CopyBounded(s.wpath0AsRead, sizeof s.wpath0AsRead, entry);  // as the folder
        ++slot;
      }
      if (dropped) {
        char msg[64];
        std::snprintf(msg, sizeof msg, "LAN は最初の %d だけ有効です。", kWorkFolderSlots);
        Show(owner, msg);
      }
      break;
    }
    case 2:
      if (!sjis::CopyBounded(s.port, sizeof s.port, value)) return LineResult::TooLong;
      break;
    case 3: s.RS232C = static_cast<int>(LeadingInt(value)); break;
    case 4: s.printerdisable = static_cast<int>(LeadingInt(value)); break;
    case 5: s.displayrate = static_cast<int>(LeadingInt(value)); break;
    case 6: {
      s.rpscroll[0] = static_cast<int>(LeadingInt(value));
      size_t x = value.find('X');
      s.rpscroll[1] = x == std::string_view::npos ? 0 : static_cast<int>(LeadingInt(value.substr(x + 1)));
      break;
    }
    case 7: s.porgx = static_cast<int>(LeadingInt(value)); break;
    case 8: s.porgy = static_cast<int>(LeadingInt(value)); break;
    case 9:
      if (!sjis::CopyBounded(s.code, sizeof s.code, value)) return LineResult::TooLong;
      break;
    case 10: s.ken = static_cast<int>(LeadingInt(value)); break;
    case 11: s.kokuho = static_cast<int>(LeadingInt(value)); break;
    case 12:
      if (!sjis::CopyBounded(s.clinic, sizeof s.clinic, value)) return LineResult::TooLong;
      break;
    case 13:
      if (!sjis::CopyBounded(s.tel, sizeof s.tel, value)) return LineResult::TooLong;
      break;
  }
  return LineResult::Ok;
}

}  // namespace

bool LoadIniFile(TWindow* owner) {
  std::string text;
  if (!files::ReadFile("mok.ini", text)) {
    Show(owner, "mok.ini ファイルがありません。");
    return false;
  }

  // Everything is read into a copy first: a faulty file leaves the settings
  // in force untouched (the settings dialog reads the file again).
  SettingsRecord s = Settings;
  int count = 0;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (line.size() > kLineMax) line = line.substr(0, sjis::SafeCutLength(line, kLineMax));

    size_t star = line.find('*');
    if (star != std::string_view::npos) {
      // The rest of the file after the "*" is the extra block. A block that
      // does not fit whole is refused: kept cut, the settings dialog would
      // write the cut block back and what stood after it would be lost.
      size_t blockStart = static_cast<size_t>(line.data() - text.data()) + star + 1;
      std::string_view block(text.data() + blockStart, text.size() - blockStart);
      size_t keep = sjis::SafeCutLength(block, kExtraBlockSize - 1);
      if (keep != block.size()) {
        char msg[160];
        std::snprintf(msg, sizeof msg,
                      "MOK.INI ファイルに異常があります。\n%d 行目: * の後が %d バイトを超えているか、"
                      "文字でないバイトがあります。",
                      lineNo, kExtraBlockSize - 1);
        Show(owner, msg);
        return false;
      }
      std::memcpy(s.extra, block.data(), keep);
      s.extra[keep] = '\0';
      break;
    }

    std::string_view key, value;
    if (!SplitKeyLine(line, key, value)) continue;
    int keyIndex = -1;
    for (int k = 0; k < kKeyCount; ++k) {
      if (key == kKeys[k]) {
        keyIndex = k;
        break;
      }
    }
    if (keyIndex < 0) continue;
    ++count;
    if (ApplyKeyLine(keyIndex, value, owner, s) == LineResult::TooLong) {
      char msg[160];
      std::snprintf(msg, sizeof msg, "MOK.INI ファイルに異常があります。\n%d 行目: %s が長すぎます。", lineNo,
                    kKeys[keyIndex]);
      Show(owner, msg);
      return false;
    }
  }

  // A display rate below 1 would divide by zero in every preview.
  if (count != kKeyCount || s.displayrate < 1) {
    Show(owner, "MOK.INI ファイルに異常があります。");
    return false;
  }

  // The program works in the folder it was started in: when that is not the
  // system folder, it becomes the system folder and the own work folder, and
  // no mirrors are used. The comparison ignores case as the desk system did,
  // and the folder keeps its real spelling. The folders are compared as the
  // file system finds them too: a clinic folder reached through a link or a
  // mount is the system folder all the same.
  bool exact = true;
  std::string current = files::CurrentFolder(&exact);
  if (!files::IsCurrentFolder(s.spath)) {
    if (!exact) {
      // Its name could not be written in the settings or the data: every
      // file of it would be looked for in a folder that does not exist.
      std::string text = "フォルダ " + current + " の名前に使えない文字があります。";
      Show(owner, text.c_str());
      return false;
    }
    if (current.size() > static_cast<size_t>(kFolderPathSize) - 2) {
      Show(owner, "システムフォルダのパス名が長すぎます。");
      return false;
    }
    std::string folder = files::WithoutFinalSeparator(current) + "\\";
    std::snprintf(s.spath, sizeof s.spath, "%s", folder.c_str());
    std::snprintf(s.wpath[0], sizeof s.wpath[0], "%s", folder.c_str());
    for (int i = 1; i < kWorkFolderSlots; ++i) s.wpath[i][0] = '\0';
  }
  // Without an own work folder no chart could be stored.
  if (s.wpath[0][0] == '\0') {
    Show(owner, "MOK.INI ファイルに異常があります。");
    return false;
  }

  Settings = s;
  g_iniAsRead = std::move(text);
  g_iniRead = true;
  return true;
}

namespace {

// The value of a key as SaveIniFile writes it.
std::string IniValue(int keyIndex, const SettingsRecord& s) {
  switch (static_cast<IniKey>(keyIndex)) {
    case IniKey::spath: return s.spath;
    case IniKey::wpath: return WorkFolderList(s);
    case IniKey::port: return s.port;
    case IniKey::RS232C: return std::to_string(s.RS232C);
    case IniKey::printerdisable: return std::to_string(s.printerdisable);
    case IniKey::displayrate: return std::to_string(s.displayrate);
    case IniKey::rpscroll: {
      char scroll[32];
      if (s.rpscroll[1] != 0)
        std::snprintf(scroll, sizeof scroll, "%dX%d", s.rpscroll[0], s.rpscroll[1]);
      else
        std::snprintf(scroll, sizeof scroll, "%d", s.rpscroll[0]);
      return scroll;
    }
    case IniKey::porgx: return std::to_string(s.porgx);
    case IniKey::porgy: return std::to_string(s.porgy);
    case IniKey::code: return s.code;
    case IniKey::ken: return std::to_string(s.ken);
    case IniKey::kokuho: return std::to_string(s.kokuho);
    case IniKey::clinic: return s.clinic;
    case IniKey::tel: return s.tel;
  }
  return std::string();
}

bool WriteIni(const char* folder, const std::string& text) {
  std::string path = std::string(folder ? folder : "") + "mok.ini";
  if (!files::ReplaceFile(path, text)) {
    MessageBox(nullptr, "Can't open mok.ini", "", MB_OK);
    return false;
  }
  return true;
}

}  // namespace

bool SaveIniFile(const char* folder) {
  std::string out;
  for (int k = 0; k < kKeyCount; ++k) out += std::string(kKeys[k]) + "=" + IniValue(k, Settings) + "\r\n";
  if (Settings.extra[0]) {
    out += '*';
    out += Settings.extra;
  }
  return WriteIni(folder, out);
}

bool SaveIniFileChanges(const char* folder, unsigned changedKeys) {
  if (!g_iniRead) return SaveIniFile(folder);
  const std::string& text = g_iniAsRead;
  std::string out;
  out.reserve(text.size() + 64);
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    size_t next = end == std::string::npos ? text.size() : end + 1;
    std::string_view line(text.data() + pos, next - pos);
    // From the "*" on, everything is the extra block, kept as read.
    if (line.find('*') != std::string_view::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    std::string_view body = line;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.remove_suffix(1);
    std::string_view key, value;
    int keyIndex = -1;
    if (SplitKeyLine(body, key, value)) {
      for (int k = 0; k < kKeyCount; ++k)
        if (key == kKeys[k]) keyIndex = k;
    }
    if (keyIndex >= 0 && (changedKeys & (1u << keyIndex))) {
      size_t eq = body.find('=');
      out.append(body.substr(0, eq + 1));
      out += IniValue(keyIndex, Settings);
      out.append(line.substr(body.size()));
    } else {
      out.append(line);
    }
    pos = next;
  }
  return WriteIni(folder, out);
}

bool SetFolderSetting(char (&dst)[kFolderPathSize], std::string_view folder) {
  std::string f(folder);
  // A folder typed the Linux way already ends with its separator.
  bool endsWithSeparator = files::EndsWithBackslash(f) || (!f.empty() && f.back() == '/');
  if (!endsWithSeparator) f.push_back('\\');
  if (f.size() >= static_cast<size_t>(kFolderPathSize)) return false;
  std::memcpy(dst, f.data(), f.size());
  dst[f.size()] = '\0';
  return true;
}

int GetExtraSetting(const char* key, char* value, int valueSize) {
  std::string_view block(Settings.extra);
  std::string_view want = Trim(key ? key : "");
  size_t pos = 0;
  while (pos < block.size()) {
    size_t end = block.find('\n', pos);
    if (end == std::string_view::npos) end = block.size();
    std::string_view line = block.substr(pos, end - pos);
    pos = end + 1;
    if (line.size() > kExtraLineMax) line = line.substr(0, sjis::SafeCutLength(line, kExtraLineMax));
    std::string_view k, v;
    if (!SplitKeyLine(line, k, v) || k != want) continue;
    // The caller's buffer says how much of a value it wants.
    if (value && valueSize > 0) (void)sjis::CopyBounded(value, static_cast<size_t>(valueSize), v);
    return 1;
  }
  return 0;
}

std::string WorkFolderList(const SettingsRecord& s) {
  std::string list;
  for (int i = 0; i < kWorkFolderSlots && s.wpath[i][0]; ++i) {
    if (i) list += ',';
    list += s.wpath[i];
  }
  return list;
}

int WorkFolderCount() {
  int n = 0;
  while (n < kWorkFolderSlots && Settings.wpath[n][0]) ++n;
  return n;
}
