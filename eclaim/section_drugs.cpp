#include "eclaim/claim_sections.h"

int WriteDrugSection(ClaimWriter&, char) { return 0; }
int WritePrescriptionFeeSection(ClaimWriter&) { return 0; }
int WriteSlipFeeSection(ClaimWriter&) { return 0; }
