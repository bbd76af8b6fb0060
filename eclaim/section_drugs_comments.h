// The comments of a drug or injection group, coded from the clinic's
// comment.yak: the first line holding the comment's first word gives the
// code; the rest of the comment goes with it as its text. A comment the file
// does not know goes as free text.
#pragma once

#include <string>
#include <vector>

class ClaimWriter;

constexpr size_t kMaxDrugComments = 3;

// Appends a CO line for each of the first `limit` comments to the writer's
// line table. Without comment.yak it says so and appends none.
void WriteDrugComments(ClaimWriter& writer, const std::vector<std::string>& comments, size_t limit);
