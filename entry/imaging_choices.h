// The fixed choices of the imaging dialogs: the quantity box of every item
// row, the film entries after the imaging table in the item list, and the
// fields of a film block. The entry dialog and the set editor show the same
// lists, so a set composed in one is read back by the other.
#pragma once

inline constexpr int kImagingQuantityCount = 22;
inline constexpr const char* kImagingQuantities[kImagingQuantityCount] = {
    "0.5", "1",  "2",  "3",  "4",  "5",  "6",   "7",   "8",   "9",   "10",
    "11",  "12", "13", "14", "15", "20", "30", "50", "100", "200", "300"};

// Listed after the imaging table's records, in this order.
inline constexpr int kFilmEntryCount = 6;
inline constexpr const char* kFilmEntries[kFilmEntryCount] = {"4切フィルム", "6切フィルム", "8切フィルム",
                                                              "角切フィルム", "大切フィルム", "半切フィルム"};

// A film block: part, direction, film size and count.
inline constexpr int kFilmPartCount = 10;
inline constexpr const char* kFilmParts[kFilmPartCount] = {"胸", "腹", "頭", "顔", "頚",
                                                           "肩", "盤", "股", "腰", "殿"};
inline constexpr int kFilmDirectionCount = 5;
inline constexpr const char* kFilmDirections[kFilmDirectionCount] = {"1", "2", "3", "4", "5"};
inline constexpr int kFilmSizeCount = 6;
inline constexpr const char* kFilmSizes[kFilmSizeCount] = {"角", "4", "6", "8", "大", "半"};
inline constexpr int kFilmCountCount = 12;
inline constexpr const char* kFilmCounts[kFilmCountCount] = {"1", "2", "3", "4",  "5",  "6",
                                                             "7", "8", "9", "10", "11", "12"};

// A film block's addition; the box shows kNoFilmAddition until one is picked.
inline constexpr const char kNoFilmAddition[] = "加算なし";
inline constexpr int kFilmAdditionCount = 5;
inline constexpr const char* kFilmAdditions[kFilmAdditionCount] = {
    "電子画像管理単純", "電子画像管理特殊", "電子画像管理乳房", "電子画像管理造影", "ﾃﾞｼﾞﾀﾙ映像化処理"};

// Films of another doctor: the kind of photography (its first word names
// it on the group's line), the part (kFilmParts) and how often.
inline constexpr int kOtherFilmKindCount = 9;
inline constexpr const char* kOtherFilmKinds[kOtherFilmKindCount] = {
    "単純撮影イ 頭,胸,腹,脊椎",      "単純撮影ロ その他",  "特殊撮影",
    "造影剤使用",                    "乳房撮影",           "間接単純撮影イ 頭,胸,腹,脊椎",
    "間接単純撮影ロ 頭,胸,腹,脊椎", "間接(造影剤)",       "ｺﾝﾋﾟｭｰﾀｰ断層"};
inline constexpr int kOtherFilmCountCount = 3;
inline constexpr const char* kOtherFilmCounts[kOtherFilmCountCount] = {"1", "2", "3"};
