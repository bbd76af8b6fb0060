/*
 * Offers the disease records as free text, one record to a line, and reads the text back on OK.
 * SetupWindow puts "***" before names the coding does not know; CmOk takes such a mark off, joins
 * continued lines, codes short entries and collects their pieces. The caller's buffer is replaced
 * only after the last line has been read, so an error on the way leaves it as it was.
 */
#include "entry/disease_text_dialog.h"

#include "core/disease_coding.h"
#include "core/pick_list_dialogs.h"
#include "core/reference_tables.h"
#include "entry/disease_entries.h"
#include "platform/controls.h"
#include "platform/key_codes.h"
#include "platform/sjis.h"

#include <cstring>

using namespace disease_text;

namespace {

// The longest name the coding is asked about; a longer text stays text.
constexpr size_t kCodedNameMax = 49;
constexpr int kPickHelpContext = 6043;
// WithoutMark removes exactly three characters, so the length of this mark and the count there
// must agree.
constexpr char kUncodedMark[] = "***";

void Tell(TWindow* owner, const std::string& text) {
  MessageBox(owner, text.c_str(), ApplicationBoxCaption(), MB_OK);
}

const char kTooMany[] = "病名が多すぎます。整理してください。";

// The text without its first three characters (the listing's "***").
std::string WithoutMark(const std::string& line) {
  // Counts characters, not bytes: "***胃炎" becomes "胃炎", and a line of fewer than three characters
  // becomes empty.
  size_t at = 0;
  for (int i = 0; i < 3 && at < line.size(); ++i) at = sjis::NextChar(line, at);
  return line.substr(at);
}

}  // namespace

DEFINE_RESPONSE_TABLE(DiagDialog, SyohDialog,
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(kDeleteLine, CmDeleteLine),
  EV_COMMAND(kPickDisease, CmPickDisease),
  EV_MESSAGE(WM_HOOKKEY, EvHookKey));

DiagDialog::DiagDialog(TWindow* parent, int resourceId, const char* caption, DiseaseRecords& diseases,
                       const DateYmd& defaultDate)
    : SyohDialog(parent, resourceId),
      caption_(caption ? caption : ""),
      diseases_(diseases),
      defaultDate_(defaultDate),
      lines_(new TEdit(this, kLines)),
      ok_(new TButton(this, IDOK)) {
  HelpContext = kHelpContext;
}

DiagDialog::~DiagDialog() = default;

void DiagDialog::SetupWindow() {
  SyohDialog::SetupWindow();
  SetCaption(caption_.c_str());
  std::string text;
  lineCount_ = 0;
  for (int k = 0; k < kDiseaseCount && diseases_[k][0] != ' '; ++k) {
    // The length is bounded because a record may fill its width without a NUL.
    const std::string record(diseases_[k], strnlen(diseases_[k], kDiseaseWidth));
    std::string name = record.substr(0, record.find(' '));
    if (!name.empty() && name.back() == '*') name.pop_back();
    // Coding is run here only as a test, and the name it gives is not used. The "*" was taken off
    // above because coding expects the name without it. Names ending in "+" and "=" pieces are not
    // tested and get no mark.
    if (IsCodable(name) && CodeTypedName(this, name, nullptr).coding != NameCoding::kCoded) text += kUncodedMark;
    text += record + "\r\n";
    ++lineCount_;
  }
  lines_->SetText(text.c_str());
  lines_->SetFocus();
}

std::vector<std::string> DiagDialog::ReadLines() const {
  std::vector<std::string> lines;
  const int count = lines_->GetNumLines();
  // Sized for the whole text and a NUL, so that any single line fits.
  std::string buffer(size_t(lines_->GetTextLen()) + 1, '\0');
  for (int i = 0; i < count; ++i) {
    if (!lines_->GetLine(&buffer[0], int(buffer.size()), i)) break;
    lines.emplace_back(buffer.c_str());
  }
  return lines;
}

