/*
 * Builds the receipts side's clients and frames by passing titles, captions and clients on to
 * their base classes, and marks a chart as closed, first through the closing message and then in
 * the own work folder.
 */
#include "core/receipts_side.h"

#include "core/chart_store.h"
#include "platform/sjis.h"

#include <string>

RpWindowCl::RpWindowCl(const char* title) : TWindow(nullptr, title) {}
RpWindow::RpWindow(TWindow* parent, const char* caption, TWindow* client, int flag)
    : TDecoratedFrame(parent, caption, client, flag != 0) {}

KenkoWindowCl::KenkoWindowCl(const char* title) : TWindow(nullptr, title) {}
KenkoWindow::KenkoWindow(TWindow* parent, const char* caption, TWindow* client)
    : TDecoratedFrame(parent, caption, client) {}

MiscelWindowCl::MiscelWindowCl(const char* title) : TWindow(nullptr, title) {}
MiscelWindow::MiscelWindow(TWindow* parent, const char* caption, TWindow* client)
    : TDecoratedFrame(parent, caption, client) {}

ChprWindowCl::ChprWindowCl(const char* title) : TWindow(nullptr, title) {}
ChprWindow::ChprWindow(TWindow* parent, const char* caption, TWindow* client)
    : TDecoratedFrame(parent, caption, client) {}

SkWindowCl::SkWindowCl(TWindow* owner, const char* title, const char* workFolder)
    : TWindow(nullptr, title), owner_(owner) {
  // The folder is copied into the object, so the caller's text need not outlive it; null becomes
  // an empty text.
  sjis::CopyBounded(workFolder_, sizeof workFolder_, workFolder ? workFolder : "");
}
SkWindow::SkWindow(TWindow* parent, const char* caption, TWindow* client)
    : TDecoratedFrame(parent, caption, client) {}

// The message goes first, and when it is refused the own chart is left untouched. A result of -1
// does not tell which of the two steps failed.
int MarkChartClosed(TWindow* owner, const char* place) {
  std::string message = std::string("xsime") + place + "\r\n\x1A";
  if (SendClosingMark(owner, message) != kStoreOk) return -1;  // not a chart's place
  return AppendClosingMark(owner, std::string(Settings.wpath[0]) + place) ? 0 : -1;
}
