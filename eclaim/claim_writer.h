// The claim writer: one electronic claim file of one payer kind, written
// from the receipts the receipt engine builds. It reads the engine's state
// after each build and never changes it; what it keeps of its own is the
// file's counters, the lines of the section in hand and the patient's
// running sum of claim points.
//
// The file is gathered in memory and reaches the disk only when the run
// ends: under its real name when the run ended well, as its ".err" copy when
// it did not. So a failed or stopped run never leaves half a file under the
// name a payer's reader would take.
//
// Its operations live in files by concern: the file, its institution and
// totals records and the patient's claim here (claim_writer.cpp), the
// patient records (patient_records.cpp), the detail lines and the order of
// the sections (detail_lines.cpp), the section writers (section_*.cpp,
// declared in claim_sections.h), the remarks and phrase coding
// (comment_coding.cpp), the labour-accident file (labour_*.cpp).
#pragma once

#include "core/claim_mode.h"
#include "eclaim/detail_line.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ReceiptEngine;
struct ReceiptState;

// The write position past which a file is closed (the size of the medium
// the payers took when the layout was made).
constexpr long kClaimFileLimit = 1437696;

// One item of a section as CollectItems found it in the record text.
struct CollectedItem {
  std::string id;      // a blank first character: merged into an earlier item
  int count = 0;
  char burden = '1';
};

// A place where the items of a record text pass to the other side of the
// month's public-expense part: from `at` on they stand inside it (a visit
// that opens it) or outside it (after its "#G", or a visit that does not
// open it).
struct PartChange {
  int at = 0;  // the visit's "!", or the 0x04 before its "#G"
  bool inside = false;
};

// The places where the items of text[0, end) change side, in the text's
// order, as the record's reader of the month's parts reads every month of
// the text in turn.
std::vector<PartChange> PartChangesOf(const char* text, int end);

// Where the items of one record text change side of the public-expense
// part, found once: the fifteen or so kinds a patient's sections collect
// then go from kind letter to kind letter (found as memchr finds a byte)
// instead of reading the whole text byte by byte once each.
struct RecordTextIndex {
  const char* text = nullptr;  // none indexed
  int end = 0;                 // the text's 0x1A, or its size
  std::vector<PartChange> changes;
  void Build(const char* recordText);
};

class ClaimWriter {
public:
  explicit ClaimWriter(const ReceiptEngine& engine);

  // ---- the file

  int ClaimKind = kClaimNone;
  int FullWidthCodes = 1;
  int ClaimErrorCount = 0;
  int ClaimVolume = 0;
  long ClaimSerial = 1;
  long ClaimGrandTotal = 0;
  // The insurer and public-expense records (HO, KO) written: the payers
  // count a receipt once for each payer it claims from, so GO's receipt
  // count is this number.
  long ClaimPayerRecords = 0;
  std::string ClaimFileName;  // the real name, in the own work folder

