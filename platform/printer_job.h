// Platform internals: the Qt printer behind a TPrinter's job, for the print
// dialog of the screen's modal runner. Never included outside platform/.
#pragma once

#include "platform/printer.h"

#include <QPrinter>

struct TPrinter::Job {
  QPrinter printer{QPrinter::HighResolution};
};
