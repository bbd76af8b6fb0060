// The values of mok.ini in memory, read once at start-up.
#pragma once

#include <string>
#include <string_view>

constexpr int kFolderPathSize = 96;   // 95 characters and the NUL
constexpr int kWorkFolderSlots = 5;   // the own work folder and four mirrors
constexpr int kExtraBlockSize = 1025;

struct SettingsRecord {
  char spath[kFolderPathSize];                     // system folder, ends with "\"
  char wpath[kWorkFolderSlots][kFolderPathSize];   // slot 0 own, 1-4 mirrors; ends at the first empty slot
  // A COM name as on the desk ("COM1") or a Linux device path ("/dev/ttyUSB0"),
  // which does not fit the desk's seven characters.
  char port[64];
  int RS232C;
  int printerdisable;
  int displayrate;
  int rpscroll[2];
  int porgx;
  int porgy;
  char code[16];
  int ken;
  int kokuho;
  char clinic[1025];
  char tel[1025];
  char extra[kExtraBlockSize];  // everything after the "*", from the line end that follows it
  char spathAsRead[32];         // the system folder and work folder 0 as the file gives them
  char wpath0AsRead[32];
};

extern SettingsRecord Settings;

class TWindow;

// Reads mok.ini of the current folder into Settings. A missing or faulty file
// shows its message and returns false: the program must then end.
[[nodiscard]] bool LoadIniFile(TWindow* owner);
// Writes Settings as "<folder>mok.ini". False (and a message) when it cannot.
[[nodiscard]] bool SaveIniFile(const char* folder);

// The fourteen keys of mok.ini, in the order of the file.
enum class IniKey { spath, wpath, port, RS232C, printerdisable, displayrate, rpscroll, porgx, porgy, code, ken,
                    kokuho, clinic, tel };
constexpr unsigned IniKeyBit(IniKey key) { return 1u << static_cast<unsigned>(key); }

// Writes "<folder>mok.ini" as it was last read, with the values of the keys
// in changedKeys (a set of IniKeyBit) taken from Settings. Every other line,
// the extra block and the line ends stay byte for byte as read: a folder
// that the current-folder rule replaced in Settings, or a value the file
// spells its own way, is never written over by a change of another key.
// Without a file read before, the whole of Settings is written. False (and a
// message) when it cannot be written.
[[nodiscard]] bool SaveIniFileChanges(const char* folder, unsigned changedKeys);

// Copies a folder into a setting with its final separator: "\" is appended
// unless the folder already ends with "\" or "/" (a 0x5C that is the second
// byte of a double-byte character is no separator). False, and dst
// untouched, when it does not fit.
[[nodiscard]] bool SetFolderSetting(char (&dst)[kFolderPathSize], std::string_view folder);
// 1 and the value copied (at most valueSize - 1 bytes) when a line of the
// extra block has the key; else 0 and value untouched.
int GetExtraSetting(const char* key, char* value, int valueSize);

// The number of work folders in use (slots up to the first empty one).
int WorkFolderCount();
// The work folders in use joined by commas, as the wpath line of mok.ini
// holds them.
std::string WorkFolderList(const SettingsRecord& s);
