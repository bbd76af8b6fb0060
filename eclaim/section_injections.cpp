#include "eclaim/claim_sections.h"

int WriteInjectionSection(ClaimWriter&, char) { return 0; }
