#include "receipts/engine/receipt_engine.h"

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

ReceiptEngine::ReceiptEngine(ReceiptHost& host) : counting_(host), host_(counting_), page_(new EnginePage(counting_)) {
  std::snprintf(TemplatePath, sizeof TemplatePath, "%srecept.tmp", Settings.wpath[0]);
}

ReceiptEngine::~ReceiptEngine() { delete page_; }

void ReceiptEngine::SetClaimMonth(int year, int month) {
  state_.Claim.Year = year;
  state_.Claim.Month = month;
  state_.Claim.YearMonth = year * 100 + month;
}

bool ReceiptEngine::ReadChart(const char* name, bool showMessages) {
  return ReadChart(name, showMessages, std::string_view(), false);
}

bool ReceiptEngine::ReadChart(const char* name, bool showMessages, std::string_view fileBytes) {
  return ReadChart(name, showMessages, fileBytes, true);
}

bool ReceiptEngine::ReadChart(const char* name, bool showMessages, std::string_view fileBytes, bool kept) {
  if (!sjis::CopyBounded(chartPath_, sizeof chartPath_, name ? name : "")) {
    chartPath_[0] = '\0';
    return false;
  }
  // Claims read a month as it was stored: a chart of last month read in
  // the new month keeps its visits.
  ++chartReads_;
  if (kept) {
    InputFile read(host_.Owner(), chartPath_, sizeof chartPath_, state_.Chart, showMessages, /*keepRecord=*/true,
                   fileBytes);
    chartInOwnFolder_ = read.ok() ? read.inOwnFolder : 0;
    return read.ok() && chartPath_[0] != '\0';
  }
  InputFile read(host_.Owner(), chartPath_, state_.Chart, showMessages, /*keepRecord=*/true);
  chartInOwnFolder_ = read.ok() && read.inOwnFolder != 0;
  return read.ok() && chartPath_[0] != '\0';
}

TemplateLoad ReceiptEngine::LoadTemplate() {
  readFields_.clear();
  std::string text;
  if (!TemplatePath[0] || !files::ReadFile(TemplatePath, text)) return TemplateLoad::kMissing;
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

TemplateLoad ReceiptEngine::UseTemplate(const char* path) {
  if (std::strcmp(path, TemplatePath) == 0 && page_->TemplateLoaded) return TemplateLoad::kLoaded;
  readFields_.clear();
  page_->FreeTemplate();
  (void)sjis::CopyBounded(TemplatePath, sizeof TemplatePath, path);
  return LoadTemplate();
}

void ReceiptEngine::TakeSettingsOf(const ReceiptEngine& other) {
  state_ = other.state_;
  CheckRules = other.CheckRules;
  readFields_.clear();
  // The form stays while it is the same file, as it does between builds.
  if (std::strcmp(TemplatePath, other.TemplatePath) != 0) {
    page_->FreeTemplate();
    std::memcpy(TemplatePath, other.TemplatePath, sizeof TemplatePath);
  }
  const PageSheet& from = *other.page_;
  PageSheet& to = *page_;
  to.PageDate = from.PageDate;
  std::memcpy(to.TemplateDigitSwitches, from.TemplateDigitSwitches, sizeof to.TemplateDigitSwitches);
  to.DisplayUnit = from.DisplayUnit;
  // The preview's style (the check's mode, the colour and height chosen)
  // stays with the window: a worker only builds.
  to.ClosingMode = from.ClosingMode;
  to.PrintChartsWithoutRecord = from.PrintChartsWithoutRecord;
  to.ContinuousFlag = from.ContinuousFlag;
}

bool ReceiptEngine::LoadFields(const char* path) {
  // Read from the file as it is now, whatever was read of it before.
  readFields_.clear();
  return UseFields(path);
}

bool ReceiptEngine::UseFields(const char* path) {
  for (const ReadFields& read : readFields_) {
    if (!path || read.path != path) continue;
    TemplateFieldSet fields = read.fields;
    page_->TakeFields(std::move(fields));
    return true;
  }
  std::string text;
  if (!path || !files::ReadFile(path, text)) {
    char message[256];
    std::snprintf(message, sizeof message, "%s が開けません。", path ? path : "");
    host_.Tell(message, nullptr, MB_OK);
    return false;
  }
  ReadFields read{path, TemplateFieldSet()};
  TemplateError error;
  if (!ParseTemplateFields(text, read.fields, &error)) {
    host_.Tell(TemplateErrorMessage(path, error).c_str(), nullptr, MB_OK);
    return false;
  }
  TemplateFieldSet fields = read.fields;
  page_->TakeFields(std::move(fields));
  readFields_.push_back(std::move(read));
  return true;
}

FieldDescriptor& ReceiptEngine::Field() {
  // A field the form lacks is current only while it is counted.
  if (absentField_ != nullptr) return *absentField_;
  int i = page_->CurrentField;
  if (i < 0 || i >= kMaxTemplateFields) i = 0;
  return page_->FieldTable[i];
}

void ReceiptEngine::Place(const char* text, int size) { (void)page_->AddItem(text, size); }

void ReceiptEngine::Report(const std::string& line) { state_.Problems += line + "\r\n"; }
