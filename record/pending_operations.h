// The daily record's operations whose own code is still to come: opening a
// chart and its display, the fee computation, storing, corrections, the
// prescription slip, the statement and viewer programs and the editors.
// Until each lands, its command tells the user so (and changes nothing);
// each is replaced by its own file when it is built.
#pragma once

class DwWindowCl;

enum class StatementKind { kSimple, kDetailed };

void IssuePrescriptionSlip(DwWindowCl& window);
void ShowWholeChart(DwWindowCl& window);
void EditDiseases(DwWindowCl& window);
void RepeatPreviousVisit(DwWindowCl& window);
void DeleteLastItem(DwWindowCl& window);
void DeleteLastVisit(DwWindowCl& window);
void EraseWholeVisit(DwWindowCl& window);
void EditSpareField(DwWindowCl& window);
void EnterRemarks(DwWindowCl& window);
void AddDrugInfoFee(DwWindowCl& window, int which);
void RunStatementProgram(DwWindowCl& window, StatementKind kind);
void OpenImageViewer(DwWindowCl& window);
// The item editor on a group of the entry list; returns its modal result
// (IDCANCEL when nothing changed).
int EditEntryGroup(DwWindowCl& window, const char* firstLine, int index);
void EditPastVisit(DwWindowCl& window, int visitIndex);

// "<what> はまだ使えません。" in the window's box.
void ShowNotYetAvailable(DwWindowCl& window, const char* what);
