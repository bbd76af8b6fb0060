#include "eclaim/claim_sections.h"

int WriteExaminationSection(ClaimWriter&) { return 0; }
