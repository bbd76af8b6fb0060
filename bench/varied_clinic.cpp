#include "bench/varied_clinic.h"

#include "core/chart_buffers.h"
#include "core/chart_file.h"
#include "core/chart_header.h"
#include "core/insurance_number.h"
#include "core/item_record.h"
#include "core/reference_tables.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/engine/receipt_host.h"
#include "record/carry_over.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kClaimYear = 2026;
constexpr int kClaimMonth = 12;

// The shapes: the demo's charts of the folders that make receipts.
constexpr char kFolders[] = "abcdhijk";

// How many of a hundred charts each folder gets.
struct FolderShare {
  char letter;
  int share;
};
constexpr FolderShare kShares[] = {{'a', 20}, {'b', 14}, {'c', 20}, {'d', 5},
                                   {'h', 5},  {'i', 5},  {'j', 5},  {'k', 26}};

struct Person {
  const char* name;  // kanji, as the chart keeps it
  const char* kana;  // half-width
};
constexpr Person kFamilies[] = {
    {"佐藤", "ｻﾄｳ"},     {"鈴木", "ｽｽﾞｷ"},   {"高橋", "ﾀｶﾊｼ"}, {"田中", "ﾀﾅｶ"},   {"伊藤", "ｲﾄｳ"},
    {"渡辺", "ﾜﾀﾅﾍﾞ"},   {"山本", "ﾔﾏﾓﾄ"},   {"中村", "ﾅｶﾑﾗ"}, {"小林", "ｺﾊﾞﾔｼ"}, {"加藤", "ｶﾄｳ"},
    {"吉田", "ﾖｼﾀﾞ"},    {"山田", "ﾔﾏﾀﾞ"},   {"佐々木", "ｻｻｷ"}, {"山口", "ﾔﾏｸﾞﾁ"}, {"松本", "ﾏﾂﾓﾄ"},
    {"井上", "ｲﾉｳｴ"},    {"木村", "ｷﾑﾗ"},    {"清水", "ｼﾐｽﾞ"}, {"長谷川", "ﾊｾｶﾞﾜ"}, {"五十嵐", "ｲｶﾞﾗｼ"},
};
constexpr Person kMen[] = {{"太郎", "ﾀﾛｳ"}, {"健一", "ｹﾝｲﾁ"}, {"和夫", "ｶｽﾞｵ"}, {"正男", "ﾏｻｵ"},
                           {"翔太", "ｼｮｳﾀ"}, {"大輔", "ﾀﾞｲｽｹ"}, {"蓮", "ﾚﾝ"}, {"誠", "ﾏｺﾄ"}};
constexpr Person kWomen[] = {{"花子", "ﾊﾅｺ"}, {"美咲", "ﾐｻｷ"}, {"陽菜", "ﾋﾅ"}, {"恵子", "ｹｲｺ"},
                             {"由美", "ﾕﾐ"}, {"幸子", "ｻﾁｺ"}, {"結衣", "ﾕｲ"}, {"ハナ", "ﾊﾅ"}};

// Numbers without their check digit; the digit is added. Each list's own
// prefecture (13) first.
constexpr const char* kShahoInsurers[] = {"0113001", "0111001", "0114001", "0613041", "0613255", "3113001", "0627013"};
constexpr const char* kKokuhoOwn[] = {"13015", "13115", "13110", "13112"};
constexpr const char* kKokuhoOther[] = {"27001", "14010", "11020", "23010", "01100"};
constexpr const char* kKoukiInsurers[] = {"3913115", "3913115", "3913115", "3927012", "3914013"};
constexpr const char* kWelfarePayers[] = {"1213501", "1213502", "1213601"};

class Random {
public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // 0 to n - 1, the same on every library.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[static_cast<size_t>(Below(static_cast<int>(N)))];
  }

private:
  std::mt19937 engine_;
};

std::string WithCheckDigit(const std::string& body) {
  int total = 0;
  int weight = 2;
  for (auto c = body.rbegin(); c != body.rend(); ++c) {
    const int p = (*c - '0') * weight;
    total += p / 10 + p % 10;
    weight = weight == 2 ? 1 : 2;
  }
  return body + static_cast<char>('0' + (10 - total % 10) % 10);
}

std::string Digits(Random& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('0' + random.Below(10));
  if (out[0] == '0') out[0] = '1';
  return out;
}

// A date as the chart's header writes it: era letter, year of the era,
// month and day ("s45 3 12", "r8 12 1").
std::string EraDate(int year, int month, int day) {
  char text[24];
  if (year < 1989 || (year == 1989 && month == 1 && day < 8))
    std::snprintf(text, sizeof text, "s%d %d %d", year - 1925, month, day);
  else if (year < 2019 || (year == 2019 && month < 5))
    std::snprintf(text, sizeof text, "h%d %d %d", year - 1988, month, day);
  else
    std::snprintf(text, sizeof text, "r%d %d %d", year - 2018, month, day);
  return text;
}

