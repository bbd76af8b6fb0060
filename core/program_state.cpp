/*
 * Holds the program-wide values with their defaults, copies the shared frame geometry into a
 * window's attributes and reads the system version.
 */
#include "core/program_state.h"

#include "platform/window.h"

#include <cstdio>
#include <sys/utsname.h>

FrameGeometryRecord FrameGeometry{0, 0, 1024, 740};

void PlaceAtFrameGeometry(TWindowAttr& attr) {
  attr.X = FrameGeometry.x;
  attr.Y = FrameGeometry.y;
  attr.W = FrameGeometry.width;
  attr.H = FrameGeometry.height;
}
const char* const StatusBarFontFace = "ＭＳ ゴシック";
int ElectronicClaimsEnabled = 0;
int PrintDialogWanted = 0;
// The program runs on a system of the modern family only.
int IsWindowsNT = 1;
char ProgramFontFace[64] = "ＭＳ ゴシック";
MokClient* MainClient = nullptr;

SystemVersion QuerySystemVersion() {
  SystemVersion v;
  struct utsname u;
  // A release of "6.8.0-45-generic" gives 6, 8 and 0, as reading stops at the dash; parts that are
  // not read stay 0.
  if (::uname(&u) == 0) std::sscanf(u.release, "%d.%d.%d", &v.major, &v.minor, &v.build);
  return v;
}
