// Program-wide values the main frame sets at start-up and every window reads.
#pragma once

class TFont;
class MokClient;
struct TWindowAttr;

// Every frame window of the program takes its place and size from these.
struct FrameGeometryRecord {
  int x, y, width, height;
};
extern FrameGeometryRecord FrameGeometry;
// Places a frame window (its Attr) where FrameGeometry says, at its size.
void PlaceAtFrameGeometry(TWindowAttr& attr);

// The status lines' font face and height, shared by every frame.
extern const char* const StatusBarFontFace;
constexpr int StatusBarFontHeight = 12;

extern int ElectronicClaimsEnabled;
extern int PrintDialogWanted;
extern int IsWindowsNT;
// The face the program draws its texts in ("font" of the extra settings).
extern char ProgramFontFace[64];

// The main client while it exists.
extern MokClient* MainClient;

// The operating system's version for the status line.
struct SystemVersion {
  int major = 0, minor = 0, build = 0;
};
SystemVersion QuerySystemVersion();
