// Ends the modal windows (configuration windows, message boxes, file windows)
// stacked above one window, innermost first, as if the user dismissed each:
// a program told to stop must not wait for a person to close them.
#pragma once

class QWidget;

namespace platform {

void CloseModalWindowsAbove(QWidget* keep);

}  // namespace platform
