/*
 * Works out the fee of one visit as an item string, its total points and the lines that explain
 * them. ComputeConsultationFee passes one FeeBuilder through Revisit or FirstVisit, which choose
 * fee codes by age, day and time class, and Finish then joins what was gathered. Code letters are
 * appended in call order, so moving a step changes the item. Clinic settings and yes/no boxes also
 * decide, so the same visit can give different fees. ClassifyAge stands apart and derives an age
 * class from the chart header and the visit date.
 */
#include "record/consultation_fee.h"

#include "core/chart_header.h"
#include "core/fee_lookup.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "record/visit_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// One row of the tables of time additions: the condition, the code letters
// written, the fee code, which amount it goes to, and its listed name.
enum class Amount { kF, kA, kB };
// The listed name is a printf format and must hold one "%d", which List fills with the points. The
// letters may be empty for an addition that has none of its own.
struct Addition {
  const char* codes;
  const char* fee;
  Amount to;
  const char* listed;
};

// Holds a reference to the visit, which must outlive the builder.
class FeeBuilder {
public:
  FeeBuilder(TWindow* owner, const ConsultationVisit& visit) : owner_(owner), visit_(visit) {}

  // A lookup that yields nothing positive counts as 0, so Take still writes the letters and lists
  // a line with 0.
  int Points(const char* code) const {
    int points = ConstPoints(code, visit_.lateElderly);
    return points > 0 ? points : 0;
  }
  bool Has(const char* code) const { return ConstPoints(code, visit_.lateElderly) > 0; }
  bool Ask(const char* question) const { return MessageBox(owner_, question, "", MB_YESNO) == IDYES; }

  void Code(const char* letters) { codes_ += letters; }
  void Take(const Addition& a) {
    Code(a.codes);
    int points = Points(a.fee);
    (a.to == Amount::kF ? f_ : a.to == Amount::kA ? a_ : b_) += points;
    List(a.listed, points);
  }
  void SetBase(const char* code, const char* listed) {
    // Assigns where the other steps add, so the base must be set before any addition to this
    // amount or it would wipe them out.
    f_ = Points(code);
    List(listed, f_);
  }
  void AddToF(const char* code, const char* listed) {
    int points = Points(code);
    f_ += points;
    List(listed, points);
  }
  void List(const char* format, int points) {
    char line[128];
    std::snprintf(line, sizeof line, format, points);
    fee_.listed.push_back(line);
  }
  void ListText(const char* text) { fee_.listed.push_back(text); }

  // The first amount is written even when 0, the other two only when they are not. Letters "01"
  // with amounts 75, 52 and 0 give "#r01:75:52" and 127 points.
  ConsultationFee Finish(const char* letter) {
    fee_.item = std::string("#") + letter + codes_ + ":" + std::to_string(f_);
    if (a_ != 0) fee_.item += ":" + std::to_string(a_);
    if (b_ != 0) fee_.item += ":" + std::to_string(b_);
    fee_.points = f_ + a_ + b_;
    return fee_;
  }

private:
  TWindow* owner_;
  const ConsultationVisit& visit_;
  std::string codes_;
  int f_ = 0, a_ = 0, b_ = 0;
  ConsultationFee fee_;
};

bool Setting(const char* key, char* value, int size) { return GetExtraSetting(key, value, size) != 0; }

// A setting that takes an addition with "1" and asks for it with "0".
bool TakenBySetting(const FeeBuilder& b, const char* key, const char* question) {
  char value[64];
  // A setting that is absent declines the addition without asking; only the first character of its
  // value counts.
  if (!Setting(key, value, sizeof value)) return false;
  if (value[0] == '1') return true;
  return value[0] == '0' && b.Ask(question);
}

// A row of a table of additions: it holds when its condition does and, for
// a row that names one, when the clinic's const.cst gives that code points.
struct Row {
  bool holds;
  const char* needsPoints;
  Addition addition;
};

// Takes the first row of the table that holds.
void TakeFirst(FeeBuilder& b, std::initializer_list<Row> rows) {
  // Row order is precedence: at most one addition is taken, and a row lacking its required points
  // lets the next one try.
  for (const Row& row : rows) {
    if (!row.holds || (row.needsPoints && !b.Has(row.needsPoints))) continue;
    b.Take(row.addition);
    return;
  }
}

