#include "core/mok_client.h"

#include "core/program_state.h"
#include "core/reference_tables.h"


MokClient::MokClient(TWindow* parent, const char* title) : TWindow(parent, title) { MainClient = this; }

MokClient::~MokClient() {
  if (MainClient == this) MainClient = nullptr;
}

void MokClient::CleanupWindow() {
  FreeReferenceTables();
  TWindow::CleanupWindow();
}
