// The daily record's operations whose own code is still to come: the
// diseases, the fee computation (the slip fee among it), storing,
// corrections, the statement programs and the editors.
// Until each lands, its command tells the user so (and changes nothing);
// each is replaced by its own file when it is built.
#pragma once

class DwWindowCl;

enum class StatementKind { kSimple, kDetailed };

void RepeatPreviousVisit(DwWindowCl& window);
// The slip fee item of a charged prescription slip, with the check of the
// diagnosis dates before it.
void AddSlipFee(DwWindowCl& window);
// The statement programs (written with the store of a visit).
void RunStatementProgram(DwWindowCl& window, StatementKind kind);
void EditPastVisit(DwWindowCl& window, int visitIndex);

// "<what> はまだ使えません。" in the window's box.
void ShowNotYetAvailable(DwWindowCl& window, const char* what);