// The two early returns list a reason but take no letters or points, so the finished item is
// "#r:0".
void Revisit(FeeBuilder& b, const ConsultationVisit& v) {
  if (v.pediatricComprehensive && v.telephoneRevisits == 0) {
    b.ListText("小児包括");
    return;
  }
  if (v.nursingHome) {
    b.ListText("特別養護老人ホーム");
    return;
  }
  b.SetBase("JR", "再診料 %d");
  bool special = b.Has("JFI");  // the clinic takes the pediatric special additions
  if (v.ageClass < 2) {
    b.Code("0");
    // The day type is tested before the time class, so an evening visit on a holiday takes "3" and
    // not "9".
    TakeFirst(b, {{v.dayType == kDayTypeLateNight, nullptr, {"4", "JRN", Amount::kB, "深夜加算 %d"}},
                  {v.dayType == kDayTypeHoliday, nullptr, {"3", "JRH", Amount::kB, "休日加算 %d"}},
                  {v.dayType == kDayTypeOutsideHours, nullptr, {"2", "JRE", Amount::kB, "時間外加算 %d"}},
                  {v.timeClass == kTimeClassEvening, "JRYS", {"9", "JRYS", Amount::kB, "夜間早朝等加算 %d"}}});
    char value[64];
    // The mere presence of the "gaikanri" setting takes the addition, whatever its value; the
    // question comes up only when the setting is absent.
    if (v.managementExcluded == 0 && v.telephoneRevisits == 0 &&
        (Setting("gaikanri", value, sizeof value) || b.Ask("外来管理加算をとりますか？"))) {
      b.Code("1");
      if (!v.pediatricComprehensive) b.Take({"", "JRP", Amount::kA, "外来管理加算 %d"});
    }
  } else {
    // A comprehensive patient gets this far only with telephone revisits, and exactly one of them
    // is needed for "5" and its points; "6" adds none.
    if (v.dayType < 7 && v.timeClass < 7 && (!v.pediatricComprehensive || v.telephoneRevisits == 1)) {
      b.Code("5");
      b.AddToF("JRB", "再診料乳幼児加算 %d");
    } else {
      b.Code("6");
    }
    bool evening = v.timeClass == kTimeClassEvening;
    // The plain and special late-night rows take the same JRNP points, and the letters "4" or "46"
    // keep them apart.
    TakeFirst(b, {{v.dayType == kDayTypeLateNight, nullptr, {"4", "JRNP", Amount::kB, "小児深夜加算 %d"}},
                  {special && v.timeClass == kTimeClassLateNight, nullptr, {"46", "JRNP", Amount::kB, "小児特例深夜加算 %d"}},
                  {v.dayType == kDayTypeHoliday, nullptr, {"3", "JRHP", Amount::kB, "小児休日加算 %d"}},
                  {special && v.timeClass == kTimeClassHoliday, nullptr, {"36", "JRHP", Amount::kB, "特例小児休日加算 %d"}},
                  {v.dayType == kDayTypeOutsideHours, nullptr, {"2", "JREP", Amount::kB, "小児時間外加算 %d"}},
                  {evening && special, nullptr, {"26", "JREP", Amount::kB, "特例時間外加算 %d"}},
                  {evening, "JRYS", {"9", "JRYS", Amount::kB, "夜間早朝等加算 %d"}}});
  }
  // For every revisit patient that reached the age-class additions, adults
  // and children alike.
  if (TakenBySetting(b, "chiiki", "時間外対応加算をとりますか？")) b.Take({"k", "JRCK", Amount::kA, "時間外対応加算 %d"});
  if (TakenBySetting(b, "meisai", "明細書発行体制等加算をとりますか？")) {
    b.Take({"j", "JRMS", Amount::kA, "明細書発行体制等加算 %d"});
  }
  // The points are checked first, so the user is not asked about an addition the clinic has no
  // points for.
  if (b.Has("JRGK") && b.Ask("外来感染対策向上加算(再診)をとりますか？")) {
    b.Take({"g", "JRGK", Amount::kA, "外来感染対策向上加算(再診) %d"});
  }
  if (b.Has("JRHK") && b.Ask("発熱患者等対応加算（再診）をとりますか？")) {
    b.Take({"h", "JRHK", Amount::kA, "発熱患者等対応加算（再診）  %d"});
  }
  if (v.telephoneRevisits != 0) b.Code("8");
}

