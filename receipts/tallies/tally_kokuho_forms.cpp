// The 国保 claim forms printed from the 国保 tally: one sheet per insurer on
// paper claims, or for electronic claims the insurers of one prefecture
// side by side in columns with a totals column; and the summary sheet.
#include "core/era_date.h"
#include "core/page_sheet.h"
#include "core/program_state.h"
#include "core/rp_printer.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "receipts/tallies/tally_form_page.h"
#include "receipts/tallies/tally_kokuho.h"
#include "receipts/tallies/tally_shaho.h"
#include "receipts/tallies/tally_books.h"

#include <cstdlib>
#include <cstring>

namespace {

// Prints claim sheets and the summary sheet by walking the loaded template's field table and
// choosing each text by the field's code letter and number. The figures come from Books, so the
// tally has to run first. PrintKokuhoClaim makes a sheet per insurer; PrintKokuhoClaimElectronic
// gathers neighbouring insurers of one prefecture and gives each group to PrintElectronicTemplate,
// once per template. PrintKokuhoSummary prints Books->summary, but counts the welfare receipts
// from the rows themselves. Several steps depend on the order of the fields in the template.
bool RowField(int n) { return n >= 0 && n < kKokuhoRows && n != 11; }

bool OwnPrefecture(const TallyBooks& w, long number) {
  const ClassificationFile& c = w.Classification;
  return OwnPrefectureInsurer(number, c.foldedInsurer, c.orderNumbers, kOrderNumberCount);
}

// ---- the electronic-claim variant's value fields

enum class Figure { kCount, kPoints, kPublic };
// Ties a template letter to one figure of an insurer: a row of its sums and which number of that
// row.
struct ValueField {
  char letter;
  int row;      // a category, or kPublicRow
  Figure figure;
  char countOf; // placed when this letter's count is not 0 (else when its own value is not 0)
};
// Not an index: FigureOf tests for it before it reaches into the rows.
constexpr int kPublicRow = -1;
// Capitals stand for rows 0 to 3, 9 and 10 and the public row, small letters for the retiree rows
// 4 to 8. A letter named as countOf must have an entry of its own, because its lookup is used
// without a null test. The letters *, T, m, y and t are taken by the switch in
// PrintElectronicTemplate before this table is searched.
constexpr ValueField kValueFields[] = {
    {'A', 9, Figure::kCount, 0},       {'B', 9, Figure::kPoints, 0},      {'C', 9, Figure::kPublic, 0},
    {'D', 10, Figure::kCount, 0},      {'E', 10, Figure::kPoints, 0},     {'F', 10, Figure::kPublic, 0},
    {'G', 0, Figure::kCount, 0},       {'H', 0, Figure::kPoints, 0},      {'I', 0, Figure::kPublic, 0},
    {'J', 1, Figure::kCount, 0},       {'K', 1, Figure::kPoints, 0},      {'L', 1, Figure::kPublic, 0},
    {'M', 2, Figure::kCount, 0},       {'N', 2, Figure::kPoints, 0},      {'P', 3, Figure::kCount, 0},
    {'Q', 3, Figure::kPoints, 0},      {'U', kPublicRow, Figure::kCount, 0},
    {'V', kPublicRow, Figure::kPoints, 'U'}, {'X', kPublicRow, Figure::kPublic, 'U'},
    {'a', 4, Figure::kCount, 0},       {'b', 4, Figure::kPoints, 'a'},    {'d', 5, Figure::kCount, 0},
    {'e', 5, Figure::kPoints, 0},      {'f', 5, Figure::kPublic, 0},      {'g', 6, Figure::kCount, 0},
    {'h', 6, Figure::kPoints, 0},      {'i', 6, Figure::kPublic, 0},      {'j', 7, Figure::kCount, 0},
    {'k', 7, Figure::kPoints, 'j'},    {'n', 8, Figure::kCount, 0},       {'o', 8, Figure::kPoints, 0},
};

const ValueField* FindValueField(int letter) {
  for (const ValueField& v : kValueFields)
    if (v.letter == letter) return &v;
  return nullptr;
}

long FigureOf(const KokuhoInsurerFigures& k, const ValueField& v) {
  const TallySums& s = v.row == kPublicRow ? k.publicRow : k.rows[v.row];
  switch (v.figure) {
    case Figure::kCount: return s.count;
    case Figure::kPoints: return s.points;
    case Figure::kPublic: return s.publicPoints;
  }
  return 0;
}

// The sums of a group of insurers, one per letter.
long GroupFigure(const std::vector<const KokuhoInsurerFigures*>& group, const ValueField& v) {
  long sum = 0;
  for (const KokuhoInsurerFigures* k : group) sum += FigureOf(*k, v);
  return sum;
}

// The widths are minimums: 42 becomes " 42" as a count and "    42" as points, and a longer number
// is printed in full.
std::string FormatFigure(const ValueField& v, long value) {
  return v.figure == Figure::kCount ? FormatText("%3ld", value) : FormatText("%6ld", value);
}

// Each insurer field with one of these letters moves the filling on to the next insurer, so its
// place in the field table decides where a column ends.
bool IsColumnEnd(int letter) { return letter == 'Q' || letter == 'X'; }

// One template of one prefecture's group; false when the command is to end.
bool PrintElectronicTemplate(TallyBooks& w, const std::vector<const KokuhoInsurerFigures*>& group, int number) {
  // Finds the totals column first, then fills page after page with as many insurers as the
  // template has columns. The group must not be empty, as its first insurer names the prefecture.
  TallyFormPage form(w);
  const std::string name = FormatText("jseik%d.tmp", number);
  if (!form.Load(name.c_str())) return false;
  const int kLetter = number == 1 ? 'A' : 'a';
  int columns = 0;  // the template's columns of letter K, the last the totals column
  for (int i = 0; i < w.TallyPage().FieldCount; ++i)
    if (w.TallyPage().FieldTable[i].FieldCode == kLetter) ++columns;
  int totalsStart = -1;
  // Columns are numbered from 0, so with four of them the totals column starts at the field
  // numbered 3. Every field from there on in the table is treated as part of the totals.
  for (int i = 0; i < w.TallyPage().FieldCount && totalsStart < 0; ++i)
    if (w.TallyPage().FieldTable[i].FieldCode == kLetter && w.TallyPage().FieldTable[i].FieldNumber == columns - 1) totalsStart = i;
  if (totalsStart < 0) {
    w.Tell(w.WorkFolder + name + " に合計の欄がありません。");
    return false;
  }
  // The insurer columns of a page: those that end before the totals column.
  int insurerColumns = 0;
  for (int i = 0; i < totalsStart; ++i)
    if (IsColumnEnd(w.TallyPage().FieldTable[i].FieldCode)) ++insurerColumns;

  const int prefecture = static_cast<int>(group.front()->number / 10000);
  size_t next = 0;  // the group's first insurer not yet on a page
  for (;;) {
    form.NextSheet();
    size_t current = next;
    // With no insurer columns the sheet holds the totals alone.
    if (insurerColumns == 0) current = group.size();
    // With 7 insurers and 3 columns, 7 and then 4 are left, both more than 3; at the third page 1
    // is left and it is the last. Without insurer columns nothing is left at once, which gives a
    // single page.
    const bool lastPage = group.size() - current <= static_cast<size_t>(insurerColumns);
    for (int i = 0; i < w.TallyPage().FieldCount; ++i) {
      const FieldDescriptor f = w.TallyPage().FieldTable[i];
      const int n = f.FieldNumber;
      const bool totals = i >= totalsStart;
      // The totals column is filled on the page of the group's last
      // insurer; before it, insurer columns past the group stay empty.
      if (totals && !lastPage) break;
      const bool hasInsurer = !totals && current < group.size();
      switch (f.FieldCode) {
        case '*':
          if (n >= 0 && n < kTextTableSlots) form.Place(i, w.TallyPage().StarTexts[n]);
          // continue goes on to the next field; only letters that are not handled here reach the
          // value table below.
          continue;
        case 'T': form.PlaceToday(i); continue;
        case 'm': form.Place(i, FormatText("%2d", w.Claim.Month)); continue;
        case 'y': form.Place(i, form.ClaimEraYear()); continue;
        case 't':
          if (hasInsurer) form.Place(i, FormatText("%6ld", group[current]->number));
          continue;
        default: break;
      }
      const ValueField* v = FindValueField(f.FieldCode);
      // Also skips the column end of an empty column, so current never passes the end of the
      // group.
      if (!v || (!totals && !hasInsurer)) continue;
      // shownWhen decides whether the field is filled. 'V' follows the count of 'U': with 2
      // receipts and 0 points it prints 0, while 'B', which has no such letter, stays blank at 0.
      long value = 0, shownWhen = 0;
      if (totals) {
        value = GroupFigure(group, *v);
        shownWhen = v->countOf ? GroupFigure(group, *FindValueField(v->countOf)) : value;
      } else {
        value = FigureOf(*group[current], *v);
        shownWhen = v->countOf ? FigureOf(*group[current], *FindValueField(v->countOf)) : value;
      }
      if (shownWhen != 0) form.Place(i, FormatFigure(*v, value));
      // Must come after the value is placed, as the closing field still belongs to the current
      // insurer.
      if (!totals && IsColumnEnd(f.FieldCode)) ++current;
    }
    // A page that is not the last has filled all its columns, so the next one starts right after
    // them.
    next = current;
    form.Render();
    const bool asked = form.AskAndPrint(
        FormatText("国保請求書 %d の  %d 枚目 のプリントをします。Ａ４の用紙を入れて下さい。%s", prefecture, number,
                   kSheetChoices),
        "国保請求書", kPaperA4Landscape, PrintDialogAt::kEveryPrint);
    if (!asked || lastPage) return true;
  }
}

}  // namespace

