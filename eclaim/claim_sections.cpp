#include "eclaim/claim_sections.h"

// The sections not written yet: nothing written, nothing added to the sum.
int WriteTreatmentSection(ClaimWriter&, char) { return 0; }
int WriteHomeCareSupplySection(ClaimWriter&) { return 0; }
int WriteDrugSection(ClaimWriter&, char) { return 0; }
int WritePrescriptionFeeSection(ClaimWriter&) { return 0; }
int WriteInjectionSection(ClaimWriter&, char) { return 0; }
int WriteExaminationSection(ClaimWriter&) { return 0; }
int WriteImagingSection(ClaimWriter&) { return 0; }
int WriteSlipFeeSection(ClaimWriter&) { return 0; }
int WriteOtherItemsSection(ClaimWriter&) { return 0; }
