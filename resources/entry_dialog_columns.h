// The columns the entry dialogs' templates share: on the left the rows of
// the new entry under their label; on the right this month's groups of the
// kind, the do-number boxes under them, the note on their comments, and OK
// and Cancel at the foot.
#pragma once

#include "platform/dialog_template.h"
#include "resources/common_ids.h"

#include <vector>

// Each row an item edit and a quantity combo, one row every pitch units.
inline void AddEntryRowColumn(std::vector<ControlTemplate>& c, int label, const int* itemIds, const int* quantityIds,
                              int count, short pitch) {
  c.push_back({label, ControlKind::Static, "新処方", 6, 4, 120, 10, 0});
  for (int row = 0; row < count; ++row) {
    short y = short(16 + row * pitch);
    c.push_back({itemIds[row], ControlKind::Edit, "", 6, y, 122, 12, WS_TABSTOP});
    c.push_back({quantityIds[row], ControlKind::ComboBox, "", 130, y, 40, 12, WS_TABSTOP});
  }
}

struct EntryDoColumn {
  int listLabel, list;
  int numberLabel;
  const int* boxes;
  int boxCount;
  int deleteBox;
  int note;
  const char* noteText;
};

inline void AddEntryDoColumn(std::vector<ControlTemplate>& c, const EntryDoColumn& ids) {
  constexpr unsigned kTab = WS_TABSTOP;
  c.push_back({ids.listLabel, ControlKind::Static, "doリスト", 328, 4, 140, 10, 0});
  c.push_back({ids.list, ControlKind::ListBox, "", 328, 16, 168, 226, WS_VSCROLL | kTab | LBS_NOTIFY | WS_HSCROLL});
  c.push_back({ids.numberLabel, ControlKind::Static, "do番号", 328, 248, 60, 10, 0});
  for (int box = 0; box < ids.boxCount; ++box)
    c.push_back({ids.boxes[box], ControlKind::Edit, "", short(328 + box * 30), 260, 28, 12, kTab});
  c.push_back({ids.deleteBox, ControlKind::Button, "削除", 478, 259, 18, 14, kTab});
  c.push_back({ids.note, ControlKind::Static, ids.noteText, 328, 280, 168, 10, 0});
  c.push_back({IDOK, ControlKind::Button, "OK", 376, 306, 56, 18, kTab});
  c.push_back({IDCANCEL, ControlKind::Button, "ｷｬﾝｾﾙ", 440, 306, 56, 18, kTab});
}
