// The dates of the examination comments, as comment.yak's step reads them;
// only the comment step and its tests include this.
#pragma once

#include <string>
#include <vector>

class ClaimWriter;

// The date in a comment's value as the examination comments write it: the
// numbers before "年", "月" and "日", two digits each at least, in full
// width ("6年3月15日" gives "０６０３１５"). shortRest: each part only while
// what is left of the value is shorter than 13 bytes.
enum class CommentDate { kNotADate, kDate, kNoRecord };
CommentDate CommentValueDate(const std::string& value, bool shortRest, std::string& digits);