// The question comes up only when electronic claims are enabled; otherwise the answer is false
// without a box.
bool TallyBooks::AskElectronicVariant() {
  return ElectronicClaimsEnabled && MessageBox(BoxOwner(), "磁気レセプト用請求書ですね。", "", MB_YESNO) == IDYES;
}

void TallyBooks::PrintKokuhoClaim() {
  TallyFormPage form(*this);
  KokuhoBooks& b = *Books;
  if (!form.Load("kseik.tmp")) return;
  // Remembers which of the two templates is on the page, so that one is loaded only when the side
  // changes between two insurers.
  bool outsideInUse = false;
  // The summary counts each insurer on exactly one side, so this is the number of insurers and
  // fits the sheet numbers counted below.
  const int total = b.summary.inSheets + b.summary.outSheets;
  int sheet = 1;
  for (const KokuhoInsurerFigures& k : b.kokuho) {
    const bool own = OwnPrefecture(*this, k.number);
    // Without a form of its own, another prefecture's sheet is printed on
    // the clinic's prefecture's form.
    if (!own && !outsideInUse && files::FileExists(WorkFolder + "kseikgai.tmp")) {
      if (!form.Load("kseikgai.tmp")) break;
      outsideInUse = true;
    } else if (own && outsideInUse) {
      if (!form.Load("kseik.tmp")) break;
      outsideInUse = false;
    }
    PagePassed = 0;
    form.NextSheet();
    for (int i = 0; i < TallyPage().FieldCount; ++i) {
      const FieldDescriptor f = TallyPage().FieldTable[i];
      const int n = f.FieldNumber;
      // Null when the field's number names no row of sums; letters that need a row have to test
      // for it.
      const TallySums* row = RowField(n) ? &k.rows[n] : nullptr;
      // The letters shared with the other insurer sheets are done here; what is left is special to
      // this form.
      if (form.PlaceInsurerSheetField(i, row, sheet, total)) continue;
      const bool counted = row && row->count != 0;
      switch (f.FieldCode) {
        // Field number 0 asks for the name, any other number for the insurer number.
        case 'h': form.Place(i, n == 0 ? k.name : FormatText("%6ld", k.number)); break;
        case 'l':
          if (HomeCareMode && counted) form.Place(i, FormatText("%6ld", row->publicPoints));
          break;
        // Here the field number is compared with the marker and is not used as a row: with marker
        // 7 the field numbered 7 gets the circle and the others a blank.
        case 'w': form.Place(i, n == k.rows[kKokuhoTotalRow].marker ? "○" : " "); break;
        default: break;
      }
    }
    form.Render();
    if (!form.AskAndPrint(FormatText("国保請求書 %d/%d 枚目 のプリントをします。用紙はＡ４のカセットに所定の紙を入れて下さい。%s",
                                     sheet, total, kSheetChoices),
                          "国保請求書", 0, PrintDialogAt::kFirstPrint))
      break;
    // A sheet answered with パス counts as well, so the numbers stay those of the insurers.
    ++sheet;
  }
  form.Done();
}

