// The control ids of the imaging set editor, shared by its template and its
// class.
#pragma once

#include "resources/common_ids.h"

namespace imaging_set {

inline constexpr int kDialogId = 32631;

inline constexpr int kRowCount = 12;
// Item rows 1 to 12 and their quantities, in the same order.
inline constexpr int kItemEdits[kRowCount] = {143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154};
inline constexpr int kQuantityCombos[kRowCount] = {103, 120, 121, 122, 123, 124, 132, 133, 134, 135, 136, 137};

// The imaging table's records, then the film entries.
inline constexpr int kItemList = 101;

// The film block.
inline constexpr int kFilmPart = 106;
inline constexpr int kFilmDirection = 107;
inline constexpr int kFilmSize = 108;
inline constexpr int kFilmCount = 109;

// The set's name; the caller asks for the name itself and leaves this alone.
inline constexpr int kSetName = 160;

inline constexpr int kDeleteLastRow = 117;

inline constexpr int kSetNameLabel = 104;
inline constexpr int kFilmBlockLabel = 110;
inline constexpr int kItemListLabel = 111;
inline constexpr int kFilmFieldsLabel = 112;

}  // namespace imaging_set
