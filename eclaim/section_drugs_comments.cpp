#include "eclaim/section_drugs_comments.h"

#include "core/settings.h"
#include "core/text_convert.h"
#include "eclaim/claim_writer.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/sjis.h"
#include "receipts/receipt_engine.h"

#include <cstring>
#include <string_view>

namespace {

constexpr long kFreeTextCode = 810000001;
constexpr size_t kCommentFileLineWidth = 80;

// A text in its full-width form, fit for a field; a text with a character
// that has no full-width form keeps its own.
std::string FullWidth(const std::string& text) {
  std::vector<char> wide(text.size() * 2 + 1);
  std::memcpy(wide.data(), text.c_str(), text.size() + 1);
  if (ToFullWidth(wide.data(), wide.size()) != 0) return FieldText(text);
  return FieldText(wide.data());
}

struct CommentLine {
  std::string name;  // before the first ","
  std::string code;  // after it
};

std::vector<CommentLine> ReadCommentFile(const std::string& bytes) {
  std::vector<CommentLine> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == 0x1A)) line.pop_back();
    line = sjis::Cut(line, kCommentFileLineWidth);
    const size_t comma = line.find(',');
    CommentLine c;
    c.name = line.substr(0, comma);
    if (comma != std::string::npos) c.code = line.substr(comma + 1);
    while (!c.code.empty() && c.code.back() == ' ') c.code.pop_back();
    // A line whose code is not nine digits cannot code a comment (the
    // payer's reader refuses anything else in the field).
    if (c.code.size() == 9 && c.code.find_first_not_of("0123456789") == std::string::npos) lines.push_back(c);
  }
  return lines;
}

// The line for a comment's first word: the line named by it, else the
// first line that holds it (a clerk's shorthand of a longer phrase).
const CommentLine* FindComment(const std::vector<CommentLine>& lines, const std::string& word) {
  if (word.empty()) return nullptr;
  for (const CommentLine& c : lines)
    if (c.name == word) return &c;
  for (const CommentLine& c : lines)
    if (sjis::Contains(c.name, word)) return &c;
  return nullptr;
}

}  // namespace

void WriteDrugComments(ClaimWriter& w, const std::vector<std::string>& comments, size_t limit) {
  if (comments.empty() || limit == 0) return;
  std::string bytes;
  if (!files::ReadFile(std::string(Settings.wpath[0]) + "comment.yak", bytes)) {
    (void)w.Engine().Host().Tell("comment.yak が開けません", nullptr, MB_OK);
    return;
  }
  const std::vector<CommentLine> lines = ReadCommentFile(bytes);
  for (size_t i = 0; i < comments.size() && i < limit; ++i) {
    const std::string& comment = comments[i];
    const size_t blank = comment.find(' ');
    const std::string word = comment.substr(0, blank);
    std::string rest;
    if (blank != std::string::npos) {
      const size_t text = comment.find_first_not_of(' ', blank);
      if (text != std::string::npos) rest = comment.substr(text);
    }
    std::string row = "CO,,";
    row += w.BurdenClass;
    const CommentLine* found = FindComment(lines, word);
    if (found && found->code == std::to_string(kFreeTextCode) && rest.empty()) {
      // A line that names the free-text code gives the comment as its text:
      // a free text without a text says nothing.
      row += "," + found->code + "," + FullWidth(comment);
    } else if (found) {
      row += "," + found->code + ",";
      if (!rest.empty()) row += FullWidth(rest);
    } else {
      row += "," + std::to_string(kFreeTextCode) + "," + FullWidth(comment);
    }
    w.ClaimLineTable.push_back(row);
  }
}
