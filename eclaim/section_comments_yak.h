// The canned comments of comment.yak as the comment steps of the section
// writers read them, and the one rule set they share with the injection
// writer, whose comments are matched the way the drug writer matches its
// own. Only the files of the comment and injection sections include this.
#pragma once

#include <string>
#include <vector>

class ClaimWriter;

// The comment records of an injection group: up to six comments, each
// matched anywhere in a phrase of comment.yak; a phrase coded 810000001 and
// a comment without a value stay free text.
void WriteInjectionComments(ClaimWriter& writer, const std::vector<std::string>& comments);

// The date in a comment's value as the examination comments write it: the
// numbers before "年", "月" and "日", two digits each at least, in full
// width ("6年3月15日" gives "０６０３１５"). shortRest: each part only while
// what is left of the value is shorter than 13 bytes.
enum class CommentDate { kNotADate, kDate, kNoRecord };
CommentDate CommentValueDate(const std::string& value, bool shortRest, std::string& digits);