// The groups hold pointers into Books->kokuho, which must not change while they are printed.
void TallyBooks::PrintKokuhoClaimElectronic() {
  TallyFormPage form(*this);
  const std::vector<KokuhoInsurerFigures>& insurers = Books->kokuho;
  // The loop has no step of its own: the inner while always takes at least the insurer at `at`.
  // Numbers 130010 and 138057 form group 13, and 140012 starts the next.
  for (size_t at = 0; at < insurers.size();) {
    std::vector<const KokuhoInsurerFigures*> group;
    const long prefecture = insurers[at].number / 10000;
    while (at < insurers.size() && insurers[at].number / 10000 == prefecture) group.push_back(&insurers[at++]);
    // Both templates are printed for a group before the next one begins. A template that cannot be
    // loaded or has no totals column ends the whole command.
    if (!PrintElectronicTemplate(*this, group, 1) || !PrintElectronicTemplate(*this, group, 2)) break;
  }
  form.Done();
}

namespace {

// The welfare receipts of the 社保 rows, as the welfare claims count them
// (the 社保 tally's own test, 協会けんぽ numbers included), with co-payment
// 1 to 3 tenths. The receipts of programmes low to high; entries gets them
// all.
long CountWelfareProgrammes(const TallyBooks& w, int low, int high, int* entries) {
  long n = 0;
  int all = 0;
  for (const TallyRow& row : w.ReceiptRows) {
    if (!IsWelfareReceipt(row.insurerNumber, row.firstPayer)) continue;
    if (row.benefitDigit < 7 || row.benefitDigit > 9) continue;
    // Counted before the programme is looked at, so entries also holds receipts outside low to
    // high.
    ++all;
    const int p = (row.firstPayer[0] - '0') * 10 + (row.firstPayer[1] - '0');
    if (p >= low && p <= high) ++n;
  }
  if (entries) *entries = all;
  return n;
}

}  // namespace

