// The serial link to a second machine that sends charts. Opened at start-up
// when the setting RS232C is not 0 and closed when the main frame closes.
#pragma once

class TWindow;

// Opens the port of the setting `port` and starts the receiver. False (the
// message shown) when the port cannot be opened: the program then ends.
bool StartSerialLink(TWindow* owner);
// Stops the receiver and closes the port; nothing to do when not started.
void StopSerialLink();
