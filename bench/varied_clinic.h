// A clinic a clerk would recognise, for the benchmarks: the demo clinic's
// charts taken as shapes and varied into a month (December 2026) of many
// patients. Every kind of payer the demo holds is there, in its own folder
// as the clinic keeps them: 社保 本人 (a) and 家族 (b, infants among them,
// some with the city's infant payer beside the insurance), 後期高齢 (c, and
// i with a public payer beside it), 生活保護 alone (d), 国保 of the own and of
// other prefectures (k), and 国保 with a public payer beside it (h, j).
// Patients are of every age the payer allows, from newborns to the
// late-elderly; each has 0 to 7 visits in the month, with the drugs,
// injections, treatments, examinations and imaging of the demo's charts
// (priced from the demo's tables), some taken over from another patient's
// shape, and 0 to 12 more diseases. A chart is about 300 to 3,000 bytes.
//
// The same count and seed always give the same clinic, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VariedClinic {
  std::vector<std::string> paths;  // "<work folder><letter>\<name>", in the order made
  int withoutVisit = 0;            // charts with no visit in the month
  int receipts = 0;                // charts whose receipt built
  size_t smallest = 0;             // chart file sizes, bytes
  size_t largest = 0;
  size_t totalBytes = 0;
  std::string perFolder;           // "a 612, b 448, ..." charts per folder
};

// What the clinic holds beyond its usual patients. None by default: the
// same count and seed then give the clinic they always gave.
struct VariedClinicOptions {
  // Of the charts with a public payer alone (d) or beside a 国保 insurer (h,
  // j), the share in percent that have a second public payer as well: 生活保護
  // with a specific disease's programme (51) beside it, and the city's
  // programme (88) beside the first payer of an insured patient.
  int secondPayerPercent = 0;
  // Of the charts that a programme paying a part of the month covers (51 in
  // either payer line), the share in percent whose month has a part: every
  // visit opens with "#K" as the daily record writes it, and some visits have
  // no "#K" (before the certificate came) or are cut at 公費外 ("#G"), a
  // drug group of the visit used again after the cut. 生活保護 with 51 stands
  // in either order then.
  int publicPartPercent = 0;
  // The share in percent of the 国保 patients without a public payer (k,
  // h without one) given law 51 in the first payer's line, drawn apart from
  // the clinic's other choices.
  int partPayerPercent = 0;
  // Of those months with a part, the share in percent whose first visit,
  // with its examinations and the month's judgement fees, came before the
  // certificate (no "#K"), the part opening at a later visit.
  int feesBeforePartPercent = 0;
  // The share in percent of the patients of two or more visits given the
  // 12-lead ECG on two or three of them, the clinic's table paying it at 90
  // percent from its second use in the month (the table's file in the work
  // folder and the loaded table are marked so).
  int repeatedExaminationPercent = 0;
  // The share in percent of the patients of two or more visits given an
  // examination group of several items with the 12-lead ECG ([ECG, HbA1c],
  // [HbA1c, ECG], [ECG, 肺気量分画測定], [ECG, CRP, HbA1c]) on two or three
  // of them, priced as the daily record prices it: the month's first use
  // in full, each later one with the ECG alone at 90 percent. The clinic's
  // table pays the ECG so: its file in the work folder and the loaded table
  // are marked.
  int repeatedGroupPercent = 0;
  // The share in percent of the clinic's busy patients (long-standing, many
  // diseases, visits and groups); -1 keeps the usual tenth.
  int busyPercent = -1;
  // The folders the charts go into, of "abcdhijk"; empty: every one of
  // them, each with its usual share.
  std::string folders = "";
};

// Replaces the charts of the demo clinic copied into workFolder (the
// current work folder, with its tables loaded and the claim settings made)
// with count varied charts. Every chart is read and built as the claim
// runs build it: one that does not build, unless for want of a visit, is a
// fault of the generator and fails the whole (false, with why in error).
[[nodiscard]] bool MakeVariedClinic(const std::string& workFolder, int count, uint32_t seed, VariedClinic& clinic,
                                    std::string& error, const VariedClinicOptions& options = {});
