#include "record/disease_dialogs.h"

#include "platform/dialog.h"
#include "platform/modal.h"

#include <memory>

namespace {

DiseaseTableMaker g_tableMaker = nullptr;
DiseaseTextMaker g_textMaker = nullptr;

void Run(TWindow* parent, TDialog* made) {
  if (!made) {
    MessageBox(parent, "病名 はまだ使えません。", ApplicationBoxCaption(), MB_OK);
    return;
  }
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
  Run(parent, g_tableMaker ? g_tableMaker(parent, diseases, visitDate, patientName) : nullptr);
}

void RunDiseaseText(TWindow* parent, const char* caption, DiseaseRecords& diseases, const DateYmd& defaultDate) {
  Run(parent, g_textMaker ? g_textMaker(parent, caption, diseases, defaultDate) : nullptr);
}