  // The name of the file of ClaimKind in the own work folder; empty for a
  // kind without one (労災 writes its own file).
  static std::string FileNameOf(int claimKind);
  // Starts an empty file under ClaimFileName (nothing on disk yet).
  void OpenClaimFile();
  // Resets the counters and writes IR. 0 or -1.
  [[nodiscard]] int WriteIrRecord();
  // The IR line as it is written (without its line end), for the run to
  // show it.
  const std::string& IrLine() const { return irLine_; }
  // One patient's records after a build. 0, or -1 when they could not be
  // written. A receipt whose total differs from its claim lines is listed
  // for jikierr, which gains the run's lines when the file is finished. A social-insurance patient in a 国保 and 後期高齢 file writes
  // nothing and returns 0.
  [[nodiscard]] int WritePatientClaim();
  // Lists a fault of the patient in hand for jikierr (chart number, name
  // and why) and counts it, so that the run keeps no claim file.
  void ListPatientFault(const std::string& why);
  // One patient's records written aside, to go into the file later, in the
  // order of the run: the RE record gets its serial number then, and the
  // patient counts in GO and jikierr from then on.
  struct HeldPatient {
    bool written = false;  // a patient the file takes
    std::string bytes;
    long points = 0;       // the claim's sum (jsum)
    long payerRecords = 0; // its HO and KO records
    std::string errors;    // the jikierr line, if any
    std::string who;       // chart and patient, for a message
    std::string listed;    // chart number and patient, as jikierr names them
    int errorsCounted = 0; // the errors of the run it counted (in ClaimErrorCount)
  };
  // WritePatientClaim with the records held: nothing enters the file. A
  // failure leaves what was written in the file, as WritePatientClaim does.
  [[nodiscard]] int HoldPatientClaim(HeldPatient& held);
  // Puts a held patient into the file as WritePatientClaim would have
  // written it at this point. -1 when the file is closed (told).
  [[nodiscard]] int PutHeldPatient(const HeldPatient& held);
  // A writer that only holds patients, on the engine of one of the run's
  // threads, for the run's writer: the same claim, a file open in memory
  // only for the patient in hand. It never writes stored data: a patient
  // whose corrected disease names would be written back is refused (Hold
  // returns -1 with StoreWriteRefused), to be written on the run's thread.
  void HoldFor(const ClaimWriter& run);
  bool StoreWriteRefused() const { return storeWriteRefused_; }
  // A note line (the text and " はありません。") written into the file; it
  // counts as an error of the run.
  void WriteMissingNote(std::string_view text);
  // Writes GO with the volume mark and closes the file. When the run is
  // over (any mark but the size limit's) the file goes to disk: under its
  // name, or as its ".err" copy after errors, with the message of either.
  // 0, or -1 when GO could not be written.
  [[nodiscard]] int FinishClaimFile(int volume);
  // Lines of a tally file (its path) that go to disk together with the
  // run's file, as one: a run cut short leaves both as they were, or both
  // written.
  void TallyOnCommit(const std::string& path, std::string lines);
  // Writes the tally lines no commit took (a run whose GO could not be
  // written): the run's receipts are tallied all the same.
  void PutTallyLeft();
  // The bytes written so far.
  const std::string& Bytes() const { return stream_; }
  bool IsOpen() const { return open_; }
  // The path of the ".err" copy of name ("jcsvs.uke" -> "jcsvs.err"; a name
  // without ending gains one: "jcsv" -> "jcsv.err").
  static std::string ErrorCopyName(const std::string& name);

  // ---- one line

  std::string ClaimLineBuffer;
  // Writes ClaimLineBuffer and CR LF. -1 when the file is closed (told
  // with reportFailure).
  [[nodiscard]] int WriteClaimLine(int reportFailure);

  // ---- the patient

  long jsum = 0;
  char BurdenClass = '1';
  // The burden classes of the patient's lines: inside the public-expense
  // part of the month (every payer of the receipt; the whole month when it
  // has no separate part), and outside it (insurance and the payers of the
  // whole month: after "#G", and in a visit that does not open with "#K").
  char PartClass = '1';
  char OutsideClass = '1';
  // Sets PartClass and OutsideClass from the receipt built, and BurdenClass
  // to the part's (WriteReRecord does it for every patient).
  void ChooseBurdenClasses();
  // The class a line of class c takes outside the public-expense part.
  char ClassOutsidePart(char c) const { return c == PartClass ? OutsideClass : c; }
  // Set when the patient's dispensing line of section 21 is written: the
  // oral and the as-needed drugs share one.
  int DispensingLineWritten = 0;
  int ReceiptTypeCode = 0;

  [[nodiscard]] int WriteReRecord();
  [[nodiscard]] int WriteInsuranceRecords();
  [[nodiscard]] int WriteDiseaseRecords();
  // True when text holds a Shift-JIS lead byte.
  static bool HasWideChar(std::string_view text);

  // ---- detail lines

