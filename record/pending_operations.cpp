/*
 * Joins what, which must not be null, to a fixed ending and shows it modally.
 */
#include "record/pending_operations.h"

#include "platform/modal.h"
#include "record/dw_window.h"
#include "record/record_lines.h"

#include <string>

void ShowNotYetAvailable(DwWindowCl& window, const char* what) {
  std::string text = std::string(what) + " はまだ使えません。";
  MessageBox(&window, text.c_str(), ApplicationBoxCaption(), MB_OK);
}
