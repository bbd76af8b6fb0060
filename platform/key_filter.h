// The keyboard hook of the dialogs. While a dialog has installed the hook,
// every key press is sent, before the focused control sees it, to
// CurrentDialog as WM_USER + 7 (wParam the virtual key code, lParam the key
// flags); for VK_RETURN the dialog's swallow-Enter flag decides whether the
// control still gets the key. Key releases are not reported. With no
// CurrentDialog keys pass untouched.
//
// The same application-wide filter turns keys of a frame's accelerator table
// into the frame's commands.
#pragma once

#include "platform/win_types.h"

enum : unsigned { WM_HOOKKEY = WM_USER + 7 };

// A handle for one installation; 0 is never a valid handle.
using KeyHookHandle = int;
KeyHookHandle InstallKeyHook();
// Removing a handle that is not installed (or 0) does nothing.
void RemoveKeyHook(KeyHookHandle handle);
bool KeyHookInstalled();

// Installs the filter on the application; TApplication and the test main
// call it once a QApplication exists (calling it again does nothing).
void InstallKeyFilter();