  std::vector<std::string> ClaimLineTable;
  int ClaimLineCount() const { return static_cast<int>(ClaimLineTable.size()); }
  // The items of one kind letter in the record text, merged by id; the
  // number of dispensing marks for "p", "s" and "c", else of ids stored.
  // recordText: a working copy of the record text (kRecordTextSize bytes)
  // to read in place of the engine's.
  int CollectItems(char kindLetter, std::vector<CollectedItem>& items, const char* recordText = nullptr) const;
  // A working copy of the record text that make writes (from the record
  // text alone), for CollectItems. While a patient's claim is held it is
  // made once for the patient and read through an index like the record
  // text's; outside one it is made afresh at each call.
  using RecordTextCopy = void (*)(const char* recordText, std::vector<char>& copy);
  const char* CopyOfRecordText(RecordTextCopy make);
  void AppendDetail(const DetailLine& line);
  // A group's day row of kind and ordinal, with the part's counts of it when
  // the month has a separate public-expense part (zeros when there is no
  // such row).
  LineDays GroupLineDays(char kind, int ordinal) const;
  // A row of the month's day tables (null: no days) as a line carries it:
  // its counts and, when the month has a separate public-expense part, the
  // counts of the same row of the part's tables. Every line's days come
  // from here, from GroupLineDays, or from a writer that counts a kind
  // without a row of its own (month and part alike).
  LineDays RowDays(const int* monthRow) const;
  // The uses of a row on the side of the public-expense part that the
  // class in hand stands for: inside the part for the part's class, outside
  // it for the class outside it; the month's for any other class, or when
  // the month has no separate part.
  LineDays SideDays(const LineDays& days) const;
  // The 31 day fields (each after its comma) of a record a writer formats
  // itself, of the item in hand: the days of its side (SideDays).
  std::string SideDayFields(const LineDays& days) const;
  // Writes the lines held for the part of a group outside the
  // public-expense part, after the group's lines inside it (the next group,
  // and the section's end, write them too).
  void AppendHeldOutside();
  // Writes every row of the table and empties it. 0 or -1.
  [[nodiscard]] int FlushLines();
  // The two ends of a section writer, each giving BurdenClass back as the
  // section found it: its lines written (0, or -1 from FlushLines), or
  // dropped after a failure (-1), so that no half section reaches the file.
  [[nodiscard]] int EndSection(char entryClass);
  int DropSection(char entryClass);
  // The detail and comment lines of every section, in the claim's order.
  int WriteClaimBody();

  // ---- remarks and phrases

  [[nodiscard]] int WriteComments();
  // Codes a phrase into the modifier codes of the disease list (full
  // width, concatenated). 1 when coded, 0 when it stays text.
  int CodeCommentPhrase(const char* phrase, std::string& codes);

  const ReceiptEngine& Engine() const { return engine_; }
  const ReceiptState& State() const;

private:
  // Shows a message box through the engine's host.
  void Tell(const std::string& text, unsigned flags) const;
  // A patient that finds the file closed: why, in place of a failed write
  // where the size limit closed it. The first one also lists it for
  // jikierr, where the run's closing box sends the clerk.
  void TellNotWritten(const std::string& who);
  // The run's file on disk: under its name or as its ".err" copy.
  void Commit();
  // Writes back one disease record whose parts were corrected, through a
  // fresh read of the stored chart and the store.
  void WriteBackDisease(int record, const std::string& newName);
  // Appends the lines of the totals check to jikierr, in one write.
  void FlushErrorList();
  // A detail row of the table, as the line and the class give it.
  void AppendRow(const DetailLine& line, char burdenClass);
  // Where a line falls against the month's separate public-expense part, by
  // the part's counts of its day row that it carries: a line of the part's
  // class whose days lie partly outside the part is divided (inside the
  // part's days and as much of the count, outside the rest); a line of
  // either class keeps the days of its side.
  enum class PartSide { kWhole, kInside, kOutside, kBoth };
  PartSide DivideAtPublicPart(const DetailLine& line, DetailLine& inside, DetailLine& outside) const;

  const ReceiptEngine& engine_;
  std::string stream_;
  std::string irLine_;
  std::string pendingErrors_;
  bool open_ = false;
  bool closedByLimit_ = false;
  // The last patient the size limit let in, and how many went in.
  std::string lastIn_;
  std::string lastInListed_;
  long patientsIn_ = 0;
  bool limitListed_ = false;
  bool committed_ = false;
  std::vector<std::pair<std::string, std::string>> tallyOnCommit_;  // path, lines
  bool holdsOnly_ = false;
  bool storeWriteRefused_ = false;
  // Rows written to the file, kept for the memory of the rows to come.
  std::vector<std::string> spareRows_;
  std::vector<std::string> flushedRows_;
  // The fields of the RE record, kept for the same reason.
  std::vector<std::string> reFields_;
  // The indexes of the patient in hand, valid only while HoldPatientClaim
  // writes it: the engine's text does not change under the writer then.
  bool patientInHand_ = false;
  RecordTextIndex textIndex_;
  RecordTextCopy copyMade_ = nullptr;
  std::vector<char> textCopy_;
  RecordTextIndex copyIndex_;
  // The lines of the group in hand outside the public-expense part.
  std::vector<DetailLine> heldOutside_;
};
