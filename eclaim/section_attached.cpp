#include "eclaim/claim_group_steps.h"

int WriteAttachedGroup(ClaimWriter&, const AttachedGroupCall&) { return 0; }
int WriteAttachedExaminationGroup(ClaimWriter&, const AttachedGroupCall&) { return 0; }
