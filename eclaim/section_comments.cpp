#include "eclaim/claim_group_steps.h"

void WriteGroupComments(ClaimWriter&, CommentVariant, const std::vector<std::string>&) {}
