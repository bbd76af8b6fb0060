// Platform internals: Qt keys <-> the virtual key codes the program's
// handlers compare with.
#pragma once

#include <Qt>

class QKeyEvent;

// 0 for a key the program has no code for.
unsigned VirtualKeyOf(const QKeyEvent* e);
Qt::Key QtKeyOf(unsigned virtualKey);
