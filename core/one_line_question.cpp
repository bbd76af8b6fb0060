#include "core/one_line_question.h"

#include "platform/modal.h"

#include <string>

namespace {

OneLineAsker CurrentAsker = nullptr;

}  // namespace

OneLineAsker SetOneLineAsker(OneLineAsker asker) {
  OneLineAsker previous = CurrentAsker;
  CurrentAsker = asker;
  return previous;
}

int AskOneLine(TWindow* owner, const OneLineQuestion& question, char* buffer) {
  if (!CurrentAsker) {
    // The program installs its asker before anything can ask; a test that
    // reaches a question it did not script fails here, as for a dialog.
    ReportModalFault(std::string("one-line question \"") + (question.caption ? question.caption : "") +
                     "\" with no one to answer it");
    return IDCANCEL;
  }
  int result = CurrentAsker(owner, question, buffer);
  // Whatever the asker did, the answer ends inside the buffer.
  if (question.maxLength > 0) buffer[question.maxLength - 1] = '\0';
  return result;
}
