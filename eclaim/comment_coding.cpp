// Free text in the claim: the month's remark groups as comment records, and
// a phrase (the site of an examination or an image) coded into the modifier
// codes of the disease list.
#include "core/disease_coding.h"
#include "core/one_line_question.h"
#include "core/reference_tables.h"
#include "core/text_convert.h"
#include "eclaim/claim_writer.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/engine/receipt_engine.h"
#include "record/record_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The free-text comment of the remarks.
constexpr long kFreeComment = 810000001;
// The remarks of a month in the claim: its first five remark groups.
constexpr int kMaxRemarkGroups = 5;

// A record line that fills its whole width may have no terminator, so the length is capped at the
// width before the padding blanks are cut.
std::string TrimmedLine(const char* line) {
  size_t n = ::strnlen(line, kRecordLineWidth);
  while (n > 0 && line[n - 1] == ' ') --n;
  return std::string(line, n);
}

}  // namespace

// Returns what FlushLines returns: 0, or -1 once a row could not be written. With no remark group
// the table stays empty and no comment row is added.
int ClaimWriter::WriteComments() {
  const ReceiptState& s = State();
  ClaimLineTable.clear();
  std::vector<CollectedItem> groups;
  (void)CollectItems('g', groups);
  int taken = 0;
  for (const CollectedItem& group : groups) {
    // CollectItems adds a repeated item's count to its first occurrence and blanks the first
    // character of the repeat's id, so these entries must not be written again.
    if (group.id.empty() || group.id[0] == ' ') continue;
    // The place is taken before the lookup below, so a group with no pointer still uses up one of
    // the five.
    if (taken++ == kMaxRemarkGroups) break;
    const int first = FindPointer('g', std::atoi(group.id.c_str()), s.Chart.pointers);
    if (first < 0) continue;
    for (int line = first; line < kRecordLineCount; ++line) {
      const char* text = s.Chart.recordLines[line];
      if (text[0] == ' ' || text[0] == '\0') break;
      char head[48];
      // Only the group's first line carries the section number. With burden class 1 the rows begin
      // "CO,80,1,810000001," and then "CO,,1,810000001,".
      std::snprintf(head, sizeof head, "CO,%s,%c,%09ld,", line == first ? "80" : "", BurdenClass, kFreeComment);
      ClaimLineTable.push_back(head + FieldText(TrimmedLine(text)));
    }
  }
  return FlushLines();
}

// Chains list words that adjoin each other, starting from the earliest match, and asks the user
// about whatever the chain leaves uncovered. Returns 1 when codes is to be used, and 0 with codes
// empty when nothing matched or the user cancelled.
int ClaimWriter::CodeCommentPhrase(const char* phraseText, std::string& codes) {
  codes.clear();
  const std::string phrase = phraseText ? phraseText : "";
  const DiseaseListView list(DiseaseNameList[kDiagRef]);
  struct Match {
    size_t at;
    std::string word;
    std::string code;
  };
  auto wordOf = [&list](int i) {
    const char* text = list.Text(i);
    size_t n = ::strnlen(text, 33);
    while (n > 0 && text[n - 1] == ' ') --n;
    return std::string(text, n);
  };
  auto fullCode = [](const char* code) {
    // The conversion works in place and a full-width character takes two bytes, so the buffer must
    // be roomier than the code itself.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s", code);
    (void)ToFullWidth(buffer, sizeof buffer);
    return std::string(buffer);
  };
  std::vector<Match> matches;
  for (int i = list.ModifierBegin(); i < list.ModifierEnd(); ++i) {
    char code[kModifierCodeSize] = {};
    if (!list.ModifierCode(i, code)) continue;
    const std::string word = wordOf(i);
    // An empty word would compare equal at position 0 of every phrase.
    if (word.empty()) continue;
    // On character boundaries only: a word never matches half a character.
    for (size_t at = 0; at + word.size() <= phrase.size(); at = sjis::NextChar(phrase, at)) {
      if (phrase.compare(at, word.size(), word) == 0) {
        matches.push_back({at, word, fullCode(code)});
        break;
      }
    }
  }
  if (matches.empty()) return 0;
  // The first match: the smallest position, the longer word on a tie.
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
    return a.at != b.at ? a.at < b.at : a.word.size() > b.word.size();
  });
  const Match* current = &matches[0];
  std::string covered = current->word;
  codes = current->code;
  // If the list holds 右, 膝, 膝関節 and 関節, the phrase 右膝関節 starts with 右 (2 bytes), takes the longer
  // 膝関節 at byte 2 and ends at byte 8, fully covered. A choice once made is not taken back.
  for (size_t round = 0; round < matches.size(); ++round) {
    const size_t next = current->at + current->word.size();
    const Match* found = nullptr;
    for (const Match& m : matches)
      if (m.at == next && (!found || m.word.size() > found->word.size())) found = &m;
    if (!found) break;
    codes += found->code;
    covered += found->word;
    current = found;
  }
  // The chain has no gaps, so equal lengths mean that it spans the phrase from its first byte to
  // its last.
  if (covered.size() == phrase.size()) return 1;

  char prompt[512];
  std::snprintf(prompt, sizeof prompt,
                "「%s」の内「%s」のコードだけ記入なら空欄、前後に語句追加は「,」区切りで入力　コード化しないならｷｬﾝｾﾙ",
                phrase.c_str(), covered.c_str());
  OneLineQuestion question{"コード化できない語句があります", prompt, 51, 61315};
  char answer[64] = {};
  // Cancelling also discards the codes already found.
  if (engine_.Host().Ask(question, answer) != IDOK) {
    codes.clear();
    return 0;
  }
  const std::string typed = answer;
  if (typed.empty()) return 1;
  const size_t comma = sjis::FindChar(typed, ',');
  // Without a comma the whole answer counts as the word in front; ",X" adds only behind.
  const std::string before = typed.substr(0, comma);
  const std::string after = comma == std::string::npos ? std::string() : typed.substr(comma + 1);
  auto codeOf = [&](const std::string& word) {
    // A typed word that is not in the list contributes no code, and the codes found so far still
    // stand.
    const int i = word.empty() ? -1 : list.FindModifier(word);
    char code[kModifierCodeSize] = {};
    return i >= 0 && list.ModifierCode(i, code) ? fullCode(code) : std::string();
  };
  codes = codeOf(before) + codes + codeOf(after);
  return 1;
}
