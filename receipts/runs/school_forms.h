// The forms a school's health centre gets for its pupils: per pupil the
// month's receipt is computed (not drawn), the outcome of each disease asked,
// and one form printed on "kenko.tmp"; per school a cover letter lists the
// pupils and is appended to "kenko.soh". The questions and the printer are
// the host's, so the run is driven the same way by the window's dialogs and
// by the tests.
#pragma once

#include "receipts/engine/receipt_engine.h"

#include <string>
#include <vector>

class PageSheet;

class SchoolFormsHost {
public:
  virtual ~SchoolFormsHost() = default;
  enum class Answer { kNext, kEnd, kAbort };
  // The one-line question with 次へ, 終了 and 中止; the text typed in answer.
  virtual Answer AskText(const char* prompt, std::string& answer) = 0;
  // The outcome of one disease (its record as text): 0 治癒, 1 死亡, 2 繰越,
  // 3 転医, 4 中止, 5 対象外, 6 none checked.
  virtual int AskOutcome(const char* diseaseRecord) = 0;
  // Days, total points and the drug co-payment, asked again after a disease
  // was left out; false when cancelled.
  virtual bool AskFigures(std::string& days, std::string& points, std::string& copay) = 0;
  // An OK/Cancel question; true for OK.
  virtual bool Confirm(const char* text) = 0;
  virtual void Tell(const char* text) = 0;
  // Prints the page under the title; showDialog asks with the print dialog.
  virtual void Print(PageSheet& page, const std::string& title, bool showDialog) = 0;
};

enum DiseaseOutcome : int { kCured = 0, kDied = 1, kCarried = 2, kTransferred = 3, kStopped = 4, kNotCovered = 5,
                            kNoOutcome = 6 };

class SchoolForms {
public:
  SchoolForms(ReceiptEngine& engine, SchoolFormsHost& host);

  // The dialog run: schools one after the other, each with its pupils.
  void RunSession();
  // A school's list begins.
  void StartSchool(const std::string& name);
  // One pupil's form; false when none was printed.
  bool MakeHealthForm(const std::string& chartName);
  // The cover letter of the school's pupils and its lines in kenko.soh.
  void PrintCoverLetter();

  static constexpr size_t kCoverLines = 55;
  static constexpr size_t kCoverWidth = 80;
  // The cover letter: lines 0 to 2 its head, then per pupil a summary line
  // and a line per disease. Each line at most 79 bytes.
  const std::vector<std::string>& CoverList() const { return cover_; }
  const std::string& SchoolName() const { return school_; }
  // Whether the print dialog is shown for the first form and letter.
  bool PrinterDialog = false;

private:
  void PlaceForm(const std::vector<int>& outcomes, const std::string& days, const std::string& points,
                 const std::string& chartName);
  bool AddCoverLine(const std::string& line);
  void Place(int field, int x, int y, const std::string& text, int size);

  ReceiptEngine& engine_;
  SchoolFormsHost& host_;
  std::string school_;
  std::vector<std::string> cover_;
  bool formDialogShown_ = false;
};