void TallyBooks::PrintKokuhoSummary() {
  TallyFormPage form(*this);
  const KokuhoSummaryFigures& s = Books->summary;
  if (!form.Load("soka.tmp")) return;
  form.NextSheet();
  // Running sums of the fields numbered 0 and 1. A field with another number prints what has been
  // added so far, so it must come after both in the template: 5 and 2 sheets then give 7.
  int sheets = 0, counts = 0;
  long points = 0;
  // The order is that of the 'k' field numbers 0 to 8.
  const int local[] = {s.retirees, s.rouken, s.publicCount, s.local[0], s.local[1],
                       s.local[2], s.local[3], s.local[4],  s.specialTotal};
  struct Range {
    int low, high;
  };
  // For the 's' fields 3 to 7, in the order of the local kinds. The programmes are those
  // CountPublicExpense assigns to its kinds; a change there belongs here too.
  const Range welfare[] = {{41, 42}, {80, 81}, {82, 83}, {86, 86}, {85, 85}};
  for (int i = 0; i < TallyPage().FieldCount; ++i) {
    const FieldDescriptor f = TallyPage().FieldTable[i];
    const int n = f.FieldNumber;
    switch (f.FieldCode) {
      case '*':
        if (n >= 0 && n < kTextTableSlots) form.Place(i, TallyPage().StarTexts[n]);
        break;
      case 'a': {
        const int v = n == 0 ? s.inSheets : n == 1 ? s.outSheets : sheets;
        if (n == 0 || n == 1) sheets += v;
        form.Place(i, FormatText("%2d", v));
        break;
      }
      case 'f': {
        const int v = n == 0 ? s.in.count : n == 1 ? s.out.count : counts;
        if (n == 0 || n == 1) counts += v;
        form.Place(i, FormatText("%6d", v));
        break;
      }
      case 'p': {
        const long v = n == 0 ? s.in.points : n == 1 ? s.out.points : points;
        if (n == 0 || n == 1) points += v;
        form.Place(i, FormatText("%9ld", v));
        break;
      }
      case 'g':
        // Fields beyond the stored name lines stay blank.
        if (n >= 0 && static_cast<size_t>(n) < s.outNameLines.size()) form.Place(i, s.outNameLines[static_cast<size_t>(n)]);
        break;
      case 'k':
        if (n >= 0 && n < 9 && local[n] != 0) form.Place(i, FormatText("%3d", local[n]));
        break;
      case 's': {
        int entries = 0;
        long v = 0;
        // Field 3 takes the first range, 41 to 42. Field 8 passes the empty range 0 to -1 and uses
        // only entries, so it may exceed the sum of fields 3 to 7.
        if (n >= 3 && n <= 7) v = CountWelfareProgrammes(*this, welfare[n - 3].low, welfare[n - 3].high, nullptr);
        else if (n == 8) (void)CountWelfareProgrammes(*this, 0, -1, &entries), v = entries;
        if (v != 0) form.Place(i, FormatText("%3ld", v));
        break;
      }
      case 'm': form.Place(i, FormatText("%2d", Claim.Month)); break;
      case 'y': form.Place(i, form.ClaimEraYear()); break;
      default: break;
    }
  }
  form.Render();
  // The summary is asked for even after 連続.
  TallyPage().ContinuousFlag = 0;
  (void)form.AskAndPrint(
      "国保診療報酬総括票のプリントをします。\n\n        パス：これをパスします。\n        連続： プリントします。\n"
      "        続行：プリントします。\n        中止：パスし終わります。",
      "国保診療報酬総括票", 0, PrintDialogAt::kEveryPrint);
  form.Done();
}
