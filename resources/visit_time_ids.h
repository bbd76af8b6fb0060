// The visit's day and time: the one-line input's edit and prompt, with the
// choices of a visit to several departments, a nursing-home resident and a
// consultation fee not taken by the public expense.
#pragma once

#include "resources/one_line_input_ids.h"

constexpr int kVisitTimeDialogId = 32634;

enum : int {
  kVisitTimeEdit = kInputEditId,      // 101
  kVisitTimePrompt = kInputPromptId,  // 102
  kDepartmentsGroup = 103,
  kNoOtherDepartment = 104,
  kOtherDepartmentFirstVisitToday = 105,   // "a"
  kOtherDepartmentRevisitFirstHere = 106,  // "a"
  kFirstVisitHereOnly = 107,               // "b"
  kRevisitBoth = 108,                      // "b"
  kNonPublicFeeGroup = 109,
  kNursingHomeCheck = 110,  // "t"
  kNursingHomeGroup = 111,
  kNonPublicFeeCheck = 119,  // "n"
};
