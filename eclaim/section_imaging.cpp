#include "eclaim/claim_sections.h"

int WriteImagingSection(ClaimWriter&) { return 0; }
