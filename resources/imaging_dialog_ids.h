// The control ids of the imaging entry dialog, shared by its template and
// its class so that each id is written once.
#pragma once

#include "resources/common_ids.h"

namespace imaging_dialog {

inline constexpr int kDialogId = 32627;

inline constexpr int kRowCount = 12;
// Item rows 1 to 12: an imaging item, a film entry, a drug or material, or
// a comment beginning with "*".
inline constexpr int kItemEdits[kRowCount] = {143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154};
// Their quantities, in the same order.
inline constexpr int kQuantityCombos[kRowCount] = {103, 120, 121, 122, 123, 124, 132, 133, 134, 135, 136, 137};

inline constexpr int kItemList = 101;
inline constexpr int kDoList = 114;
inline constexpr int kCommentList = 156;

inline constexpr int kDoBoxCount = 4;
inline constexpr int kDoBoxes[kDoBoxCount] = {160, 161, 162, 163};

// A film block's fields, in the order part, direction, film size, count,
// addition.
inline constexpr int kFilmBlockCount = 3;
inline constexpr int kFilmFieldCount = 5;
enum FilmField { kPart, kDirection, kSize, kCount, kAddition };
inline constexpr int kFilmBlocks[kFilmBlockCount][kFilmFieldCount] = {
    {106, 107, 108, 109, 105}, {131, 127, 129, 138, 169}, {130, 128, 173, 174, 175}};

// Films of another doctor: kind, part and count of each row.
inline constexpr int kOtherRowCount = 3;
inline constexpr int kOtherKinds[kOtherRowCount] = {180, 181, 182};
inline constexpr int kOtherParts[kOtherRowCount] = {183, 184, 185};
inline constexpr int kOtherCounts[kOtherRowCount] = {186, 187, 188};

inline constexpr int kTogether = 158;  // "単純と造影を同時併施"
inline constexpr int kDeleteLastRow = 117;
inline constexpr int kDeleteDoNumber = 118;

inline constexpr int kBlockLabels[kFilmBlockCount] = {110, 164, 176};
inline constexpr int kFieldsLabel = 112;
inline constexpr int kMaterialsNote = 111;
inline constexpr int kOtherLabel = 126;
inline constexpr int kOtherPartLabels[kOtherRowCount] = {125, 142, 155};
inline constexpr int kOtherCountLabels[kOtherRowCount] = {139, 140, 141};
inline constexpr int kOtherRowLabels[kOtherRowCount] = {104, 116, 119};
inline constexpr int kDoListLabel = 115;
inline constexpr int kCommentLabel = 157;

}  // namespace imaging_dialog
