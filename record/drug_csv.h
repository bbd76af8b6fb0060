// The visit's drugs as "rp.csv" for the drug-information programs, and the
// start of the program of the "drugjoho" or "drugjoho2" setting.
#pragma once

#include "core/chart_buffers.h"

#include <string>

class DwWindowCl;
class TWindow;

// The file's bytes for the open visit of the record text's first length
// bytes: the title and header lines, then one row per drug line of each
// oral, as-needed and external group up to the consultation item, each
// group followed by an empty line.
std::string BuildDrugCsv(const ChartBuffers& chart, int length);

// Writes "rp.csv" into the own work folder and offers the program of button
// which (1 or 2). False when the file could not be written (told).
bool ExportDrugCsv(TWindow* owner, const ChartBuffers& chart, int length, int which);
// The same for the daily-record window's chart and open visit.
void ExportPrescriptionCsv(DwWindowCl& window, int which);

// Starts the program of a "program,arguments" setting without waiting: the
// arguments are split at blanks. 0, or the system's error number after
// "プログラムは実行できません。 ErrNo=%d".
int StartSettingProgram(TWindow* owner, const char* setting);
