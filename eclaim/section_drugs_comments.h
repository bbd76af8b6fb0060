// The comments of a drug or injection group, coded from the clinic's
// comment.yak: the line whose phrase is the comment's first word, else the
// first phrase holding it, gives the code (a phrase coded 810000001 sends the
// bare comment as free text); the rest of the comment goes with it as its text. A comment the file
// does not know goes as free text.
#pragma once

#include <string>
#include <vector>

class ClaimWriter;

constexpr size_t kMaxDrugComments = 3;
constexpr size_t kMaxInjectionComments = 6;

// Appends a CO line for each of the first `limit` comments to the writer's
// line table. Without comment.yak it says so and appends none. Written
// with the comment steps of the other sections in section_comments.cpp.
void WriteDrugComments(ClaimWriter& writer, const std::vector<std::string>& comments, size_t limit);
