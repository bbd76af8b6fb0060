// Command and control ids of the daily-record window (its push buttons,
// lists and keys), shared by its accelerator tables and its classes.
#pragma once

enum : int {
  // Entry buttons and keys.
  CM_ENTRY_ORAL = 204,
  CM_ENTRY_AS_NEEDED = 205,
  CM_ENTRY_EXTERNAL = 206,
  CM_ENTRY_INTRAMUSCULAR = 207,
  CM_ENTRY_INTRAVENOUS = 208,
  CM_ENTRY_SPECIAL_INJECTION = 209,
  CM_ENTRY_TREATMENT = 210,
  CM_ENTRY_SURGERY = 211,
  CM_ENTRY_EXAMINATION = 212,
  CM_ENTRY_IMAGING = 213,
  CM_ENTRY_GUIDANCE = 272,
  CM_ENTRY_HOME_CARE = 273,
  CM_ENTRY_OTHER = 274,
  CM_PRESCRIPTION_SLIP = 234,

  CM_SHOW_FILE = 220,
  CM_DIAGNOSIS = 221,
  CM_DW_CLOSE = 222,  // the points memo's "終了"
  CM_CANCEL_VISIT = 223,
  CM_SAME_AS_BEFORE = 262,
  CM_DELETE_PREV_ITEM = 263,
  CM_DELETE_PREV_VISIT = 264,
  CM_DW_HELP = 276,
  CM_SPARE_FIELD = 279,
  CM_IGNORE_280 = 280,
  CM_PHONE_REVISIT = 281,
  CM_REMARKS = 294,
  CM_VIEWER = 298,
  CM_DELETE_VISIT = 301,
  CM_NON_PUBLIC = 311,
  CM_END_SAME = 319,
  CM_COMPUTE = 320,
  CM_END_NEW = 321,
  CM_DRUG_INFO_1 = 322,
  CM_FORCE_WRITE = 323,
  CM_IGNORE_324 = 324,
  CM_SIMPLE_STATEMENT = 326,
  CM_DRUG_INFO_2 = 327,
  CM_DETAILED_STATEMENT = 329,
  CM_IGNORE_PAGE_UP = 401,
  CM_IGNORE_PAGE_DOWN = 402,

  // Lists and the check box.
  IDC_HISTORY_LIST = 330,
  IDC_ENTRY_LIST = 331,
  IDC_DISEASE_LIST = 332,
  IDC_AUTO_LIST = 333,  // made without an id of its own; this one lets a script find it
  IDC_EDITED_CHECK = 334,

  // The edits carry no id of their own either; these let a script find them.
  IDC_HEADER_BOX_FIRST = 501,  // the twelve patient header boxes, 501 to 512
  IDC_MODE_BOX = 513,
  IDC_BURDEN_BOX = 514,
  IDC_CATEGORY_BOX_FIRST = 521,  // the ten category boxes, 521 to 530
  IDC_HT_EDIT = 540,
  IDC_FLAG_EDIT_FIRST = 551,  // the eight flag edits, 551 to 558
};

// Accelerator tables: the daily record's keys and the points memo's keys.
enum : int { kDailyRecordAccelerators = 3, kPointsMemoAccelerators = 7 };
