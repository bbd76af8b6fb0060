// Building one receipt: the chart loaded into the engine becomes the receipt
// of its month on the page. The build prints nothing and stores nothing of
// its working copy; its callers print, list or encode what it leaves.
#include "receipts/engine/receipt_engine.h"

#include "core/chart_header.h"
#include "core/chart_hed.h"
#include "core/claim_mode.h"
#include "core/insurance_number.h"
#include "core/settings.h"
#include "platform/modal.h"
#include "record/record_lines.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

bool ReceiptEngine::ChooseTemplate(std::string& out) {
  ReceiptState& s = state_;
  s.Form.RosaiReceipt = 0;
  s.Form.JibaiReceipt = 0;
  const char* name = "recept.tmp";
  switch (InsuranceCategory(s.Chart.header)) {
    case kCategoryLabourAccident:
      name = "rosai.tmp";
      s.Form.RosaiReceipt = 1;
      break;
    case kCategoryAutomobile:
      name = "jibai.tmp";
      s.Form.JibaiReceipt = 1;
      break;
    default:
      break;
  }
  char path[sizeof TemplatePath];
  std::snprintf(path, sizeof path, "%s%s", Settings.wpath[0], name);
  if (UseTemplate(path) == TemplateLoad::kLoaded) return true;
  // No form to draw on: the receipt cannot be built (a broken form has
  // been told).
  out += std::string(name) + " がありません。";
  return false;
}

int ReceiptEngine::BuildReceipt(std::string& out, int closing, int showErrors) {
  ReceiptState& s = state_;
  PageSheet& page = *page_;
  // The fee codes this build looks up, read from the tables as they are now.
  const FeeLookupMemo::Scope feeLookups(fees_, counting_.calls);
  page.PageReady = 0;
  s.Problems.clear();
  // The problems the build found go to the caller with its own text.
  auto fail = [&]() {
    out += s.Problems;
    return -1;
  };

  HeaderLine wrongNumber = HeaderLine::ChartName;
  if (CheckHeaderNumbers(s.Chart.header, &wrongNumber) < 0) {
    // The box told the clerk; the run's list names the chart with why.
    const char* label = ChartHedLines[static_cast<int>(wrongNumber)];
    s.Problems += std::string(label, strnlen(label, kChartHedWidth)) + " に誤りがあります。";
    return fail();
  }
  if (CheckRecordMarkers(s.Chart.recordText, kRecordTextSize, s.Chart.header) < 0) {
    // The closing pass shows such a chart for its mark; elsewhere it is a
    // failure like the others.
    return closing ? 0 : fail();
  }
  for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i) {
    FieldDescriptor& f = page.FieldTable[i];
    const FieldDescriptor& t = page.TemplateFields[static_cast<size_t>(i)];
    f.FieldPitch = t.FieldPitch, f.FieldY = t.FieldY, f.FieldX = t.FieldX;
    f.FieldX2 = t.FieldX2, f.FieldX3 = t.FieldX3, f.FieldOption = t.FieldOption;
  }
  ClearDiseaseMarks();
  if (!ChooseTemplate(out)) return fail();
  const bool labourForm = s.Form.RosaiReceipt || s.Form.JibaiReceipt;
  if (labourForm) RestoreLabourChart();

  if (PrepareReceipt(out) < 0) {
    if (showErrors) host_.Tell(out.c_str(), nullptr, MB_OK);
    return fail();
  }
  // The labour-accident and automobile inputs come with their forms.
  if (labourForm) {
    const size_t before = out.size();
    if (AskRosaiDetails(out) < 0) {
      // A chart of these forms among the others (a labour insurer of 81 to
      // 84 as its second payer) is listed with why it was left out.
      if (out.size() == before) {
        const ChartHeader header(s.Chart);
        s.Problems += s.Form.RosaiReceipt ? "第二公費負担者番号 " + std::string(header.Trimmed(HeaderLine::SecondPayer)) +
                                                " の労災のカルテで、労災の入力がありませんでした。"
                                          : std::string("自賠責のカルテで、自賠責の入力がありませんでした。");
      }
      return fail();
    }
  }
  TallyMonth();
  // The month's charges, before anything is drawn: the burden fields, the
  // claim's records and the tally read them, whatever the form holds.
  ReadMonthCharges();
  if (CheckBuiltReceiptHeader(out) < 0) return fail();
  if (PrepareLayoutItems(out, 0) < 0) return fail();
  if (!CheckRules.Empty() && CheckRules.CheckReceiptRules(s, page, out) < 0) return fail();
  DrawReceiptItems(0);
  // Visit days that claim nothing: a fee the record or a package lost, to
  // be looked at before the receipt goes out. (A form without the total's
  // field counts no total.)
  if (s.Totals.TotalPoints == 0 && s.Days.RealDays > 0 && !s.OptionH) {
    bool totalField = false;
    for (int i = 0; i < page.FieldCount && i < kMaxTemplateFields; ++i)
      totalField = totalField || page.FieldTable[i].FieldCode == 'Y';
    if (totalField) s.WarningBits |= kWarningNoPoints;
  }
  // The OCR lines read the totals this drawing leaves.
  {
    const ChartHeader header(s.Chart);
    const int insurerClass = InsurerNumberClass(std::string(header.Trimmed(HeaderLine::InsurerNumber)).c_str());
    const bool publicOnly = InsuranceCategory(s.Chart.header) == kCategoryPublicOnly;
    if (((insurerClass > 0 || publicOnly) && !s.ExtraReceiptPass) || (s.KokuhoOcrWanted && insurerClass < 0))
      (void)BuildOcrLine();
  }

  if (s.PublicPart != 0) {
    // The separate public-expense part is placed on the same page through
    // its own fields; the receipt's remarks and fields come back after it.
    Remarks remarks = s.RemarkText;
    std::unique_ptr<FieldDescriptor[]> fields(new FieldDescriptor[kMaxTemplateFields]);
    std::memcpy(fields.get(), page.FieldTable, sizeof page.FieldTable);
    const int current = page.CurrentField;
    const int result = BuildPublicExpenseReceipt(out, closing, showErrors);
    const int pending = s.RemarkText.PendingSheets;
    s.RemarkText = remarks;
    s.RemarkText.PendingSheets = pending;
    std::memcpy(page.FieldTable, fields.get(), sizeof page.FieldTable);
    page.CurrentField = current;
    if (result < 0) return fail();
  } else {
    s.Totals.PublicPartPoints = s.Totals.TotalPoints;
  }

  page.PageReady = 1;
  if (!ElectronicClaimMode) host_.PageChanged();
  if (s.WarningBits & 1) out += " 初診欄をチェック";
  if (s.WarningBits & 2) out += " 保険者の府県番号をチェック";
  if (s.WarningBits & 8) out += " 調剤量をチェック";
  if (s.WarningBits & kWarningNoPoints) out += " 実日数があるのに請求点数が０点です";
  out += s.Problems;
  if (closing) {
    // The closing pass answers a labour receipt's questions for its mark
    // only: those answers must not stand for the next chart built. The
    // claim run's group number is not an answer.
    const int group = s.Labour.RosaiGroupNumber;
    s.Labour.Reset();
    s.Labour.RosaiGroupNumber = group;
  }
  return s.WarningBits;
}