void DiagDialog::CmOk() {
  std::vector<DiseasePiece> pieces;
  const std::vector<std::string> lines = ReadLines();
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!line.empty() && line[0] == '*') line = WithoutMark(line);
    // A line ending with "=" goes on in the next line.
    if (!line.empty() && line.back() == '=' && i + 1 < lines.size()) {
      // "ABC=" followed by "DEF" is read as "ABCDEF". On the last line there is nothing to join,
      // so its "=" stays in the text.
      line.pop_back();
      text += line;
      continue;
    }
    text += line;
    // An empty line stands for no disease: the lines after it are read on.
    const std::string entryText = WithSingleByteBlanks(text);
    // Cleared before the test for an empty entry, so the next disease starts afresh in either
    // case.
    text.clear();
    if (entryText.empty()) continue;

    std::string read = entryText;
    // The whole entry is measured, dates included, so a short name with long text after it is not
    // offered for coding either.
    if (entryText.size() <= kCodedNameMax) {
      const size_t wordEnd = std::min(entryText.find(' '), entryText.size());
      std::string word = entryText.substr(0, wordEnd);
      // The this-month "*" is taken off for the coding and put back behind the coded name. From
      // "胃炎* 6.4.1" only "胃炎" is coded, and the text from the blank on is added again unchanged.
      const bool thisMonth = !word.empty() && word.back() == '*';
      if (thisMonth) word.pop_back();
      if (IsCodable(word)) {
        const CodedName coded = CodeTypedName(this, word, nullptr);
        // Being told is all that happens: the entry is still read, with its name as typed.
        if (coded.coding != NameCoding::kCoded) Tell(this, word + " はコード化できません。");
        else read = coded.name + (thisMonth ? "*" : "") + entryText.substr(wordEnd);
      }
    }
    DiseaseEntry entry;
    if (!ReadDiseaseLine(read, defaultDate_, entry)) {
      Tell(this, "病名記入に誤りがあります。");
      lines_->SetFocus();
      return;
    }
    std::vector<DiseasePiece> more = DiseasePieces(entry);
    pieces.insert(pieces.end(), more.begin(), more.end());
    // Checked after each disease, so the user is not asked to code further names of a list that
    // cannot be stored.
    if (pieces.size() > size_t(kDiseaseCount)) {
      Tell(this, kTooMany);
      return;
    }
  }
  if (!WriteDiseasePieces(pieces, diseases_)) {
    Tell(this, kTooMany);
    return;
  }
  // The cancel code is given after a successful write too, so the result does not tell whether the
  // buffer changed.
  CloseWindow(IDCANCEL);
}

// Position -1 asks the edit control for the line the caret is in.
void DiagDialog::CmDeleteLine() { lines_->DeleteLine(lines_->GetLineFromPos(-1)); }

void DiagDialog::CmPickDisease() {
  const DiseaseList& list = DiseaseNameList[kDiagRef];
  const DiseaseListView view(list);
  if (view.Lines() <= 1) return;
  // The list's lines from the first name on, up to a line that begins with
  // "*", and a record whose first byte is NUL after them.
  std::vector<char> records;
  for (int i = 1; i < view.Lines() && view.Text(i)[0] != '*'; ++i)
    records.insert(records.end(), view.Text(i), view.Text(i) + kItemRecordWidth);
  records.insert(records.end(), kItemRecordWidth, '\0');
  static const int kNoTabStops[] = {0};
  int picked = 1;
  FnDisplayDialog pick(this, kPickListDialogId, records.data(), kNoTabStops, &picked, kItemRecordWidth,
                       kPickHelpContext);
  pick.SetCaption("病名を選択（クリック）してください。");
  CurrentDialog = &pick;
  if (pick.Execute() != IDOK || picked > 0) return;
  const char* name = &records[size_t(-picked) * kItemRecordWidth];
  lines_->Insert(std::string(name, strnlen(name, kItemRecordWidth)).c_str());
  ok_->SetFocus();
  ++lineCount_;
}

LRESULT DiagDialog::EvHookKey(WPARAM virtualKey, LPARAM keyFlags) {
  if (CtrlSeen() && virtualKey == 'D') CmDeleteLine();
  // Ctrl+D is passed on as well, so the base class still sees each key.
  return SyohDialog::EvHookKey(virtualKey, keyFlags);
}