// The western year of such a date; 0 when it does not read.
int YearOfEraDate(std::string_view text) {
  if (text.size() < 2) return 0;
  const int year = std::atoi(std::string(text.substr(1)).c_str());
  switch (text[0]) {
    case 's': return 1925 + year;
    case 'h': return 1988 + year;
    case 'r': return 2018 + year;
    default: return 0;
  }
}

// One demo chart taken apart: its buffers, and its record text as the
// month block's head, the visits (each from its "!") and nothing after.
struct Shape {
  std::string name;
  std::unique_ptr<ChartBuffers> chart = std::make_unique<ChartBuffers>();
  std::string head;
  std::vector<std::string> visits;  // without their "!"
  // The ages the shape's payer and benefit allow.
  int youngest = 0;
  int oldest = 74;
};

bool TakeApart(const std::string& name, const std::string& bytes, Shape& shape) {
  shape.name = name;
  if (ParseChartFile(bytes, *shape.chart) != ChartSection::None) return false;
  const char* text = shape.chart->recordText;
  const char* end = RecordTextEof(text);
  if (!end) return false;
  std::string stream(text, static_cast<size_t>(end - text));
  if (!stream.empty() && stream.back() == 0x04) stream.pop_back();
  size_t at = stream.find('!');
  shape.head = stream.substr(0, at);
  while (at != std::string::npos) {
    const size_t next = stream.find('!', at + 1);
    shape.visits.push_back(stream.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
    at = next;
  }
  return shape.head.rfind('?', 0) == 0;
}

// The items of a visit after its day and time ("3 10 0 #p1..." gives
// "#p1...").
std::string ItemsOf(const std::string& visit) {
  const size_t items = visit.find('#');
  return items == std::string::npos ? visit.substr(visit.rfind('?')) : visit.substr(items);
}

// The visits of a month that a programme pays a part of, as the daily
// record marks them: each opens with "#K"; some have none (the certificate
// came later), some are cut at 公費外 ("#G") with their later items, and
// often a drug group of theirs used again, after the cut. A visit cut
// already stays as it is.
void MarkPublicPart(std::vector<std::string>& bodies, Random& random, bool firstBeforePart) {
  for (std::string& body : bodies) {
    if (body.find('\x04') != std::string::npos) continue;
    if (firstBeforePart && &body == &bodies.front() && bodies.size() > 1) continue;
    const std::string items = body.rfind("#K", 0) == 0 ? body.substr(2) : body;
    const size_t flags = items.rfind('?');
    if (flags == std::string::npos) continue;
    const int r = random.Below(100);
    std::vector<size_t> starts;
    for (size_t at = items.find('#'); at < flags; at = items.find('#', at + 1)) starts.push_back(at);
    if (r < 15) {
      body = items;
    } else if (r < 45 && starts.size() >= 2) {
      const size_t cut = starts[static_cast<size_t>(random.Between(1, static_cast<int>(starts.size()) - 1))];
      const std::string inside = items.substr(0, cut);
      std::string outside = items.substr(cut, flags - cut);
      const size_t drug = inside.find("#p");
      if (drug != std::string::npos && random.Chance(60)) {
        const size_t end = inside.find('#', drug + 1);
        outside += inside.substr(drug, end == std::string::npos ? std::string::npos : end - drug);
      }
      body = "#K" + inside + "?00000000\x04#G" + outside + items.substr(flags);
    } else {
      body = "#K" + items;
    }
  }
}

// A fee taken once a month stands in the visit that took it: the daily
// record's flags keep a later visit from taking it again. The shapes' visits
// repeated through the month would take the judgement fees (#i42 to #i48)
// and the prescription's monthly addition (digit 6 of #b) at every visit:
// a later visit's are dropped. Each visit's flags then say which of the
// judgement fees the month has taken so far, as the daily record writes them.
void TakeMonthlyFeesOnce(std::vector<std::string>& bodies) {
  std::string taken;  // "#i42" ... as taken, and "b6"
  for (std::string& body : bodies) {
    for (size_t at = body.find_first_of("#?"); at != std::string::npos; at = body.find_first_of("#?", at + 1)) {
      if (body[at] == '?') {
        for (int j = 0; j < 7 && at + 1 + j < body.size(); ++j)
          if (body[at + 1 + j] >= '0' && body[at + 1 + j] <= '9')
            body[at + 1 + j] = taken.find("#i4" + std::to_string(j + 2)) == std::string::npos ? '0' : '1';
        continue;
      }
      if (body.compare(at, 3, "#i4") == 0 && at + 3 < body.size() && body[at + 3] >= '2' && body[at + 3] <= '8' &&
          (at + 4 >= body.size() || body[at + 4] < '0' || body[at + 4] > '9')) {
        const std::string fee = body.substr(at, 4);
        if (taken.find(fee) == std::string::npos) {
          taken += fee;
          continue;
        }
        const size_t end = body.find_first_of("#?\x04", at + 1);
        body.erase(at, end == std::string::npos ? std::string::npos : end - at);
        --at;
      } else if (body.compare(at, 2, "#b") == 0) {
        const size_t colon = body.find_first_of(":#?", at + 2);
        const size_t six = body.find('6', at + 2);
        if (six == std::string::npos || six >= colon) continue;
        if (taken.find("b6") == std::string::npos) taken += "b6";
        else body.erase(six, 1);
      }
    }
  }
}

int FirstFreeLine(const ChartBuffers& chart) {
  const int end = KeptEndBlockStart(chart.recordLines);
  for (int i = 0; i < end; ++i)
    if ((chart.recordLines[i][0] == ' ' || chart.recordLines[i][0] == '\0') &&
        (chart.recordLines[i][1] == ' ' || chart.recordLines[i][1] == '\0'))
      return i;
  return end;
}

int FirstFreePointer(const ChartBuffers& chart) {
  for (int i = 0; i < kPointerCount; ++i)
    if (chart.pointers[i][0] == ' ' || chart.pointers[i][0] == '\0') return i;
  return kPointerCount;
}

int CountOfKind(const ChartBuffers& chart, char kind) {
  int n = 0;
  for (int i = 0; i < kPointerCount && chart.pointers[i][0] != ' ' && chart.pointers[i][0] != '\0'; ++i)
    n += chart.pointers[i][0] == kind;
  return n;
}

// The item of a visit that names group ordinal of kind ("#p1*28;84:11"),
// cut before a second group of the kind in the same item; empty when the
// shape's visits never name it.
std::string ItemOfGroup(const Shape& shape, char kind, int ordinal) {
  const std::string name = std::string("#") + kind + std::to_string(ordinal);
  for (const std::string& visit : shape.visits) {
    for (size_t at = visit.find(name); at != std::string::npos; at = visit.find(name, at + 1)) {
      const char after = at + name.size() < visit.size() ? visit[at + name.size()] : '?';
      if (after >= '0' && after <= '9') continue;
      size_t end = at + 1;
      while (end < visit.size() && visit[end] != '#' && visit[end] != '?' && visit[end] != 0x04) ++end;
      std::string item = visit.substr(at, end - at);
      const size_t second = item.find(kind, 2);
      if (second != std::string::npos) item.resize(second);
      return item;
    }
  }
  return std::string();
}

// A group of another shape: its lines and the item a visit gives it.
struct Donation {
  char kind = 0;
  std::vector<std::string> lines;
  std::string item;  // "#p1*28;84:11" as the donor names it
};

std::vector<Donation> DonationsOf(const Shape& shape) {
  std::vector<Donation> out;
  std::map<char, int> ordinals;
  const ChartBuffers& c = *shape.chart;
  for (int i = 0; i < kPointerCount && c.pointers[i][0] != ' ' && c.pointers[i][0] != '\0'; ++i) {
    Donation d;
    d.kind = c.pointers[i][0];
    const int ordinal = ++ordinals[d.kind];
    // The specific-disease guidance is the fee computation's own group.
    if (std::string("psctimx").find(d.kind) == std::string::npos) continue;
    d.item = ItemOfGroup(shape, d.kind, ordinal);
    if (d.item.empty()) continue;
    for (int line : GroupLines(c.recordLines, std::atoi(c.pointers[i] + 1), d.kind))
      d.lines.emplace_back(c.recordLines[line], strnlen(c.recordLines[line], kRecordLineWidth));
    out.push_back(std::move(d));
  }
  return out;
}

// Puts the group into the chart after its own groups; the item that names
// it in a visit, or empty when there is no room.
std::string TakeDonation(ChartBuffers& chart, const Donation& d) {
  const int line = FirstFreeLine(chart);
  const int pointer = FirstFreePointer(chart);
  if (pointer >= kPointerCount || line + static_cast<int>(d.lines.size()) > KeptEndBlockStart(chart.recordLines))
    return std::string();
  const int ordinal = CountOfKind(chart, d.kind) + 1;
  const std::string entry = d.kind + std::to_string(line);  // at most "x" and three digits
  std::memcpy(chart.pointers[pointer], entry.c_str(), entry.size() + 1);
  for (size_t i = 0; i < d.lines.size(); ++i) {
    char* slot = chart.recordLines[line + static_cast<int>(i)];
    std::memset(slot, ' ', kRecordLineWidth - 1);
    slot[kRecordLineWidth - 1] = '\0';
    std::memcpy(slot, d.lines[i].data(), std::min(d.lines[i].size(), size_t(kRecordLineWidth - 1)));
    slot[d.lines[i].size()] = '\0';
  }
  // "#p1*28;84:11" names the donor's ordinal: the chart's own follows.
  size_t digits = 2;
  while (digits < d.item.size() && d.item[digits] >= '0' && d.item[digits] <= '9') ++digits;
  return std::string("#") + d.kind + std::to_string(ordinal) + d.item.substr(digits);
}

// A drug item's days changed, its points with them where they are a whole
// number a day: "#p1*28;84:11" for 14 days is "#p1*14;42:11".
std::string WithDays(const std::string& item, int days) {
  const size_t star = item.find('*');
  const size_t semi = item.find(';');
  const size_t colon = item.find(':');
  if (star == std::string::npos || semi == std::string::npos || colon == std::string::npos || !(star < semi) ||
      !(semi < colon))
    return item;
  const int oldDays = std::atoi(item.c_str() + star + 1);
  const long points = std::atol(item.c_str() + semi + 1);
  if (oldDays <= 0 || points % oldDays != 0) return item;
  return item.substr(0, star + 1) + std::to_string(days) + ";" + std::to_string(points / oldDays * days) +
         item.substr(colon);
}

// Every drug item of a visit given new days.
std::string VaryDays(const std::string& items, Random& random) {
  static const int kDays[] = {3, 5, 7, 14, 28, 30};
  std::string out;
  size_t at = 0;
  while (at < items.size()) {
    size_t end = items.find('#', at + 1);
    if (end == std::string::npos) end = items.find('?', at + 1);
    if (end == std::string::npos) end = items.size();
    std::string item = items.substr(at, end - at);
    if (item.size() > 2 && item[0] == '#' && std::strchr("psc", item[1]) && random.Chance(50))
      item = WithDays(item, random.Pick(kDays));
    out += item;
    at = end;
  }
  return out;
}

// The visit days of the month: weekdays and Saturdays up to the 28th.
std::vector<int> VisitDays(Random& random, int count) {
  std::vector<int> days;
  for (int day = 1; day <= 28; ++day)
    if (day % 7 != 6) days.push_back(day);  // December 2026: the 6th is a Sunday
  std::vector<int> out;
  while (static_cast<int>(out.size()) < count) {
    const int day = days[static_cast<size_t>(random.Below(static_cast<int>(days.size())))];
    if (std::find(out.begin(), out.end(), day) == out.end()) out.push_back(day);
  }
  std::sort(out.begin(), out.end());
  return out;
}

int VisitCount(Random& random) {
  const int roll = random.Below(100);
  if (roll < 8) return 0;
  if (roll < 38) return 1;
  if (roll < 62) return 2;
  if (roll < 77) return 3;
  return random.Between(4, 7);
}

void SetLine(ChartBuffers& chart, HeaderLine line, const std::string& text) {
  (void)WritableChartHeader(chart).Set(line, text);
}

// Answers nothing and shows nothing: the generator's check of each chart.
class QuietHost : public ReceiptHost {
public:
  TWindow* Owner() override { return nullptr; }
  int Tell(const char*, const char*, unsigned flags) override { return (flags & 0xF) == MB_YESNO ? IDYES : IDOK; }
  int Ask(const OneLineQuestion&, char*) override { return IDCANCEL; }
};

bool HoldsVisit(const ChartBuffers& chart) {
  const char* end = RecordTextEof(chart.recordText);
  return std::memchr(chart.recordText, '!', end ? static_cast<size_t>(end - chart.recordText) : 0) != nullptr;
}

// Examination groups of several items with the 12-lead ECG (130 points)
// and their points as the entry sums them: HbA1c 49, 肺気量分画測定 90, CRP
// 16.
struct RepeatedGroup {
  const char* items;
  int points;
};
constexpr RepeatedGroup kRepeatedGroups[] = {
    {"ecg12 hba1c", 179}, {"hba1c ecg12", 179}, {"ecg12 肺気量分画測定", 220}, {"ecg12 crp hba1c", 195}};

// The 12-lead ECG paid at 90 percent from its second use in the month: "t"
// in its class column, in the loaded table and in the table's file of the
// work folder (named by the table's first record), so that a run that
// reads the tables again finds it so.
bool MarkEcgRepeatPriced(const std::string& workFolder, std::string& error) {
  ItemTable& table = ItemTables['i' - 'a'];
  for (int r = 1; r < table.count; ++r)
    if (std::strcmp(table.records[r], "ecg12") == 0) table.records[r][ItemRecord::kClassColumn] = 't';
  if (table.count < 1) {
    error = "the examination table is not loaded";
    return false;
  }
  std::string file(table.records[0], strnlen(table.records[0], ItemRecord::kNameEnd));
  file.erase(std::min(file.find(' '), file.size()));
  std::string bytes;
  if (file.empty() || !files::ReadFile(workFolder + file, bytes)) {
    error = "the examination table's file " + file + " does not read";
    return false;
  }
  const size_t line = bytes.find("\r\necg12 ");
  if (line == std::string::npos || line + 2 + ItemRecord::kClassColumn >= bytes.size()) {
    error = file + " holds no ecg12";
    return false;
  }
  bytes[line + 2 + ItemRecord::kClassColumn] = 't';
  if (!files::ReplaceFile(workFolder + file, bytes)) {
    error = "could not write " + file;
    return false;
  }
  return true;
}

}  // namespace

