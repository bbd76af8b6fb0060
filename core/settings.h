// The values of mok.ini in memory, read once at start-up.
#pragma once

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
bool LoadIniFile(TWindow* owner);
// Writes Settings as "<folder>mok.ini". False (and a message) when it cannot.
bool SaveIniFile(const char* folder);
// 1 and the value copied (at most valueSize - 1 bytes) when a line of the
// extra block has the key; else 0 and value untouched.
int GetExtraSetting(const char* key, char* value, int valueSize);

// The number of work folders in use (slots up to the first empty one).
int WorkFolderCount();
