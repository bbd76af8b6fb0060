// What the entry dialogs of a visit (procedures, examinations, imaging,
// drugs) share: the daily-record window that opened them, whose chart and
// visit state they read and write; the rows the user fills; the do-number
// boxes; the lists of the kind's items, of this month's groups and of the
// canned comments; and the handlers that treat these alike (the drug
// dialog has delete handlers of its own). The wheel is taken here; each
// dialog binds its controls' notifications in a response table of its own,
// since the ids of these controls differ between the templates.
#pragma once

#include "core/mo_dialog.h"
#include "entry/do_list.h"
#include "entry/entry_rows.h"
#include "entry/set_members.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class DwWindowCl;
class TListBox;

class EntryDialog : public SyohDialog {
  DECLARE_RESPONSE_TABLE(EntryDialog);

public:
  const EntryRows& Rows() const { return rows_; }

  // "最終行削除" empties the last filled row, and the do-number button the
  // last filled do box.
  void CmDeleteLastRow();
  void CmDeleteDoNumber();
  // The wheel turns the list under the pointer.
  LRESULT EvMouseWheel(WPARAM wParam, LPARAM lParam);

protected:
  static constexpr int kDoListExtent = 400;
  // What a picked canned comment may bring into a row.
  static constexpr size_t kPickedCommentBytes = 147;
  // The quantities the rows of the procedure and examination dialogs offer.
  static const std::vector<const char*> kItemQuantities;

  // The template's ids of the shared controls.
  struct Controls {
    EntryRows::Ids rows;
    EntryRows::ItemControl itemControl;
    const int* doBoxes;
    int doBoxCount;
    unsigned doBoxTextLimit;
    int itemList;  // the kind's items (the drug dialog's drug list)
    int doList;
    int commentList;
  };
  // The controls of a template whose rows are edits (the procedure,
  // examination and imaging dialogs). Their do boxes take a whole code as
  // OK reads it (DoCodes): a priced group's code of three digits, "yi123".
  template <size_t kRows, size_t kBoxes>
  static Controls EditRowControls(const int (&itemEdits)[kRows], const int (&quantityCombos)[kRows],
                                  const int (&doBoxes)[kBoxes], int itemList, int doList, int commentList) {
    return {{itemEdits, quantityCombos, static_cast<int>(kRows)},
            EntryRows::ItemControl::kEdit,
            doBoxes,
            static_cast<int>(kBoxes),
            kDoCodeBytes,
            itemList,
            doList,
            commentList};
  }
  // wheelRest: the dialog's own rest of the wheel, which outlives it.
  EntryDialog(DwWindowCl& opener, int resourceId, const Controls& controls, int& wheelRest);

  void Tell(const char* text);

  // This month's groups of the kind into the do-list (FillDoList), their
  // count to the window.
  void ListMonthsGroups(char kind, KnownItems& known, const char* linePrefix, SummaryRow summaryRow = nullptr);

  // The row a pick of the table record `index` goes to: the first free one
  // by `rule`; -1 (nothing to do) when index is no item record or every row
  // is filled.
  int RowForPick(const ItemTable& table, int index, FreeRow rule) const;
  // Fills a row for each member of the set record `index` by `fill`, the
  // first at `row` and each next one at the next row free by `rule`. The
  // members placed before a fault stay; with the rows full, the members
  // that did not fit are not looked at. The fault to tell: kNone also when
  // the rows filled up first.
  SetFault PlaceSetMembers(const ItemTable& table, int index, int row, FreeRow rule, bool drugsOnly,
                           const std::function<void(int row, const SetMember& member)>& fill);
  // The do boxes' codes as OK reads them: each at most 5 bytes, a priced
  // group's code of three digits ("yi123") whole.
  std::vector<std::string> DoCodes() const;
  // "*" and the comment picked in the comment list, cut to maxBytes, into
  // the first free row; the row, or -1.
  int PutPickedComment(size_t maxBytes = kPickedCommentBytes);

  DwWindowCl& window_;
  EntryRows rows_;
  DoNumberBoxes doBoxes_;
  TListBox* itemList_;
  TListBox* doList_;
  TListBox* commentList_;
  // The lists the wheel turns: the three above, and whatever list a dialog
  // adds.
  std::vector<TListBox*> wheelLists_;

private:
  int& wheelRest_;
};
