// The demo clinic for the claim tests: its tables loaded, the settings the
// institution record reads, the claim month December 2026 read in January
// 2027, and helpers to read what a run wrote and to check it.
#pragma once

#include "core/chart_header.h"
#include "core/reference_tables.h"
#include "core/settings.h"
#include "eclaim/claim_run.h"
#include "eclaim/claim_writer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "receipts/runs/receipt_print.h"
#include "receipts/windows/modal_receipt_host.h"
#include "tests/common/modal_test.h"
#include "tests/core/tables_test_support.h"
#include "tests/eclaim/claim_file_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ClaimTest : public TablesTest {
protected:
  ClaimTest() : today_(2027, 1, 6) {}

  void SetUp() override {
    UseDemo();
    Settings.ken = 13;
    Settings.kokuho = 1;
    std::snprintf(Settings.code, sizeof Settings.code, "%s", "1312345");
    std::snprintf(Settings.clinic, sizeof Settings.clinic, "%s", "医療法人 ひまわり会 ひまわり内科クリニック");
    std::snprintf(Settings.tel, sizeof Settings.tel, "%s", "03-3123-4567");
    ScopedModals quiet;
    ASSERT_EQ(Load(), kTablesLoaded) << quiet.BoxTexts();
    claim_.Year = 2026;
    claim_.Month = 12;
    claim_.YearMonth = 202612;
  }

  // A file of the own work folder, "" when it is not there.
  std::string Read(const std::string& name) const {
    std::string bytes;
    if (!files::ReadFile(dir_.folder() + name, bytes)) return std::string();
    return bytes;
  }
  bool Exists(const std::string& name) const { return files::FileExists(dir_.folder() + name); }

  static std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(MOK_FIXTURES) + "/eclaim/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // Where two byte texts first differ, shown in UTF-8.
  static std::string FirstDifference(const std::string& got, const std::string& want) {
    size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    if (i == got.size() && i == want.size()) return "";
    const size_t from = got.rfind('\n', i == 0 ? 0 : i - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    return "at byte " + std::to_string(i) + "\n got: " + sjis::ToUtf8(got.substr(start, 160)) +
           "\nwant: " + sjis::ToUtf8(want.substr(start, 160));
  }

  // The demo's charts that a claim run walks ("a\\a1"), category by
  // category: every file without an extension in a category's folder. The
  // labour-accident charts are claimed in a file of their own and left out.
  std::vector<std::string> DemoClaimCharts() const {
    std::vector<std::string> charts;
    for (char category = 'a'; category <= 'z'; ++category) {
      if (category == LabourAccidentCategoryLetter) continue;
      std::vector<files::FolderEntry> entries;
      const std::string folder = dir_.folder() + category;
      if (!files::FolderExists(folder) || !files::ListFolder(folder, entries)) continue;
      for (const files::FolderEntry& e : entries) {
        if (e.isFolder || e.name.find('.') != std::string::npos) continue;
        charts.push_back(std::string(1, category) + "\\" + e.name);
      }
    }
    return charts;
  }

  // The payer kind of the chart the engine has read (kClaimNone for one
  // that no claim file takes), from its insurer and first recipient.
  static int ClaimKindOf(const ReceiptEngine& engine) {
    const ChartHeader header(engine.State().Chart);
    const std::string insurer(header.Trimmed(HeaderLine::InsurerNumber));
    const std::string recipient(header.Trimmed(HeaderLine::FirstRecipient));
    return ChartClaimKind(insurer.c_str(), recipient.c_str());
  }

  // The claim window's engine and printing over the test's host, as the
  // claim run takes them: the claim month set, pages kept by a recording
  // printer.
  struct ClaimWindow {
    ClaimWindow(ReceiptHost& host, const ClaimPeriod& claim) : engine(host), printing(engine, printer) {
      engine.SetClaimMonth(claim.Year, claim.Month);
    }
    ReceiptEngine engine;
    RecordingReceiptPrinter printer;
    ReceiptPrinting printing;
  };

  ClaimPeriod claim_;
  ModalReceiptHost host_;

private:
  clock_source::ScopedPin today_;
};

// A section writer's test: the engine, a writer over it, and a 国保 file
// opened with its IR.
class SectionTest : public ClaimTest {
protected:
  // Opens the file, writes IR and starts the patient's sums afresh.
  void OpenFile() {
    writer.ClaimKind = kClaimKokuho;
    writer.OpenClaimFile();
    ASSERT_EQ(writer.WriteIrRecord(), 0);
    // Insurance alone, whatever the chart's payers: a test that claims a
    // receipt's own classes asks for them (ChooseBurdenClasses).
    writer.BurdenClass = writer.PartClass = writer.OutsideClass = '1';
    writer.jsum = 0;
    writer.ClaimErrorCount = 0;
  }
  // Reads and builds the chart's receipt of December 2026, then opens the
  // file.
  void Build(const char* chart) {
    engine.SetClaimMonth(2026, 12);
    ASSERT_TRUE(engine.ReadChart(chart, true)) << chart;
    std::string out;
    ASSERT_GE(engine.BuildReceipt(out, 0, 0), 0) << sjis::ToUtf8(out);
    OpenFile();
  }
  // The lines written after IR, in UTF-8.
  std::string Written() const {
    const std::string& b = writer.Bytes();
    return sjis::ToUtf8(b.substr(b.find("\r\n") + 2));
  }
  ReceiptState& S() { return engine.State(); }
  // The month's record text in place of the chart's.
  void Record(const char* text) { std::snprintf(S().Chart.recordText, kRecordTextSize, "%s\x1A", text); }

  ReceiptEngine engine{host_};
  ClaimWriter writer{engine};
};
