#include "core/one_line_question.h"

#include "platform/modal.h"

namespace {

OneLineAsker CurrentAsker = nullptr;

}  // namespace

OneLineAsker SetOneLineAsker(OneLineAsker asker) {
  OneLineAsker previous = CurrentAsker;
  CurrentAsker = asker;
  return previous;
}

int AskOneLine(TWindow* owner, const OneLineQuestion& question, char* buffer) {
  if (!CurrentAsker) return IDCANCEL;
  int result = CurrentAsker(owner, question, buffer);
  // Whatever the asker did, the answer ends inside the buffer.
  if (question.maxLength > 0) buffer[question.maxLength - 1] = '\0';
  return result;
}