bool MakeVariedClinic(const std::string& workFolder, int count, uint32_t seed, VariedClinic& clinic,
                      std::string& error, const VariedClinicOptions& options) {
  namespace fs = std::filesystem;
  clinic = VariedClinic();
  if (options.folders.find_first_not_of(kFolders) != std::string::npos) {
    error = "no shapes for the folders " + options.folders;
    return false;
  }
  Random random(seed);
  // The options draw from a sequence of their own: without them the clinic
  // is the one the seed always gave.
  Random optional(seed ^ 0x5eed2u);
  Random part(seed ^ 0x9a47u);
  Random repeat(seed ^ 0x7e9eu);
  // The 12-lead ECG as the clinic's table pays it: at 90 percent from its
  // second use in the month.
  const Donation ecg{'i', {"ecg12 ", " 130t"}, "#i1:130_0"};
  if (options.repeatedExaminationPercent > 0 || options.repeatedGroupPercent > 0) {
    if (!MarkEcgRepeatPriced(workFolder, error)) return false;
  }
  Random groups(seed ^ 0x6e0bu);

  // The shapes, and every group any of them could give another.
  std::map<char, std::vector<Shape>> shapes;
  std::vector<Donation> donations;
  std::vector<std::string> diseases;
  for (const char* letter = kFolders; *letter; ++letter) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(workFolder + *letter, ec)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string bytes;
      Shape shape;
      if (!files::ReadFile(workFolder + *letter + "\\" + name, bytes) || !TakeApart(name, bytes, shape)) {
        error = "the demo chart " + name + " does not read";
        return false;
      }
      const ChartHeader header(*shape.chart);
      // The ages the payer allows: 後期高齢 from 75, an infant's shape
      // (benefit 8 in a family's or the city's infant payer) under 6.
      const std::string benefit(header.Trimmed(HeaderLine::Benefit));
      if (*letter == 'c' || *letter == 'i') {
        shape.youngest = 75, shape.oldest = 99;
      } else if (*letter == 'a') {
        shape.youngest = 18;
      } else if (*letter == 'd') {
        shape.youngest = 20, shape.oldest = 95;
      } else if (*letter == 'b' && benefit.rfind("8", 0) == 0) {
        shape.oldest = 5;
      } else if (*letter == 'b') {
        shape.youngest = 6;
      } else if (*letter == 'h' || *letter == 'j') {
        shape.youngest = 20;
      } else {
        // The fee items of an adult's visits are not a child's.
        shape.youngest = 6;
      }
      for (Donation& d : DonationsOf(shape)) donations.push_back(std::move(d));
      for (int i = 0; i < kDiseaseCount; ++i) {
        const std::string record(shape.chart->diseases[i], strnlen(shape.chart->diseases[i], kDiseaseWidth));
        if (record.find_first_not_of(' ') != std::string::npos &&
            std::find(diseases.begin(), diseases.end(), record) == diseases.end())
          diseases.push_back(record);
      }
      shapes[*letter].push_back(std::move(shape));
    }
    if (shapes[*letter].empty()) {
      error = std::string("the demo has no chart in ") + *letter;
      return false;
    }
  }
  // The demo's own patients go: the clinic is the varied one alone.
  for (const char letter : std::string("abcdefghijk")) {
    std::error_code ec;
    fs::remove_all(fs::path(workFolder) / std::string(1, letter), ec);
    fs::create_directories(fs::path(workFolder) / std::string(1, letter), ec);
    if (ec) {
      error = "the folder " + std::string(1, letter) + " could not be made";
      return false;
    }
  }

  QuietHost host;
  ReceiptEngine engine(host);
  engine.SetClaimMonth(kClaimYear, kClaimMonth);
  std::map<char, int> perFolder;
  auto chart = std::make_unique<ChartBuffers>();
  for (int n = 0; n < count; ++n) {
    int roll = random.Below(100);
    char letter = kShares[0].letter;
    for (const FolderShare& s : kShares) {
      if (roll < s.share) {
        letter = s.letter;
        break;
      }
      roll -= s.share;
    }
    if (!options.folders.empty() && options.folders.find(letter) == std::string::npos)
      letter = options.folders[static_cast<size_t>(optional.Below(static_cast<int>(options.folders.size())))];
    const std::vector<Shape>& folder = shapes[letter];
    const Shape& shape = folder[static_cast<size_t>(random.Below(static_cast<int>(folder.size())))];
    std::memcpy(chart.get(), shape.chart.get(), sizeof(ChartBuffers));
    const std::string name = std::string(1, letter) + std::to_string(1000 + n);

    // Who: name, sex, age, telephone.
    const bool man = random.Chance(50);
    const Person& family = random.Pick(kFamilies);
    const Person& given = man ? random.Pick(kMen) : random.Pick(kWomen);
    const int age = random.Between(shape.youngest, shape.oldest);
    const int birthMonth = random.Between(1, 12);
    const int birthDay = random.Between(1, 28);
    // Born in the claim month at the latest.
    const int birthYear = kClaimYear - age - (age == 0 ? 0 : (birthMonth > kClaimMonth ? 1 : 0));
    // A newborn of the month is born on its first day, as the demo's are:
    // the run places a receipt by the patient's age on that day, and one
    // born later in the month would have no place among the payers' forms.
    const std::string born = age == 0 ? EraDate(kClaimYear, kClaimMonth, 1) : EraDate(birthYear, birthMonth, birthDay);
    SetLine(*chart, HeaderLine::ChartName, std::string(1, letter) + "\\" + name);
    SetLine(*chart, HeaderLine::Telephone, "03-" + Digits(random, 4) + "-" + Digits(random, 4));
    SetLine(*chart, HeaderLine::PatientName, std::string(family.name) + "　" + given.name);
    SetLine(*chart, HeaderLine::Kana, std::string(family.kana) + " " + given.kana);
    SetLine(*chart, HeaderLine::Sex, man ? "男" : "女");
    SetLine(*chart, HeaderLine::BirthDate, born);
    const ChartHeader header(*chart);
    // A child under 3 is under the clinic's infant package unless the
    // month says otherwise: the daily record marks the month's header when
    // it opens it. A shape priced without the package (a first visit with
    // the infant addition) is a month whose package the clerk cancelled.
    if (age < 3 && header.SpareFlags().find('*') == std::string_view::npos)
      SetLine(*chart, HeaderLine::SpareFlags, std::string(header.Trimmed(HeaderLine::SpareFlags)) + "*0");
    // Insured since birth at the earliest.
    const int qualified = YearOfEraDate(header.Trimmed(HeaderLine::QualifiedSince));
    if (qualified != 0 && qualified <= birthYear) SetLine(*chart, HeaderLine::QualifiedSince, born);
    // The benefit follows the age where the payer's share does: infants
    // and 70 to 74 pay 2 tenths, the rest of working age 3.
    if (letter == 'a' || letter == 'b' || letter == 'k' || letter == 'h' || letter == 'j') {
      std::string benefit(header.Trimmed(HeaderLine::Benefit));
      const size_t rest = benefit.find('_');
      const std::string tail = rest == std::string::npos ? std::string() : benefit.substr(rest);
      SetLine(*chart, HeaderLine::Benefit, (age < 6 || age >= 70 ? "8(2)" : "7(3)") + tail);
    }

    // The payer: another insurer of the same kind, another card.
    if (letter == 'a' || letter == 'b') {
      SetLine(*chart, HeaderLine::InsurerNumber, WithCheckDigit(random.Pick(kShahoInsurers)));
      SetLine(*chart, HeaderLine::CardSymbol, Digits(random, 7));
      SetLine(*chart, HeaderLine::CardNumber, std::to_string(random.Between(1, 999)));
    } else if (letter == 'k') {
      // A quarter from other prefectures.
      SetLine(*chart, HeaderLine::InsurerNumber,
              WithCheckDigit(random.Chance(25) ? random.Pick(kKokuhoOther) : random.Pick(kKokuhoOwn)));
      SetLine(*chart, HeaderLine::CardNumber, Digits(random, 5));
    } else if (letter == 'c' || letter == 'i') {
      SetLine(*chart, HeaderLine::InsurerNumber, WithCheckDigit(random.Pick(kKoukiInsurers)));
      SetLine(*chart, HeaderLine::CardNumber, Digits(random, 8));
    } else if (letter == 'h' || letter == 'j') {
      SetLine(*chart, HeaderLine::CardNumber, Digits(random, 5));
    }
    if (letter == 'd') SetLine(*chart, HeaderLine::FirstPayer, WithCheckDigit(random.Pick(kWelfarePayers)));
    if (options.partPayerPercent > 0 && (letter == 'k' || letter == 'h') && header.IsBlank(HeaderLine::FirstPayer)) {
      Random payer(seed * 31u + static_cast<uint32_t>(n));
      if (payer.Chance(options.partPayerPercent)) {
        SetLine(*chart, HeaderLine::FirstPayer, WithCheckDigit("5113601"));
        SetLine(*chart, HeaderLine::FirstRecipient, WithCheckDigit(Digits(payer, 6)));
      }
    }
    if (!header.IsBlank(HeaderLine::FirstRecipient))
      SetLine(*chart, HeaderLine::FirstRecipient, WithCheckDigit(Digits(random, 6)));
    if (options.secondPayerPercent > 0 && (letter == 'd' || letter == 'h' || letter == 'j') &&
        optional.Chance(options.secondPayerPercent)) {
      SetLine(*chart, HeaderLine::SecondPayer, WithCheckDigit(letter == 'd' ? "5113601" : "8813601"));
      SetLine(*chart, HeaderLine::SecondRecipient, WithCheckDigit(Digits(optional, 6)));
      if (options.publicPartPercent > 0 && letter == 'd' && part.Chance(50)) {
        // 51 first, 生活保護 second.
        const std::string payer(header.Trimmed(HeaderLine::FirstPayer));
        const std::string recipient(header.Trimmed(HeaderLine::FirstRecipient));
        SetLine(*chart, HeaderLine::FirstPayer, std::string(header.Trimmed(HeaderLine::SecondPayer)));
        SetLine(*chart, HeaderLine::FirstRecipient, std::string(header.Trimmed(HeaderLine::SecondRecipient)));
        SetLine(*chart, HeaderLine::SecondPayer, payer);
        SetLine(*chart, HeaderLine::SecondRecipient, recipient);
      }
    }
    for (HeaderLine line : {HeaderLine::InsurerNumber, HeaderLine::FirstPayer, HeaderLine::FirstRecipient,
                            HeaderLine::SecondPayer, HeaderLine::SecondRecipient}) {
      const std::string number(header.Trimmed(line));
      if (!number.empty() && CheckDigitValid(number.c_str()) != 0) {
        error = name + ": the number " + number + " does not check";
        return false;
      }
    }

    // More diseases, as a patient of long standing has them.
    int disease = 0;
    while (disease < kDiseaseCount && chart->diseases[disease][0] != ' ' && chart->diseases[disease][0] != '\0')
      ++disease;
    // A tenth are the clinic's busy patients: long-standing, many diseases,
    // many visits, many groups.
    bool busy = !shape.visits.empty() && random.Chance(10);
    if (options.busyPercent >= 0) busy = !shape.visits.empty() && optional.Chance(options.busyPercent);
    int moreDiseases = random.Chance(45) ? random.Between(1, 6) : 0;
    if (busy) moreDiseases = random.Between(6, 12);
    for (int more = moreDiseases; more > 0 && disease < kDiseaseCount; --more) {
      const std::string& record = diseases[static_cast<size_t>(random.Below(static_cast<int>(diseases.size())))];
      bool there = false;
      for (int i = 0; i < disease; ++i) there = there || record == std::string(chart->diseases[i]);
      if (there) continue;
      std::memset(chart->diseases[disease], ' ', kDiseaseWidth - 1);
      chart->diseases[disease][kDiseaseWidth - 1] = '\0';
      std::memcpy(chart->diseases[disease], record.data(), record.size());
      chart->diseases[disease][record.size()] = '\0';
      ++disease;
    }

    // The visits: the shape's first visit first (a first visit stays the
    // first), then its others, or the first again as a revisit.
    const int visits = shape.visits.empty() ? 0 : busy ? random.Between(5, 7) : VisitCount(random);
    std::vector<std::string> taken;  // items of other shapes' groups
    if (visits > 0 && (busy || random.Chance(50))) {
      for (int more = busy ? random.Between(6, 10) : random.Between(1, 3); more > 0; --more) {
        const Donation& d = donations[static_cast<size_t>(random.Below(static_cast<int>(donations.size())))];
        std::string item = TakeDonation(*chart, d);
        if (!item.empty()) taken.push_back(item);
      }
    }
    const std::vector<int> days = VisitDays(random, visits);
    std::vector<std::string> times, bodies;
    std::vector<int> minutes;
    for (int v = 0; v < visits; ++v) {
      std::string items;
      if (v == 0 || shape.visits.size() == 1) {
        items = ItemsOf(shape.visits[0]);
        if (v > 0) {
          // The first visit's fee again is a revisit's.
          const size_t first = items.find("#f");
          if (first != std::string::npos) {
            const size_t end = items.find_first_of("#?", first + 1);
            items.replace(first, end - first, "#r01:75:52");
          }
        }
      } else {
        items = ItemsOf(shape.visits[static_cast<size_t>(random.Between(1, static_cast<int>(shape.visits.size()) - 1))]);
      }
      items = VaryDays(items, random);
      // Another shape's groups on some visits, inside the public-expense
      // mark of a visit that has one.
      for (const std::string& item : taken) {
        if (!busy && !random.Chance(60) && v != 0) continue;
        const size_t at = items.rfind("#K", 0) == 0 ? 2 : 0;
        items.insert(at, item);
      }
      times.push_back(std::to_string(days[static_cast<size_t>(v)]) + " " + std::to_string(random.Between(9, 17)));
      minutes.push_back(random.Below(60));
      bodies.push_back(items);
    }
    if (options.repeatedExaminationPercent > 0 && bodies.size() >= 2 &&
        repeat.Chance(options.repeatedExaminationPercent)) {
      const std::string item = TakeDonation(*chart, ecg);
      if (!item.empty()) {
        const int uses = std::min<int>(static_cast<int>(bodies.size()), repeat.Between(2, 3));
        std::vector<size_t> order(bodies.size());
        for (size_t v = 0; v < order.size(); ++v) order[v] = v;
        for (size_t v = order.size(); v > 1; --v) std::swap(order[v - 1], order[static_cast<size_t>(repeat.Below(static_cast<int>(v)))]);
        for (int u = 0; u < uses; ++u) {
          std::string& items = bodies[order[static_cast<size_t>(u)]];
          items.insert(items.rfind("#K", 0) == 0 ? 2 : 0, item);
        }
      }
    }
    if (options.repeatedGroupPercent > 0 && bodies.size() >= 2 && groups.Chance(options.repeatedGroupPercent)) {
      const RepeatedGroup& shape = kRepeatedGroups[static_cast<size_t>(groups.Below(static_cast<int>(std::size(kRepeatedGroups))))];
      const Donation group{'i', {std::string(shape.items) + " ", " " + std::to_string(shape.points) + "t"},
                           "#i1:" + std::to_string(shape.points) + "_0"};
      const std::string item = TakeDonation(*chart, group);
      if (!item.empty()) {
        std::vector<size_t> order(bodies.size());
        for (size_t v = 0; v < order.size(); ++v) order[v] = v;
        for (size_t v = order.size(); v > 1; --v)
          std::swap(order[v - 1], order[static_cast<size_t>(groups.Below(static_cast<int>(v)))]);
        order.resize(std::min<size_t>(bodies.size(), static_cast<size_t>(groups.Between(2, 3))));
        std::sort(order.begin(), order.end());
        // The later uses: the ECG's 130 at 90 percent, 117.
        std::string later = item;
        later.replace(later.find(':') + 1, std::to_string(shape.points).size(), std::to_string(shape.points - 13));
        for (size_t u = 0; u < order.size(); ++u) {
          std::string& items = bodies[order[u]];
          items.insert(items.rfind("#K", 0) == 0 ? 2 : 0, u == 0 ? item : later);
        }
      }
    }
    TakeMonthlyFeesOnce(bodies);
    if (options.publicPartPercent > 0 &&
        (IsPublicExpenseLaw(header.FirstPayer()) || IsPublicExpenseLaw(header.SecondPayer())) &&
        part.Chance(options.publicPartPercent))
      MarkPublicPart(bodies, part, options.feesBeforePartPercent > 0 && part.Chance(options.feesBeforePartPercent));
    auto stream = [&] {
      std::string text = shape.head;
      for (size_t v = 0; v < bodies.size(); ++v)
        text += "!" + times[v] + " " + std::to_string(minutes[v]) + " " + bodies[v];
      return text + '\x04';
    };
    const std::string text = stream();
    if (text.size() + 1 > kRecordTextSize) {
      error = name + ": the record text is too long";
      return false;
    }
    std::memset(chart->recordText, ' ', kRecordTextSize);
    std::memcpy(chart->recordText, text.data(), text.size());
    chart->recordText[text.size()] = kEofByte;

    std::string bytes = FormatChartFile(*chart);
    const std::string path = workFolder + letter + "\\" + name;
    // A scratch clinic: written plainly, without the store's care.
    if (!(std::ofstream(files::LinuxPath(path), std::ios::binary) << bytes)) {
      error = "could not write " + path;
      return false;
    }

    // Read and built as a claim run builds it.
    if (!engine.ReadChart(path.c_str(), false, bytes)) {
      error = name + " does not read";
      return false;
    }
    engine.State().MonthSegment = 1;
    std::string problems;
    const int built = engine.BuildReceipt(problems, 0, 0);
    const bool withoutVisit = !HoldsVisit(engine.State().Chart);
    if (built < 0 && !withoutVisit) {
      error = name + " does not build: " + problems;
      return false;
    }
    if (built >= 0) ++clinic.receipts;
    if (withoutVisit) ++clinic.withoutVisit;
    clinic.paths.push_back(path);
    clinic.smallest = clinic.smallest == 0 ? bytes.size() : std::min(clinic.smallest, bytes.size());
    clinic.largest = std::max(clinic.largest, bytes.size());
    clinic.totalBytes += bytes.size();
    ++perFolder[letter];
  }
  for (const auto& [letter, n] : perFolder)
    clinic.perFolder += (clinic.perFolder.empty() ? "" : ", ") + std::string(1, letter) + " " + std::to_string(n);
  return true;
}
