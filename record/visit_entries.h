// How an entry dialog's group reaches the open visit: the group's lines are
// stored as record lines with a pointer entry, listed in the window's entry
// list, and named by an item appended to the month's record text.
//
// VisitEntries works on the chart, the record text's length and the visit
// state of a daily-record window, and reaches the window itself only through
// EntryWindow, so the tests drive it without any window. It does not price
// groups (the drug pricing does) and does not decide which dialog runs.
#pragma once

#include "core/chart_buffers.h"
#include "record/visit_entry_state.h"

#include <string>
#include <string_view>

class TWindow;

// The most points a drug group may come to over all its days: beyond it is
// a typing slip, and the visit's sums would overflow.
inline constexpr int kMostGroupPoints = 99999999;

// Appends bytes to the month's record text at length and moves length on,
// with a 0x1A after them; room is kept for the end marker and the 0x1A that
// close the text. False, nothing written, when they would not fit.
[[nodiscard]] bool AppendToRecordText(ChartBuffers& chart, int& length, std::string_view bytes);

class EntryWindow {
public:
  virtual ~EntryWindow() = default;
  // Lists one line at the end of the visit's entry list.
  virtual void ListEntryLine(const std::string& sjisText) = 0;
  // The owner of the messages and of the one-line question.
  virtual TWindow* MessageOwner() = 0;
  // The points of group n of the kind priced again from the tables (and
  // written into its summary line), or -1 when it cannot be priced.
  virtual int ComputeItemPoints(char kind, int n, int reductionFlag) = 0;
};

enum class StoreLinesResult {
  kStored,
  kNoLines,  // the result lines held no group
  kFull,     // the record lines or the pointer entries have no room (message shown); nothing stored
};

class VisitEntries {
public:
  VisitEntries(ChartBuffers& chart, int& streamLength, VisitEntryState& state, EntryWindow& window)
      : chart_(chart), length_(streamLength), state_(state), window_(window) {}

  // Stores the result lines as a new group of the current kind after the
  // used record lines and adds its pointer entry. Item lines are aligned so
  // that every quantity starts two columns after the longest name.
  // Without alignItems the lines go in as they stand.
  [[nodiscard]] StoreLinesResult StoreEntryLines(const EntryResultLines& result, bool alignItems = true);

  // Appends the drug item of the group ReusedGroup names: "#", the kind, the
  // ordinal, the days ("*"), the points (";") and the technique fee (":").
  // -1 (message shown, nothing appended) when the record text is full or the
  // group is not there.
  [[nodiscard]] int AppendDrugItem();

  // Lists group n of the current kind in the entry list and returns what it
  // adds to the visit (see the drug and injection rules in the .cpp).
  int ShowItemLines(int n, int value);

  // Appends the procedure item of the group ReusedGroup names and takes the
  // visit flags its lines carry. May ask for the body part of an operation.
  void AppendProcedureItem();

  // Appends a further group reference (kind, ordinal, ";" points) inside
  // the item being written, then lists the group; returns ShowItemLines'.
  int AppendTableItem();

  // ---- imaging groups (priced here, not by their dialog)

  // Prices the imaging group in result (photography, diagnosis, films and
  // the after-hours addition), writes its film points on its summary line and
  // its imaging points on the line after, stores it as a new group
  // (ordinal 0) or rewrites the two numbers of group ordinal, and appends
  // "#x<ordinal>:<imaging>;<film>". Lists the group when listGroup is set.
  // -1 (message shown, nothing stored or appended) for lines it cannot
  // price or a group that does not fit.
  int StoreImagingItem(EntryResultLines& result, int ordinal, bool listGroup);

  // 0 when a disease record carries the kind letter, else -1 after
  // "適合する病名がありません。".
  int RequireDiagnosisKind(char kind);

  // Places in text, up to the record text's length, where kind is followed
  // by the number n.
  int CountGroupReferences(char kind, int n, const char* text) const;

  // Appends bytes at the current length with a 0x1A after them; false
  // (message shown, nothing written) when they would not fit. A dialog that
  // begins an item itself ("#" and the kind letter) writes through this.
  bool Append(std::string_view bytes);

private:
  // Whether Append would take the bytes.
  bool Fits(std::string_view bytes) const;
  // The record line index of the summary line of the group that begins at
  // first, or -1.
  int SummaryLineOf(int first) const;
  int GroupSummaryPoints(char kind, int n) const;
  int InjectionTechniqueFee(char kind, int techniqueGroupPoints) const;
  int TechniqueGroupPointsAfter(int summaryLine) const;
  int LastSummaryPoints() const;
  void WriteHeaderMarker(char marker, char flag);
  void AskBodyPart(int firstLine);
  void AddSummaryMarker(int summaryLine, char marker);

  ChartBuffers& chart_;
  int& length_;
  VisitEntryState& state_;
  EntryWindow& window_;
};

// The film points of a film field at position in line: the film
// size (a record number of the film table, or 角, 大 or 半), a blank and
// the number of films. Films of chest or abdomen cost a tenth more for
// ageClass 2 and 3. -1 (message shown) for a size the table does not hold.
int ParseFilmSpec(std::string_view line, size_t position, int ageClass, TWindow* owner);

// A summary line's points: the number from its column 1.
int SummaryPoints(const char* line);

// The first record line a new group may not use: the end block kept at the
// bottom of the record lines is another group's.
int RecordLineLimit(const ChartBuffers& chart);
// The first free pointer entry, or -1 when all are in use.
int FreePointerEntry(const ChartBuffers& chart);
// Room kept at the end of the record text for the end marker and the 0x1A
// that close it.
inline constexpr int kRecordTextReserve = 2;
