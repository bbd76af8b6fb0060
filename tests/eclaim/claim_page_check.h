// A receipt's printed page against its claim records. The page's rows are
// read from what the printer drew, found by their printed labels ("保険",
// "公費①", "公費②"): the points and burden in the rows of 療養の給付
// (columns "請求" and "一部負担金額"), the days in the rows of 診療実日数.
// The claim is read twice, as two readers of the format read it: one takes
// each detail line's own burden class, the other takes the class of a
// section's lines from the line that opened it (the line with the section
// number). Both must give each payer the points of its record: HO the lines
// whose class names insurance, each KO the lines whose class names its
// payer, by the payers' whole table (1 insurance alone, 2 insurance and the
// 1st public payer, 3 insurance and the 2nd, 4 all three, 5 the 1st alone,
// 6 the 2nd alone, 7 the 1st and the 2nd; with a 3rd payer B, E, H, J, M,
// O, R and V).
#pragma once

#include "receipts/runs/receipt_print.h"

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace claim_page {

inline std::vector<std::string> Records(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// A record's fields, split at its commas as a payer's reader splits them
// (the writer's own code is not used to read what it wrote).
inline std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> fields(1);
  for (char c : record) {
    if (c == ',') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

// A number field as a number: blank, empty and 0 alike.
inline long Amount(const std::string& text) { return std::atol(text.c_str()); }

// One payer's row of the page, the texts trimmed; empty when none.
struct PageRow {
  std::string points, burden, days;
};

// The rows 保険, 公費① and 公費② of a printed page; problem says what the
// page lacks.
inline std::vector<PageRow> PrintedRows(const RecordingReceiptPrinter::Job& job, std::string& problem) {
  const char* labels[] = {"保険", "公費①", "公費②"};
  int claimX = 0, burdenX = 0;
  bool columns[2] = {};
  // The job hands its texts out one by one: they are kept to be pointed at.
  std::vector<DrawnItem> texts;
  for (const DrawnItem& t : job.texts) texts.push_back(t);
  for (const DrawnItem& t : texts) {
    if (t.text == "請求") claimX = t.x, columns[0] = true;
    if (t.text == "一部負担金額") burdenX = t.x, columns[1] = true;
  }
  if (!columns[0] || !columns[1]) {
    problem = "the page has no column heads";
    return {};
  }
  auto trimmed = [](std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
  };
  std::vector<PageRow> rows;
  for (const char* label : labels) {
    // The label of the row of 療養の給付 stands left of the columns, the
    // label of the days' row right of them.
    const DrawnItem* pointsLabel = nullptr;
    const DrawnItem* daysLabel = nullptr;
    for (const DrawnItem& t : texts) {
      if (t.text != label) continue;
      if (t.x < claimX && !pointsLabel) pointsLabel = &t;
      if (t.x > burdenX && !daysLabel) daysLabel = &t;
    }
    if (!pointsLabel || !daysLabel) {
      problem = std::string("no row ") + label;
      return {};
    }
    PageRow row;
    for (const DrawnItem& t : texts) {
      const std::string text = trimmed(t.text);
      if (text.empty()) continue;
      if (t.y == pointsLabel->y && &t != pointsLabel) {
        if (t.x >= claimX && t.x < burdenX) row.points += text;
        else if (t.x >= burdenX) row.burden += text;
      }
      if (t.y == daysLabel->y && &t != daysLabel && t.x > daysLabel->x && text != "日") row.days += text;
    }
    rows.push_back(row);
  }
  return rows;
}

// The payers a burden class names: 0 insurance, 1 the 1st public payer,
// 2 the 2nd, 3 the 3rd.
inline const std::set<int>& PayersOfClass(char cls) {
  static const std::map<char, std::set<int>> payers = {
      {'1', {0}},    {'2', {0, 1}},    {'3', {0, 2}},    {'4', {0, 1, 2}}, {'5', {1}},       {'6', {2}},
      {'7', {1, 2}}, {'B', {3}},       {'E', {0, 3}},    {'H', {1, 3}},    {'J', {2, 3}},    {'M', {0, 1, 3}},
      {'O', {0, 2, 3}}, {'R', {1, 2, 3}}, {'V', {0, 1, 2, 3}}};
  static const std::set<int> none;
  const auto found = payers.find(cls);
  return found == payers.end() ? none : found->second;
}

// One receipt's records as both readers see them.
struct ReadClaim {
  std::vector<std::vector<std::string>> ho, ko;
  std::map<char, long> byLine;  // points by each line's own class
  std::map<char, long> byUnit;  // points by the class of the line that opened the section
  // The points of the lines whose class names payer (0 insurance, 1 and 2
  // the public payers).
  static long PaidBy(const std::map<char, long>& classes, int payer) {
    long sum = 0;
    for (const auto& [cls, points] : classes)
      if (PayersOfClass(cls).count(payer)) sum += points;
    return sum;
  }
};

inline ReadClaim ReadReceiptClaim(const std::string& bytes) {
  ReadClaim claim;
  char unitClass = 0;
  for (const std::string& record : Records(bytes)) {
    const std::vector<std::string> f = Fields(record);
    if (f[0] == "HO") claim.ho.push_back(f);
    if (f[0] == "KO") claim.ko.push_back(f);
    const bool detail = f[0] == "SI" || f[0] == "IY" || f[0] == "TO";
    if ((detail || f[0] == "CO") && f.size() > 2 && !f[1].empty()) unitClass = f[2][0];
    if (detail && !f[5].empty()) {
      long points = Amount(f[5]) * Amount(f[6]);
      if (f[3] == "630010002") points = -points;  // the multi-drug reduction
      claim.byLine[f[2][0]] += points;
      claim.byUnit[unitClass] += points;
    }
  }
  return claim;
}

// What differs between one receipt's payer records and the lines whose
// class names each payer, read both ways; "" when they agree.
inline std::string SumProblems(const ReadClaim& claim) {
  std::string out;
  auto differ = [&out](const std::string& what, long record, long lines) {
    if (record != lines)
      out += what + ": record " + std::to_string(record) + ", lines " + std::to_string(lines) + "\n";
  };
  // Each payer's record against the lines whose class names it, read both
  // ways.
  for (const auto& [reader, classes] : {std::make_pair("lines", &claim.byLine), std::make_pair("units", &claim.byUnit)}) {
    if (!claim.ho.empty()) differ(std::string("HO = its ") + reader, Amount(claim.ho[0][5]), ReadClaim::PaidBy(*classes, 0));
    for (size_t k = 0; k < claim.ko.size() && k < 3; ++k)
      differ("KO " + std::to_string(k + 1) + " = its " + reader, Amount(claim.ko[k][5]),
             ReadClaim::PaidBy(*classes, static_cast<int>(k) + 1));
    for (const auto& [cls, points] : *classes) {
      for (int payer : PayersOfClass(cls)) {
        const bool has = payer == 0 ? !claim.ho.empty() : static_cast<size_t>(payer) <= claim.ko.size();
        if (!has) out += std::string("class ") + cls + " names a payer the receipt has not (" + reader + ")\n";
      }
      if (PayersOfClass(cls).empty()) out += std::string("class ") + cls + " is no class of the table\n";
    }
  }
  return out;
}

// The detail lines (SI, IY, TO) of one receipt whose count is not the sum of
// their day row (fields 14-44, TO 18-48): a line claims the uses of its own
// days, no more and no fewer. "" when every line agrees.
inline std::string DayRowProblems(const std::string& bytes) {
  std::string out;
  for (const std::string& record : Records(bytes)) {
    const std::vector<std::string> f = Fields(record);
    const bool material = f[0] == "TO";
    if (!material && f[0] != "SI" && f[0] != "IY") continue;
    const size_t first = material ? 17 : 13;
    if (f.size() != first + 31) {
      out += "fields " + std::to_string(f.size()) + ": " + record + "\n";
      continue;
    }
    long days = 0;
    for (size_t i = first; i < f.size(); ++i) days += Amount(f[i]);
    if (days != Amount(f[6])) out += "count " + f[6] + ", days " + std::to_string(days) + ": " + record + "\n";
  }
  return out;
}

// What differs between the page and the claim of one receipt, one line a
// difference; "" when they agree.
inline std::string Disagreements(const std::vector<PageRow>& rows, const std::string& claimBytes) {
  const ReadClaim claim = ReadReceiptClaim(claimBytes);
  std::string out;
  auto differ = [&out](const std::string& what, long page, long claimed) {
    if (page != claimed) out += what + ": page " + std::to_string(page) + ", claim " + std::to_string(claimed) + "\n";
  };
  // The insurance row.
  if (claim.ho.empty()) {
    if (!rows[0].points.empty() || !rows[0].days.empty()) out += "no insurer, yet an insurance row\n";
  } else {
    if (rows[0].points.empty() || rows[0].days.empty()) out += "the insurance row is not filled\n";
    differ("保険 points = HO", Amount(rows[0].points), Amount(claim.ho[0][5]));
    differ("保険 days = HO", Amount(rows[0].days), Amount(claim.ho[0][4]));
  }
  // Each public payer's row, and the rows of payers the receipt has not.
  for (size_t k = 0; k + 1 < rows.size(); ++k) {
    const PageRow& row = rows[k + 1];
    const std::string name = "公費" + std::to_string(k + 1);
    if (k < claim.ko.size()) {
      if (row.points.empty() || row.days.empty()) out += name + " row is not filled\n";
      differ(name + " points = KO", Amount(row.points), Amount(claim.ko[k][5]));
      differ(name + " days = KO", Amount(row.days), Amount(claim.ko[k][4]));
      differ(name + " burden = KO", Amount(row.burden), Amount(claim.ko[k][6]));
    } else if (!(row.points + row.burden + row.days).empty()) {
      out += name + " row without a payer\n";
    }
  }
  return out + SumProblems(claim);
}

}  // namespace claim_page
