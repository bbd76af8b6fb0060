/*
 * Translates between Qt keys and virtual key codes in both directions: letters and digits pass
 * through unchanged, F1 to F12 by their distance from F1, and the rest through one shared table.
 */
#include "platform/key_codes.h"

#include "platform/win_types.h"

#include <QKeyEvent>

namespace {
struct KeyPair {
  Qt::Key qt;
  unsigned vk;
};
// Searched from the top in both directions, so order matters where a code appears twice: VK_RETURN
// turns back into Key_Return, never Key_Enter.
const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
};
}  // namespace

unsigned VirtualKeyOf(const QKeyEvent* e) {
  int k = e->key();
  // Letters and digits are their upper-case ASCII codes in both worlds.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return unsigned(k);
  // F5 is 4 past F1 and becomes VK_F1 + 4; this relies on both sets numbering F1 to F12 without
  // gaps.
  if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return VK_F1 + unsigned(k - Qt::Key_F1);
  for (const KeyPair& p : kKeys)
    if (p.qt == k) return p.vk;
  return 0;
}

Qt::Key QtKeyOf(unsigned vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return Qt::Key(vk);
  if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key(Qt::Key_F1 + int(vk - VK_F1));
  for (const KeyPair& p : kKeys)
    if (p.vk == vk) return p.qt;
  return Qt::Key_unknown;
}
