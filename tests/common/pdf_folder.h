// The print jobs of one test go into a folder of their own, and the folder
// the test program set for every test comes back at the end.
#pragma once

#include "platform/printer.h"

#include <string>

class ScopedPdfFolder {
public:
  explicit ScopedPdfFolder(const std::string& folder) : previous_(TPrinter::PdfFolder()) {
    TPrinter::SetPdfFolder(folder);
  }
  ~ScopedPdfFolder() { TPrinter::SetPdfFolder(previous_); }
  ScopedPdfFolder(const ScopedPdfFolder&) = delete;
  ScopedPdfFolder& operator=(const ScopedPdfFolder&) = delete;

private:
  std::string previous_;
};
