/*
 * Starts a program without waiting for it and turns a nonzero start error into a message box and a
 * false result; how the program ends is not seen here.
 */
#include "record/clinic_programs.h"

#include "platform/modal.h"
#include "platform/process.h"

#include <cstdio>

bool StartClinicProgram(const std::string& program, const std::vector<std::string>& args, TWindow* owner,
                        const char* caption, const char* failureFormat) {
  int error = process::Start(program, args, "", process::Wait::No);
  if (error == 0) return true;
  char text[128];
  std::snprintf(text, sizeof text, failureFormat, error);
  MessageBox(owner, text, caption, MB_OK);
  return false;
}
