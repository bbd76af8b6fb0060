// The disease dialogs belong to the entry side, a folder above this one: it
// hands the daily record a maker for each when the program starts. The
// daily record and the carry-over window run what the makers give as every
// opener runs a dialog; the dialogs rewrite the disease buffer in place and
// their result means nothing.
#pragma once

#include "core/disease_record.h"
#include "core/era_date.h"

class TDialog;
class TWindow;

// The disease table (twelve rows beside the disease-name list), captioned
// with the patient's name, dates left empty meaning the visit date.
using DiseaseTableMaker = TDialog* (*)(TWindow* parent, DiseaseRecords& diseases, const DateYmd& visitDate,
                                       const char* patientName);
// The free-text form, one disease a line, with the opener's caption.
using DiseaseTextMaker = TDialog* (*)(TWindow* parent, const char* caption, DiseaseRecords& diseases,
                                      const DateYmd& defaultDate);

// Each installs a maker and returns the one in force before (null: none).
DiseaseTableMaker SetDiseaseTableMaker(DiseaseTableMaker maker);
DiseaseTextMaker SetDiseaseTextMaker(DiseaseTextMaker maker);

// Run the dialogs, stored as CurrentDialog while they run. Without a maker
// (a test of the daily record alone) nothing opens.
void RunDiseaseTable(TWindow* parent, DiseaseRecords& diseases, const DateYmd& visitDate, const char* patientName);
void RunDiseaseText(TWindow* parent, const char* caption, DiseaseRecords& diseases, const DateYmd& defaultDate);
