/*
 * Holds the engine's basic steps: it sets the claim month, reads the chart into the state, gives
 * the page its template and collects report lines in Problems. The engine and its page share one
 * host for their messages, so the host must outlive both.
 */
#include "receipts/receipt_engine.h"

#include "core/input_file.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"

#include <cstdio>
#include <cstring>

// The page of the engine: its one message goes through the host.
class ReceiptEngine::EnginePage : public PageSheet {
public:
  explicit EnginePage(ReceiptHost& host) : host_(host) {}

protected:
  void ReportNoMemory() override { host_.Tell("No Memory", nullptr, MB_OK); }

private:
  ReceiptHost& host_;
};

ReceiptEngine::ReceiptEngine(ReceiptHost& host) : host_(host), page_(new EnginePage(host)) {
  std::snprintf(TemplatePath, sizeof TemplatePath, "%srecept.tmp", Settings.wpath[0]);
}

// EnginePage is defined only in this file, so the page is both created and deleted here.
ReceiptEngine::~ReceiptEngine() { delete page_; }

void ReceiptEngine::SetClaimMonth(int year, int month) {
  state_.Claim.Year = year;
  state_.Claim.Month = month;
  state_.Claim.YearMonth = year * 100 + month;
}

bool ReceiptEngine::ReadChart(const char* name, bool showMessages) {
  // A null name counts as an empty one; a name the copy refuses empties the path and fails without
  // a message from here.
  if (!sjis::CopyBounded(chartPath_, sizeof chartPath_, name ? name : "")) {
    chartPath_[0] = '\0';
    return false;
  }
  // Claims read a month as it was stored: a chart of last month read in
  // the new month keeps its visits.
  InputFile read(host_.Owner(), chartPath_, state_.Chart, showMessages, /*keepRecord=*/true);
  return read.ok() && chartPath_[0] != '\0';
}

TemplateLoad ReceiptEngine::LoadTemplate() {
  std::string text;
  if (!TemplatePath[0] || !files::ReadFile(TemplatePath, text)) return TemplateLoad::kMissing;
  // Parsed into locals first, so the page takes a drawing and its fields only together, after a
  // successful parse.
  PageTemplate drawing;
  TemplateFieldSet fields;
  TemplateError error;
  if (!ParsePageTemplate(text, drawing, fields, &error)) {
    page_->FreeTemplate();
    host_.Tell(TemplateErrorMessage(TemplatePath, error).c_str(), nullptr, MB_OK);
    return TemplateLoad::kBroken;
  }
  page_->TakeTemplate(std::move(drawing), std::move(fields));
  return TemplateLoad::kLoaded;
}

void ReceiptEngine::Report(const std::string& line) { state_.Problems += line + "\r\n"; }
