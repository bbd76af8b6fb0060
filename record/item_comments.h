// The comment lines of one group of the open visit: record lines that begin
// with "*" and stand together just before the group's summary line. The
// item editor shows up to six of them and writes them back; the lines and
// pointer entries of the groups stored after it move with them.
#pragma once

#include "core/chart_buffers.h"

#include <cstddef>
#include <string>
#include <vector>

constexpr int kCommentEditCount = 6;
constexpr size_t kCommentTextLimit = 63;

struct GroupComments {
  // The first comment line, or the summary line when the group has none;
  // -1 when the group or its summary line is not in the record lines.
  int firstLine = -1;
  // The comment lines shown, at most six; any further ones stay as they
  // are, after those.
  int count = 0;
  std::vector<std::string> lines;
};

GroupComments ReadGroupComments(const ChartBuffers& chart, char kind, int n);

enum class CommentWrite { kWritten, kNoGroup, kFull };

// Replaces the comment lines read into old by comments (each a text that
// begins with "*"), moving the later used record lines and the pointer
// entries of later groups by the difference. kFull (capacity message shown)
// when the added lines would pass the record lines; nothing changes then.
[[nodiscard]] CommentWrite WriteGroupComments(ChartBuffers& chart, const GroupComments& old,
                                              const std::vector<std::string>& comments);

// The texts of the edits that are comments, in order: an edit that does not
// begin with "*" would be read as an item line (or, with a blank, as the
// group's summary line), so it is left out.
std::vector<std::string> CommentsOfEdits(const std::vector<std::string>& edits);
