// Platform internals: the rectangle of a top-level window, which is its
// outer one, the frame (title bar and borders the window manager draws)
// included, for creating, reading, moving and sizing alike.
//
// Callers read a window's rectangle and put it back to keep its place and
// size between showings: a window put back where it was neither moves nor
// grows. Qt places a window by its frame's corner but sizes it by its
// inside, and knows the frame only once the window manager has drawn it
// round the mapped window. Each window's frame is its own: a window
// manager frames a fixed-size window (a dialog) otherwise than one the user
// may resize (under openbox a 1-pixel bottom edge against a 5-pixel grip).
// Until a window's own frame is known its inside is sized from the frame
// last seen on a window of its kind, and the outer rectangle asked for is
// the window's rectangle; once the frame arrives the inside is put right so
// that the window has the asked outer size. A window read before either its
// frame is known or a size asked of it (a dialog, whose inside is its
// template's) is read with the frame taken for it, and a size then asked is
// reckoned from that reading: the window keeps the inside the reading and
// the size imply, and its own frame goes round it.
#pragma once

#include "platform/win_types.h"

class QWidget;

// The window's rectangle on the screen with its frame.
TRect OuterRectOf(QWidget* window);

// Places the window so that its frame's corner is at outer's and the whole
// window, frame included, is outer's size.
void PlaceOuterRect(QWidget* window, const TRect& outer);

// Moves the window's frame corner to x, y, its size kept.
void MoveOuterTo(QWidget* window, int x, int y);

// Sizes the whole window, frame included, leaving its place to whoever
// gave it one (the window manager, for a window the program never placed).
void SizeOuterRect(QWidget* window, int width, int height);

