// Platform internals: the outer rectangle of a top-level window, its frame
// (title bar and borders the window manager draws) included.
//
// Callers read a window's rectangle and put it back to keep its place and
// size between showings, so reading and placing speak of the same, outer,
// rectangle: a window put back where it was neither moves nor grows. Qt
// places a window by its frame but sizes it by its inside, and knows the
// frame only once the window manager has drawn it; until then the frame
// last seen on a window of the program stands in for it.
#pragma once

#include "platform/win_types.h"

class QWidget;

// The window's rectangle on the screen with its frame.
TRect OuterRectOf(const QWidget* window);

// Places the window so that its frame's corner is at outer's and the whole
// window, frame included, is outer's size. Where the frame is not known
// yet, the size is put right once it is.
void PlaceOuterRect(QWidget* window, const TRect& outer);
