// The section writers of the claim body: each turns the month's items of
// its kind into detail and comment lines and adds their points to the
// patient's running sum. 0, or -1 at the first line that could not be
// written. The run's totals check compares the sum with the receipt's.
#pragma once

class ClaimWriter;

int WriteFirstVisitSection(ClaimWriter& writer);
int WriteRevisitSection(ClaimWriter& writer);
// Management "a", home care "h", treatments "t" and operations "o".
int WriteTreatmentSection(ClaimWriter& writer, char kind);
int WriteHomeCareSupplySection(ClaimWriter& writer);
// Oral "p", external "s" and other "c" drugs.
int WriteDrugSection(ClaimWriter& writer, char kind);
int WritePrescriptionFeeSection(ClaimWriter& writer);
// Injections "m", "v" and "q".
int WriteInjectionSection(ClaimWriter& writer, char kind);
int WriteExaminationSection(ClaimWriter& writer);
int WriteImagingSection(ClaimWriter& writer);
int WriteSlipFeeSection(ClaimWriter& writer);
int WriteOtherItemsSection(ClaimWriter& writer);
