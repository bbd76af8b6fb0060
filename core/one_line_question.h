// The one-line input through which services below the dialogs ask the user
// for one more value. The program points it at its one-line input dialog at
// start-up; tests at a fake.
#pragma once

class TWindow;

// Answered with IDOK or IDCANCEL; on IDOK the buffer holds the answer (at most
// maxLength - 1 bytes and a NUL; the buffer has maxLength bytes).
struct OneLineQuestion {
  const char* caption;
  const char* prompt;
  int maxLength;
  int helpContext;
  int x = -1, y = -1;  // screen position; -1: placed by the owner
};
using OneLineAsker = int (*)(TWindow* owner, const OneLineQuestion& question, char* buffer);

// Installs the asker and returns the previous one. Without one every question
// is answered with IDCANCEL and reported as a fault through the modal seam
// (platform/modal.h), so an unscripted question fails a test.
OneLineAsker SetOneLineAsker(OneLineAsker asker);
int AskOneLine(TWindow* owner, const OneLineQuestion& question, char* buffer);
