// The consultation fee of a visit, "#f" (first visit) or "#r" (revisit):
// the basic fee with the additions that the day type, the time of day, the
// patient's age class and the clinic's settings call for. The item's code
// letters say which additions were taken; its numbers are the basic fee with
// the additions of the first-visit column (F), the management additions (A)
// and the time additions of a revisit (B).
//
// Every fee comes from const.cst with the patient's late-elderly flag. The
// questions of the optional additions are Yes/No boxes of the owner.
#pragma once

#include "core/chart_buffers.h"
#include "core/era_date.h"

#include <string>
#include <vector>

class TWindow;

// The age class of the fee schedule: 1 for a late-elderly insurer, or for a
// patient of public expense only who is 70 or over; 2 under six and 3 under
// three (the younger wins); else 0. Every age is taken at the visit date: a
// visit entered late is priced as on its day. Today only places a two-digit
// era year of the birth date. A birth date that does not read gives 0.
int ClassifyAge(const char header[][kHeaderWidth], const DateYmd& visit, const DateYmd& today);

struct ConsultationVisit {
  bool revisit = false;
  char visitLetter = 0;          // "a" same-day first visit of a further department
  bool pediatricComprehensive = false;
  bool nursingHome = false;
  int telephoneRevisits = 0;
  int ageClass = 0;              // 0 other, 1 elderly, 2 under 6, 3 under 3
  int dayType = 0;               // 0-6 weekday, 7 holiday, 8 outside the hours, 9 late night
  int timeClass = 0;             // 0, 7 holiday, 8 evening or early morning, 9 late night
  int managementExcluded = 0;
  bool adultAdditionsForInfant = false;  // the fee belongs to the non-public part, while computing the whole visit
  int lateElderly = 0;
};

struct ConsultationFee {
  std::string item;                 // "#r03:75:190"
  std::vector<std::string> listed;  // one line per fee taken, for the automatic list
  int points = 0;                   // F + A + B
};

// Works out the fee; asks the optional additions' questions of owner.
ConsultationFee ComputeConsultationFee(TWindow* owner, const ConsultationVisit& visit);
