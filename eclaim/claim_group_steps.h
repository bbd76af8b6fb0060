// Steps the section writers share: the drugs and materials attached to an
// act, and the comments of a group coded from comment.yak.
#pragma once

#include "eclaim/detail_line.h"

#include <string>
#include <vector>

class ClaimWriter;

// One attached group as the calling writer hands it over.
struct AttachedGroupCall {
  char kind = 't';          // h, t, o (procedures), a and e (oxygen only) or i
  int ordinal = 0;          // the group's ordinal after the kind letter
  long count = 0;           // the act's count (its absolute value is used)
  int section = 0;          // the section number of the calling writer
  bool enemaMark = false;   // procedure walk only
  int undatedGroups = 0;    // procedure walk only: undated groups written so far
  // The group's day row, with the part's, when its kind has no row of its
  // own in the month's day table ("e"); null: the table's row.
  const LineDays* days = nullptr;
};

// Writes an attached group of a procedure ("h", "t", "o"; "a" and "e" only
// their oxygen lines) and adds its points to the patient's sum. 0, or -1
// when an item is missing from its table.
int WriteAttachedGroup(ClaimWriter& writer, const AttachedGroupCall& call);
// The same for an attached group of an examination item.
int WriteAttachedExaminationGroup(ClaimWriter& writer, const AttachedGroupCall& call);

// How a group's comments are matched and written, by the writer they come
// from: procedure groups (A), attached groups (B), examination items without
// (C) and with (D) a judgement category, imaging groups (E).
enum class CommentVariant { A, B, C, D, E };

// Appends the CO lines of up to six comments of one group. Writes nothing
// to the patient's sum.
void WriteGroupComments(ClaimWriter& writer, CommentVariant variant,
                        const std::vector<std::string>& comments);
