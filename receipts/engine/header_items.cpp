// The header items of a receipt: the patient's and the payers' data, each
// an 'H' field whose number is, as a rule, the chart header line it prints.
// The continuation sheets print the same items through the same routine.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/era_date.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "core/text_convert.h"
#include "platform/sjis.h"
#include "receipts/engine/digits.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The age in completed years on the 28th of the treatment month.
int AgeInMonth(const ChartHeader& header, int treatmentYearMonth) {
  // The year and month come packed as one number: 202405 splits into 2024 and 5. Day 28 exists in
  // every month, so the date built here is valid for February too.
  return YearsSince(header.BirthDate(), DateYmd{treatmentYearMonth / 100, treatmentYearMonth % 100, 28});
}

// "男" without its digit, as the automobile form prints the sex.
const char* SexWord(const ChartHeader& header) {
  // A sex text without "男", an empty one included, comes out as "女".
  return sjis::Contains(header.Sex(), "男") ? "男" : "女";
}

}  // namespace

// Items printed in several parts move FieldX or FieldY of the current field between calls to Place
// and leave them moved. Some items also write to the shared state: 9 keeps the birth era, 11 may
// set a warning bit, and 38 rewrites the value that 37 prints, so the order of drawing matters
// there.
void ReceiptEngine::DrawHeaderItem(int n) {
  ReceiptState& s = state_;
  FieldDescriptor& f = Field();
  const ChartHeader header(s.Chart);
  const bool labour = s.Form.RosaiReceipt != 0;
  const bool automobile = s.Form.JibaiReceipt != 0;
  // Gives an own copy of a header line, or an empty string when the number names no line.
  auto line = [&](int k) {
    HeaderLine named;
    return ChartHeader::LineOfNumber(k, named) ? std::string(header.Text(named)) : std::string();
  };
  char text[128];
  // What a line put together here may hold: as much as text holds.
  auto cut = [&text](std::string line) {
    // Keeps at most 127 bytes, the length text could hold beside its terminator.
    if (line.size() >= sizeof text) line.resize(sizeof text - 1);
    return line;
  };
  switch (n) {
    case 0: {
      std::string name = line(0);
      // Drops the first two bytes of the name line. The length test also guards substr, which
      // throws when its start lies past the end.
      name = name.size() > 2 ? name.substr(2) : std::string();
      if (page_->ContinuousFlag) name += line(10);
      Place(name, 14);
      break;
    }
    case 2:
      Place(line(2), 20);
      if (labour) {
        // For this item FieldX2 holds the vertical and FieldX3 the horizontal position of the age.
        f.FieldY = f.FieldX2;
        f.FieldX = f.FieldX3;
        digits::Into(text, AgeInMonth(header, s.Totals.TreatmentYearMonth));
        Place(text, 20);
      }
      break;
    case 4:
      if (automobile) {
        std::snprintf(text, sizeof text, "%s     %d才", SexWord(header), AgeInMonth(header, s.Totals.TreatmentYearMonth));
        Place(text, 20);
      } else {
        Place(sjis::Contains(header.Sex(), "男") ? "1男" : "2女", 20);
      }
      break;
    case 6: {
      // Two parts: up to the first blank (or full-width blank), and the rest.
      const std::string address = line(6);
      // Both stay npos until a blank is found. Within this case the name cut means this position,
      // not the helper above.
      size_t cut = std::string::npos, next = std::string::npos;
      // Stepping by whole characters keeps the two-byte comparison from matching the second half
      // of one character joined to the first half of the next.
      for (size_t k = 0; k < address.size() && cut == std::string::npos; k = sjis::NextChar(address, k)) {
        // A plain blank takes one byte and a full-width one two: "AB CD" gives cut 2 and next 3,
        // so neither part carries the blank.
        if (address[k] == ' ') cut = k, next = k + 1;
        else if (address.compare(k, 2, "　") == 0) cut = k, next = k + 2;
      }
      // Without a blank cut is npos, so this prints the whole address and the second part is
      // skipped.
      Place(address.substr(0, cut), 20);
      if (cut == std::string::npos) break;
      f.FieldX = f.FieldX3;
      Place(address.substr(next), 20);
      break;
    }
    case 7: {
      // Stays null when no label applies, and then nothing is printed. Class 0 gets its label only
      // when the benefit begins with "7".
      const char* kind = nullptr;
      switch (s.Class.InsuredClass) {
        case 2: kind = "2本外"; break;
        case 4: kind = "4六外"; break;
        case 6: kind = "6家外"; break;
        case 8: kind = "8高外一"; break;
        case 0:
          if (header.Benefit().substr(0, 1) == "7") kind = "0高外７";
          break;
        default: break;
      }
      // Comes after the switch because it overrides the class: type codes 1200 to 1299 all divide
      // to 12.
      if (s.Totals.ReceiptTypeCode / 100 == 12) kind = "2本外";
      if (kind) Place(kind, 20);
      break;
    }
    case 9: {
      DateYmd birth;
      // A birth date that cannot be read prints nothing, not even the stored text of the labour
      // form, and leaves BirthEraCode and BirthEraYear as they were.
      if (ParseEraDate(header.BirthDate(), birth, s.Claim.Year, 1) <= 0) break;
      if (labour) {
        std::snprintf(text, sizeof text, "%s", line(9).c_str());
        Place(text, 24);
        break;
      }
      // Copied before the conversion, after which birth.year is read as the year within the era.
      // The month and day below come from this copy.
      const DateYmd western = birth;
      char era[8] = {};
      const int code = ToEraYear(birth, era, sizeof era, false);
      s.BirthEraCode = code;
      s.BirthEraYear = birth.year;
      if (automobile) {
        std::snprintf(text, sizeof text, "%s    %d 年生", era, static_cast<int>(birth.year));
        Place(text, 20);
        break;
      }
      static const char* const kLabels[] = {"", "1明", "2大", "3昭", "4平", "5令"};
      // The era code is the index into the labels, so 4 picks "4平". A code outside 1 to 5 leaves
      // the label empty but the date is still printed.
      std::string born = code >= 1 && code <= 5 ? kLabels[code] : "";
      born += "   ";
      digits::Append(born, static_cast<int>(birth.year));
      born += "年";
      digits::Append(born, static_cast<int>(western.month));
      born += "月";
      digits::Append(born, static_cast<int>(western.day));
      born += "日";
      Place(cut(std::move(born)), 18);
      break;
    }
    case 11: {
      const std::string insurer(header.Trimmed(HeaderLine::InsurerNumber));
      const std::string_view shown(insurer.c_str());  // "%8s": right-aligned to 8
      // A six-digit number gets two leading blanks; one of eight or more characters gets none.
      std::string placed(shown.size() < 8 ? 8 - shown.size() : 0, ' ');
      placed += shown;
      // Here FieldX3 is a switch, not a position: nonzero asks for the check, and afterwards it
      // holds whether the number is in the retiree range.
      if (f.FieldX3 != 0) {
        // An insurer of another prefecture than the clinic's is worth a look.
        size_t at = 0;
        const long number = ReadDigits(insurer, at);
        const long k = Settings.ken;
        const bool national = number >= 10000 && number < 480000;
        const bool retiree = number >= 67010000 && number < 67480000;
        // With k = 13 the home ranges are 130000 to 139999 and 67130000 to 67139999, so 138057
        // passes and 141002 sets the warning bit. The number is printed either way.
        if ((national && (number < k * 10000 || number > k * 10000 + 9999)) ||
            (retiree && (number < 67000000 + k * 10000 || number > 67000000 + k * 10000 + 9999)))
          s.WarningBits |= 2;
        f.FieldX2 = 0;
        f.FieldX3 = retiree ? 1 : 0;
      }
      Place(cut(std::move(placed)), 22);
      break;
    }
    case 13: {
      const std::string number = line(13);
      // The underscore's byte can also be the second byte of a Shift-JIS character, so the search
      // has to go by characters. "1234_02" prints as "1234（枝番）02".
      const size_t under = sjis::FindChar(number, '_');
      if (under == std::string::npos) {
        Place(number, 20);
      } else {
        Place(number.substr(0, under) + "（枝番）" + number.substr(under + 1), 20);
      }
      break;
    }
    case 14: {
      const std::string_view benefit = header.Benefit();
      size_t at = benefit.find_first_not_of(' ');
      // A blank benefit line counts as ratio 0.
      int ratio = at == std::string_view::npos ? 0 : static_cast<int>(ReadDigits(benefit, at, 99));
      if (s.Class.InsuredClass == 8 || s.Class.InsuredClass == 0) {
        // The elderly print what the insurer pays from the burden; a line
        // without its burden keeps the ratio it begins with.
        const size_t open = sjis::FindChar(benefit, '(');
        if (open != std::string_view::npos) {
          size_t after = open + 1;
          // A burden written "(1" gives 10 - 1 = 9, which replaces the ratio read above.
          ratio = 10 - static_cast<int>(ReadDigits(benefit, after, 99));
        }
      }
      std::string shown = digits::Text(ratio);
      shown += " 割";
      Place(shown, 20);
      break;
    }
    case 16:
    case 17:
    case 19:
    case 20:
    case 23:
      if (n == 23) {
        const std::string flags = line(23);
        // A plain byte search is enough, because a double quote is never the second byte of a
        // Shift-JIS character. The text prints from the quote on, quote included; without one an
        // empty string is placed.
        const size_t quote = flags.find('"');
        Place(quote == std::string::npos ? std::string() : flags.substr(quote), 22);
      } else {
        Place(line(n), 22);
      }
      break;
    case 21:
      Place(line(21), 24);
      break;
    case 22: {
      DateYmd date;
      // The remarks line is read as a date on labour and automobile forms only; item 38 reads the
      // same line as a code.
      if ((!labour && !automobile) || ParseEraDate(header.Remarks(), date, s.Claim.Year, 1) <= 0) break;
      if (labour) {
        // Three blank-padded columns of two: 5 April 2008 gives "20 4 5".
        std::snprintf(text, sizeof text, "%2d%2d%2d", static_cast<int>(date.year - 1988), static_cast<int>(date.month),
                      static_cast<int>(date.day));
        Place(text, 24);
      } else {
        // Printed in the era of the date itself.
        char era[8] = {};
        (void)ToEraYear(date, era, sizeof era, false);
        std::snprintf(text, sizeof text, "%s%2d年%2d月%2d日", era, static_cast<int>(date.year),
                      static_cast<int>(date.month), static_cast<int>(date.day));
        Place(text, 20);
      }
      break;
    }
    case 31:
      Place("国", 22);
      // Only the vertical position changes, so the second character stands in the same column as
      // the first.
      f.FieldY = f.FieldX2;
      Place("保", 22);
      break;
    case 32: {
      const char* kind = nullptr;
      switch (s.Class.PayerKind) {
        case 1:
          // Payer kind 1 covers two labels, told apart by the sign of the insurer number's class.
          kind = InsurerNumberClass(std::string(header.InsurerNumber()).c_str()) < 0 ? "1国保" : "1社保";
          break;
        case 2: kind = "2公費"; break;
        case 3: kind = "3後期"; break;
        case 4: kind = "4退職"; break;
        default: break;
      }
      if (kind) Place(kind, 22);
      break;
    }
    case 33:
      Place(s.SubstitutePayer, 22);
      break;
    case 34:
      Place(s.SubstituteRecipient, 22);
      break;
    case 35: {
      static const char* const kCounts[] = {nullptr, "1単独", "2併", "3併", "4併"};
      // The bounds keep the null entry at index 0 from being placed; a count above 4 prints
      // nothing.
      if (s.Class.PayerCount >= 1 && s.Class.PayerCount <= 4) Place(kCounts[s.Class.PayerCount], 22);
      break;
    }
    case 36: {
      static const char* const kMarks[] = {nullptr, "☆☆", "○○", "△△", "◇◇"};
      if (s.Class.PayerKind < 1 || s.Class.PayerKind > 4) break;
      std::string mark = kMarks[s.Class.PayerKind];
      // Outside the elderly package the mark is doubled: kind 2 prints "○○○○" instead of "○○".
      if (s.Class.ElderlyPackage == 0) mark += mark;
      Place(mark, 22);
      break;
    }
    case 37:
      // Padded with zeros to two digits, so 4 prints as "04".
      digits::Into(text, static_cast<long>(s.Totals.HeaderLine22Value), 2, '0');
      Place(text, 20);
      break;
    case 38: {
      const std::string code(header.Trimmed(HeaderLine::Remarks));
      // A reference: the changes below stay in the totals even when no text is printed.
      int& value = s.Totals.HeaderLine22Value;
      std::string limit;
      if (value == 4) limit = "04後保";
      if (s.Totals.PackageKind == '2' || code == "09") {
        limit = "（施）";
        // Values 1 to 99 move up two digits and get 09 appended, so 4 becomes 409. Zero becomes 9,
        // and anything else is kept.
        value = value >= 1 && value <= 99 ? value * 100 + 9 : value == 0 ? 9 : value;
      }
      static const char* const kClasses[][2] = {{"26", "26区ア"}, {"27", "27区イ"}, {"28", "28区ウ"}, {"29", "29区エ"},
                                                {"30", "30区オ"}, {"41", "41区カ"}, {"42", "42区キ"}};
      // Tested after the package so that code 18 replaces both the text and the value set above.
      // The class codes in the other branch replace the text alone.
      if (code == "18") {
        limit = "（一般）";
        value = 18;
      } else {
        for (const auto& c : kClasses)
          if (code == c[0]) limit = c[1];
      }
      if (!limit.empty()) Place(limit, 20);
      break;
    }
    default:
      Place(line(n), 20);
      break;
  }
}