// Unlike in Revisit, a comprehensive or nursing-home patient only goes without the base fee here
// and continues to the additions.
void FirstVisit(FeeBuilder& b, const ConsultationVisit& v) {
  if (v.pediatricComprehensive) {
    b.ListText("小児包括");
  } else if (v.nursingHome) {
    b.ListText("特別養護老人ホーム");
  } else if (v.visitLetter == 'a') {
    // Written before the age letter, so such an item begins "#fd0" for an adult.
    b.Code("d");
    b.SetBase("JFDF", "初診料同日複数科 %d");
  } else {
    b.SetBase("JF", "初診料 %d");
  }
  bool special = b.Has("JFI");
  auto feverAddition = [&] {
    if (b.Has("JFHK") && b.Ask("発熱患者等対応加算（初診）をとりますか？")) {
      b.Take({"h", "JFHK", Amount::kA, "発熱患者等対応加算（初診）  %d"});
    }
  };
  // The flag sends a small child through the adult table, and the return below keeps the infant
  // additions from being added as well.
  if (v.ageClass < 2 || v.adultAdditionsForInfant) {
    b.Code("0");
    TakeFirst(b, {{v.dayType == kDayTypeLateNight, nullptr, {"3", "JFN", Amount::kF, "深夜加算 %d"}},
                  {v.dayType == kDayTypeHoliday, nullptr, {"2", "JFH", Amount::kF, "休日加算 %d"}},
                  {v.dayType == kDayTypeOutsideHours, nullptr, {"1", "JFE", Amount::kF, "時間外等加算 %d"}},
                  {v.timeClass == kTimeClassEvening, "JFYS", {"6", "JFYS", Amount::kF, "夜間早朝等加算 %d"}}});
    if (b.Has("JFGK")) b.Take({"g", "JFGK", Amount::kF, "外来感染対策向上加算(初診) %d"});
    feverAddition();
    return;
  }
  // The second half lets an evening visit take "4" at a clinic without the special additions even
  // when the first half fails.
  if ((!v.pediatricComprehensive && v.dayType < 7 && v.timeClass < 7) ||
      (v.timeClass == kTimeClassEvening && !special)) {
    b.Take({"4", "JFJ", Amount::kF, "初診料乳幼児加算 %d"});
  } else {
    b.Code("5");
  }
  bool evening = v.timeClass == kTimeClassEvening;
  // With the special additions, a holiday visit in the late-night time class takes "9" and the
  // JFNP points, because that row stands before the holiday row.
  TakeFirst(b, {{v.dayType == kDayTypeLateNight, nullptr, {"3", "JFNP", Amount::kF, "小児深夜加算 %d"}},
                {special && v.timeClass == kTimeClassLateNight, nullptr, {"9", "JFNP", Amount::kF, "特例小児深夜加算 %d"}},
                {v.dayType == kDayTypeHoliday, nullptr, {"2", "JFHP", Amount::kF, "小児休日加算 %d"}},
                {special && v.timeClass == kTimeClassHoliday, nullptr, {"8", "JFHP", Amount::kF, "特例小児休日加算 %d"}},
                {v.dayType == kDayTypeOutsideHours, nullptr, {"1", "JFEP", Amount::kF, "乳幼児時間外等加算 %d"}},
                {evening && special, nullptr, {"7", "JFEP", Amount::kF, "特例小児時間外加算 %d"}},
                {evening, nullptr, {"6", "JFYS", Amount::kF, "夜間早朝加算 %d"}}});
  feverAddition();
}

// Under n years at date: not yet n by the calendar.
bool Under(const DateYmd& birth, const DateYmd& date, int n) {
  // Only equal year differences need the month and day. Born 10 May 2018, a child is under 6 on 9
  // May 2024 and no longer on 10 May.
  int years = date.year - birth.year;
  if (years != n) return years < n;
  return date.month < birth.month || (date.month == birth.month && date.day < birth.day);
}

}  // namespace

// Ages are taken at the visit date; today's year only helps to read the birth date. An unreadable
// birth date gives 0 whatever the insurance category.
int ClassifyAge(const char header[][kHeaderWidth], const DateYmd& visit, const DateYmd& today) {
  DateYmd birth;
  if (ParseEraDate(ChartHeader(header).BirthDate(), birth, today.year, 1) <= 0) {
    return 0;
  }
  int ageClass = 0;
  int category = InsuranceCategory(header);
  if (category == kCategoryLateElderly || (category == kCategoryPublicOnly && !Under(birth, visit, 70))) ageClass = 1;
  if (Under(birth, visit, 6)) ageClass = 2;
  // Must follow the test for 6, since a child of two passes both and has to end as 3.
  if (Under(birth, visit, 3)) ageClass = 3;
  return ageClass;
}

ConsultationFee ComputeConsultationFee(TWindow* owner, const ConsultationVisit& visit) {
  FeeBuilder builder(owner, visit);
  if (visit.revisit) {
    Revisit(builder, visit);
    return builder.Finish("r");
  }
  FirstVisit(builder, visit);
  return builder.Finish("f");
}
