/*
 * Edits the comment lines of one entry-list group, or removes the group. SetupWindow finds the
 * group through its head line, loads its comments into the edits and fills the phrase list. OK
 * writes the record lines first and then the list lines, by the position and count read in
 * SetupWindow, so the chart must not change while the dialog is open.
 */
#include "record/item_comment_editor.h"

#include "core/chart_buffers.h"
#include "core/settings.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "record/dw_window.h"
#include "resources/item_comment_editor_ids.h"

#include <cstdlib>
#include <string_view>

namespace {

using namespace item_comment_editor;

constexpr int kPhraseExtent = 250;
constexpr size_t kPhraseLineLimit = 79;

// The kind letter and ordinal a head line begins with ("p3  ..."); false
// for a line that names no group ("公費", "処方せん").
bool ParseHeadLine(const std::string& line, char& kind, int& n) {
  if (line.size() < 2 || !((line[0] >= 'a' && line[0] <= 'z') || (line[0] >= 'A' && line[0] <= 'Z'))) return false;
  if (line[1] < '0' || line[1] > '9') return false;
  kind = line[0];
  n = std::atoi(line.c_str() + 1);
  return true;
}

}  // namespace

bool ReadCommentPhrases(std::vector<std::string>& phrases) {
  phrases.clear();
  std::string bytes;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "comment.yak", bytes)) return false;
  // A closing end-of-file byte (0x1A) is dropped, or it would be listed as part of the last
  // phrase.
  if (!bytes.empty() && bytes.back() == '\x1A') bytes.pop_back();
  std::string_view rest(bytes);
  if (rest.empty()) return true;
  while (true) {
    size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The length cut comes before the comma search, so a comma past the limit is not seen and the
    // phrase ends at the cut.
    line = line.substr(0, sjis::SafeCutLength(line, kPhraseLineLimit));
    line = line.substr(0, std::min(line.size(), sjis::FindChar(line, ',')));
    phrases.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return true;
}

DEFINE_RESPONSE_TABLE(RcpEditDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_NOTIFY(kPhrases, LBN_SELCHANGE, EvCommentSelChange),
  EV_COMMAND(kDeleteItem, CmDeleteItem),
  EV_COMMAND(kDeleteLastLine, CmDeleteLastLine));

RcpEditDialog::RcpEditDialog(DwWindowCl* opener, int resourceId, const char* headLine, int listIndex)
    : SyohDialog(opener, resourceId), window_(opener), headLine_(headLine), listIndex_(listIndex),
      phrases_(new TListBox(this, kPhrases)) {
  for (int i = 0; i < kCommentEditCount; ++i) edits_[i] = new TEdit(this, kEditIds[i], kCommentTextLimit + 1);
}

void RcpEditDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  char kind = 0;
  int n = 0;
  // When the head line names no group, comments_ keeps firstLine -1 and count 0: the edits start
  // empty and OK writes nothing to the chart.
  if (ParseHeadLine(headLine_, kind, n)) comments_ = ReadGroupComments(window_->Chart, kind, n);
  for (int i = 0; i < comments_.count; ++i) edits_[i]->SetText(comments_.lines[static_cast<size_t>(i)].c_str());

  std::vector<std::string> phrases;
  // A missing phrase file costs only the phrase list: the edits are already filled and stay
  // usable.
  if (!ReadCommentPhrases(phrases)) {
    MessageBox(this, "comment.yakがありません", ApplicationBoxCaption(), MB_OK);
    return;
  }
  phrases_->SetHorizontalExtent(kPhraseExtent);
  phrases_->ClearList();
  for (const std::string& phrase : phrases) phrases_->AddString(phrase.c_str());
}

std::string RcpEditDialog::EditText(int i) const {
  // Typing stops at the comment limit, but a line another dialog wrote may
  // be longer: it is read whole, as far as a record line holds.
  char text[kRecordLineWidth] = "";
  edits_[i]->GetText(text, sizeof text);
  return text;
}

void RcpEditDialog::EvCommentSelChange() {
  int selected = phrases_->GetSelIndex();
  if (selected < 0) return;
  // Without the "*" CommentsOfEdits would drop the text on OK. A 79-byte phrase grows to 80 and is
  // cut to 63 at most; with all six edits filled the pick has no effect.
  std::string text = "*" + phrases_->StringAt(selected);
  text.resize(sjis::SafeCutLength(text, kCommentTextLimit));
  for (int i = 0; i < kCommentEditCount; ++i) {
    if (!EditText(i).empty()) continue;
    edits_[i]->SetText(text.c_str());
    return;
  }
}

void RcpEditDialog::CmDeleteLastLine() {
  for (int i = kCommentEditCount - 1; i >= 0; --i) {
    if (EditText(i).empty()) continue;
    edits_[i]->Clear();
    return;
  }
}

void RcpEditDialog::CmOk() {
  std::vector<std::string> edits;
  for (int i = 0; i < kCommentEditCount; ++i) edits.push_back(EditText(i));
  std::vector<std::string> comments = CommentsOfEdits(edits);
  // A line that names no group has no comment lines to write.
  if (comments_.firstLine >= 0) {
    // On a refused write the dialog stays open with the typed text, and the entry list is left
    // alone like the chart.
    if (WriteGroupComments(window_->Chart, comments_, comments) != CommentWrite::kWritten) return;
    UpdateEntryList(comments_.count, comments);
  }
  CloseWindow(IDOK);
}

// The group's comment lines in the entry list follow its item lines; a
// group without any has its points line there instead.
void RcpEditDialog::UpdateEntryList(int oldCount, const std::vector<std::string>& comments) {
  TListBox* list = window_->EntryList;
  if (!list) return;
  int at = listIndex_;
  for (int count = list->GetCount(); at < count; ++at) {
    std::string line = list->StringAt(at);
    if (line.find("  *") != std::string::npos || line.find(" 点") != std::string::npos) break;
  }
  if (at >= list->GetCount()) return;
  // Each deletion moves the next line up, so the index stays the same. Going from two comments to
  // three deletes twice at this index, then inserts at it and the two after it.
  for (int i = 0; i < oldCount; ++i) list->DeleteString(at);
  for (size_t k = 0; k < comments.size(); ++k) {
    std::string shown = "    " + comments[k];
    list->InsertString(shown.c_str(), at + static_cast<int>(k));
  }
}

void RcpEditDialog::CmDeleteItem() {
  // This acts on the list's current selection, not on headLine_ or listIndex_, so the selection
  // must still lie in the opened group.
  window_->DeleteSelectedItem();
  CloseWindow(IDOK);
}

int EditEntryGroup(DwWindowCl& window, const char* firstLine, int index) {
  RcpEditDialog dialog(&window, kResourceId, firstLine, index);
  CurrentDialog = &dialog;
  return dialog.Execute();
}
