// Frames: a top-level window around a client window. A command is offered to
// the frame's own response table (its class, then its bases) and then to the
// client's; keys of the frame's accelerator table become commands while the
// frame (or a window inside it) has the keyboard and no dialog is running.
#pragma once

#include "platform/window.h"

class TMessageBar;

// The free area of the screen that holds point p (or of the first screen):
// the screen less its panels and task bars, in pixels. A frame never opens
// larger than this.
TRect ScreenFreeArea(TPoint p);
// Makes ScreenFreeArea give area, as a screen of that size would (null: the
// real screens again). For the tests, which run on a screen of no real size.
void SetScreenFreeArea(const TRect* area);

class TFrameWindow : public TWindow {
public:
  TFrameWindow(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false);

  TWindow* GetClientWindow() const { return client_; }

  // Creates the frame and runs it modally through the modal seam: shown
  // over its parent, which takes no input meanwhile; returns once the frame
  // has closed itself. False when it could not be made.
  bool ExecuteModal();
  bool Dispatch(const Message& m, LRESULT* result) override;
  void SetupWindow() override;

  // Fits the window into the screen's free area: no larger than it, moved
  // into it. Creating the frame does this; a frame that changes its own
  // size may ask again.
  void FitToScreen();

  // The accelerator table of this resource id (0: none).
  void SetAcceleratorTable(int resourceId) { Attr.AccelTable = resourceId; }
  // Icon by bitmap resource id.
  void SetIcon(int resourceId);

protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  // Puts the client's widget in its place, between the bars of a decorated
  // frame.
  void PlaceClient(QWidget* clientWidget);

  TWindow* client_;
  int iconId_ = 0;
};

class TDecoratedFrame : public TFrameWindow {
public:
  enum Location { Top, Bottom };

  TDecoratedFrame(TWindow* parent, const char* title, TWindow* client, bool trackMenuSelection = false);

  // Adds a bar (a TControlBar or the TMessageBar) at the top or bottom edge;
  // bars inserted at the top stack downward in the order inserted.
  void Insert(TWindow& decoration, Location where = Top);
  // The status line, when one was inserted.
  TMessageBar* GetMessageBar() const { return messageBar_; }

  void SetupWindow() override;

private:
  // Widens the window to hold the widest tool bar on one row, as far as
  // the screen allows; a bar still too wide wraps its buttons.
  void WidenForBars();
  void PlaceDecoration(TWindow& decoration, Location where);
  struct Pending {
    TWindow* window;
    Location where;
  };
  std::vector<Pending> decorations_;
  TMessageBar* messageBar_ = nullptr;
};

// The status line: a text in its own font, and a hint that stands in for
// the text while the pointer is over a tool-bar button.
// The status line of the frame that holds window (window itself when it is
// one); null when no frame on the way up has one.
TMessageBar* FindMessageBar(TWindow* window);

class TMessageBar : public TWindow {
public:
  TMessageBar(TWindow* parent, const char* fontFace = nullptr, int fontHeight = 12);

  void SetText(const char* sjisText);
  const char* GetText() const { return text_.c_str(); }
  // An empty hint shows the text again.
  void SetHintText(const char* sjisText);
  const char* GetHintText() const { return hint_.c_str(); }

  void Paint(TDC& dc, bool erase, const TRect& rect) override;

protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;

private:
  std::string text_, hint_, face_;
  int height_;
};
