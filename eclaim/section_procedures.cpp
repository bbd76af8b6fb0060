#include "eclaim/claim_sections.h"

int WriteTreatmentSection(ClaimWriter&, char) { return 0; }
int WriteHomeCareSupplySection(ClaimWriter&) { return 0; }
int WriteOtherItemsSection(ClaimWriter&) { return 0; }
