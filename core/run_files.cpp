#include "core/run_files.h"

#include "core/journal_fields.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/modal.h"

#include <algorithm>
#include <string_view>

namespace run_files {

namespace {

using journal_fields::GetField;
using journal_fields::PutField;

// Hidden, so that no listing of the program takes it for data, and almost
// always absent.
const char kJournalName[] = ".pending-run-files";
const char kLockName[] = "pending-run-files";
const char kJournalHead[] = "mok pending run files 1\n";
// A claim file reaches about 1.4 MB; a field holds at most 1 MB, so the
// bytes go in pieces.
constexpr size_t kPiece = 512 * 1024;
constexpr size_t kMostSteps = 8;
constexpr size_t kMostPieces = 16;

std::string OwnFolder() { return Settings.wpath[0]; }
std::string JournalPath() { return OwnFolder() + kJournalName; }

// The only files a journal may name: the claim files of every payer kind,
// their ".err" copies and the tally files. A journal naming another (a
// chart list, chart.hed) would have the start overwrite it.
bool IsRunFileName(std::string_view name) {
  static const char* const names[] = {"jcsv",      "jcsvs.uke", "jcsvk.uke", "jcsvkou.uke", "jcsvkk.uke",  "jcsv.err",
                                      "jcsvs.err", "jcsvk.err", "jcsvkou.err", "jcsvkk.err", "zsyukei", "zsyukei.zai"};
  return std::any_of(std::begin(names), std::end(names), [name](const char* n) { return name == n; });
}

// The name in the own work folder of a path given to Commit; empty when it
// is not one a journal may hold.
std::string NameInOwnFolder(const std::string& path) {
  const std::string own = OwnFolder();
  if (own.empty() || path.compare(0, own.size(), own) != 0) return std::string();
  std::string name = path.substr(own.size());
  return IsRunFileName(name) ? name : std::string();
}

// The file's bytes up to where a run's lines go: its end, a final 0x1A
// dropped (a reader stops there). Empty when there is no file.
std::string TextBeforeEof(const std::string& path) {
  std::string text;
  if (!files::ReadFile(path, text)) return std::string();
  if (!text.empty() && text.back() == '\x1A') text.pop_back();
  return text;
}

// Whether text holds lines, whole and from the start of a line, at or
// after base.
bool HoldsLinesAfter(const std::string& text, size_t base, const std::string& lines) {
  if (lines.empty()) return false;
  for (size_t at = text.find(lines, base); at != std::string::npos; at = text.find(lines, at + 1))
    if (at == base || text[at - 1] == '\n') return true;
  return false;
}

// One step on the disk; the same file however often it is done.
bool Do(const Commit::Step& step, const std::string& path) {
  switch (step.kind) {
    case Commit::Step::kReplace: return files::ReplaceFile(path, step.bytes);
    case Commit::Step::kDelete: return !files::FileExists(path) || files::DeleteFile(path) || !files::FileExists(path);
    case Commit::Step::kAppend: {
      std::string text;
      if (!files::ReadFile(path, text)) text.clear();
      // Shorter than before the run: someone else has cut it since, and
      // the lines would land in the middle of what they left.
      if (static_cast<int64_t>(text.size()) < step.base) return false;
      // Done before (the lines stand after the base, whatever another run
      // has added after them since): nothing to do, so that doing it again
      // never doubles a line.
      if (HoldsLinesAfter(text, static_cast<size_t>(step.base), step.bytes)) return true;
      // Else they go after what is there now: lines another run added
      // since the base (another PC's monthly run) stay.
      if (!text.empty() && text.back() == '\x1A') text.pop_back();
      // Whole, in one replacement: a kill leaves the file as it was or
      // with every line, never a line cut short.
      return files::ReplaceFile(path, text + step.bytes);
    }
  }
  return false;
}

bool IsDigits(std::string_view text, size_t most) {
  return !text.empty() && text.size() <= most && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

void Commit::Replace(const std::string& path, std::string bytes) {
  steps_.push_back({Step::kReplace, path, std::move(bytes), 0});
}

void Commit::Delete(const std::string& path) { steps_.push_back({Step::kDelete, path, std::string(), 0}); }

void Commit::Append(const std::string& path, std::string lines) {
  steps_.push_back({Step::kAppend, path, std::move(lines), 0});
}

std::vector<bool> Commit::Put() {
  std::vector<bool> done;
  if (steps_.empty()) return done;
  files::FolderLock lock(OwnFolder(), kLockName);
  // The journal holds names of the own work folder; the steps hold paths
  // until then.
  std::vector<Step> noted = steps_;
  bool nameable = true;
  for (Step& step : noted) {
    if (step.kind == Step::kAppend) step.base = static_cast<int64_t>(TextBeforeEof(step.name).size());
    step.name = NameInOwnFolder(step.name);
    nameable = nameable && !step.name.empty();
  }
  // A single step is whole by itself. Where the journal cannot be written
  // (a full disk), the steps are still done, as they would have been
  // without one: each tells its own failure.
  const bool journaled = steps_.size() > 1 && nameable && files::ReplaceFile(JournalPath(), JournalText(noted));
  for (size_t i = 0; i < steps_.size(); ++i) {
    Step step = steps_[i];
    step.base = noted[i].base;
    done.push_back(Do(step, step.name));
  }
  if (journaled) (void)files::DeleteFile(JournalPath());
  steps_.clear();
  return done;
}

std::string JournalText(const std::vector<Commit::Step>& steps) {
  std::string out = kJournalHead;
  PutField(out, std::to_string(steps.size()));
  for (const Commit::Step& step : steps) {
    PutField(out, step.kind == Commit::Step::kReplace ? "R" : step.kind == Commit::Step::kDelete ? "D" : "A");
    PutField(out, step.name);
    PutField(out, std::to_string(step.base));
    const size_t pieces = (step.bytes.size() + kPiece - 1) / kPiece;
    PutField(out, std::to_string(pieces));
    for (size_t i = 0; i < pieces; ++i) PutField(out, std::string_view(step.bytes).substr(i * kPiece, kPiece));
  }
  return out;
}

bool ParseJournal(const std::string& text, std::vector<Commit::Step>& steps) {
  steps.clear();
  const std::string_view head = kJournalHead;
  if (std::string_view(text).substr(0, head.size()) != head) return false;
  size_t at = head.size();
  std::string count;
  if (!GetField(text, at, count) || !IsDigits(count, 2)) return false;
  const size_t n = std::stoul(count);
  if (n == 0 || n > kMostSteps) return false;
  for (size_t i = 0; i < n; ++i) {
    Commit::Step step;
    std::string kind, base, pieces;
    if (!GetField(text, at, kind) || !GetField(text, at, step.name) || !GetField(text, at, base) ||
        !GetField(text, at, pieces))
      return false;
    if (kind == "R") step.kind = Commit::Step::kReplace;
    else if (kind == "D") step.kind = Commit::Step::kDelete;
    else if (kind == "A") step.kind = Commit::Step::kAppend;
    else return false;
    if (!IsRunFileName(step.name) || !IsDigits(base, 12) || !IsDigits(pieces, 2)) return false;
    step.base = std::stoll(base);
    const size_t p = std::stoul(pieces);
    if (p > kMostPieces) return false;
    for (size_t k = 0; k < p; ++k) {
      std::string piece;
      if (!GetField(text, at, piece)) return false;
      step.bytes += piece;
    }
    steps.push_back(std::move(step));
  }
  return at == text.size();
}

void FinishCutShortRunFiles(TWindow* owner, std::vector<std::string>* repaired) {
  if (WorkFolderCount() == 0) return;
  files::FolderLock lock(OwnFolder(), kLockName);
  const std::string path = JournalPath();
  std::string text;
  if (!files::ReadFile(path, text)) return;
  const auto tell = [&](const std::string& line) {
    if (repaired) repaired->push_back(line);
    else MessageBox(owner, line.c_str(), "エラー", MB_OK);
  };
  std::vector<Commit::Step> steps;
  if (!ParseJournal(text, steps)) {
    tell(journal_fields::SetAside(path, "電算レセのファイルと zsyukei を確かめて下さい。"));
    return;
  }
  std::string written, failed;
  for (const Commit::Step& step : steps) {
    std::string& list = Do(step, OwnFolder() + step.name) ? written : failed;
    list += (list.empty() ? "" : "、") + step.name;
  }
  // A step that cannot be done (a tally file cut shorter since, a full
  // disk) is named for the clerk; done again at every start it would only
  // write the others over and over.
  (void)files::DeleteFile(path);
  if (!failed.empty()) {
    tell("電算レセの終わりに書けなかったファイルがあります (" + failed + ")。確かめて下さい。");
    if (!written.empty()) tell("電算レセの終わりのファイルを書き終えました (" + written + ")。");
    return;
  }
  tell("電算レセの終わりのファイルを書き終えました (" + written + ")。");
}

}  // namespace run_files
