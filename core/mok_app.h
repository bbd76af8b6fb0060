// The application object of the program.
#pragma once

#include "platform/application.h"

class MokApp : public TApplication {
public:
  explicit MokApp(const char* name) : TApplication(name) {}
  void InitMainWindow() override;
};

// The application's name, also the caption of its message boxes.
extern const char* const kApplicationName;

// Builds the application, runs it and returns the exit code.
int OwlMain(int argc, char* argv[]);
