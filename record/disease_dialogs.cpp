#include "record/disease_dialogs.h"

#include "platform/dialog.h"

#include <memory>

namespace {

DiseaseTableMaker g_tableMaker = nullptr;
DiseaseTextMaker g_textMaker = nullptr;

void Run(TDialog* made) {
  // The program installs both makers as it starts; only a test of the
  // daily record alone runs it without them, and then nothing opens.
  if (!made) return;
  std::unique_ptr<TDialog> dialog(made);
  CurrentDialog = dialog.get();
  (void)dialog->Execute();  // the buffer tells what the dialog did
}

}  // namespace

DiseaseTableMaker SetDiseaseTableMaker(DiseaseTableMaker maker) {
  DiseaseTableMaker previous = g_tableMaker;
  g_tableMaker = maker;
  return previous;
}

DiseaseTextMaker SetDiseaseTextMaker(DiseaseTextMaker maker) {
  DiseaseTextMaker previous = g_textMaker;
  g_textMaker = maker;
  return previous;
}

void RunDiseaseTable(TWindow* parent, DiseaseRecords& diseases, const DateYmd& visitDate, const char* patientName) {
  Run(g_tableMaker ? g_tableMaker(parent, diseases, visitDate, patientName) : nullptr);
}

void RunDiseaseText(TWindow* parent, const char* caption, DiseaseRecords& diseases, const DateYmd& defaultDate) {
  Run(g_textMaker ? g_textMaker(parent, caption, diseases, defaultDate) : nullptr);
}
