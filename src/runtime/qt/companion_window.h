#pragma once
// The window with which a companion program tells the user what it did: a
// small message window with the program's title, its icon saying whether
// the work succeeded.
#include <memory>

#include "runtime/shell/companion_outcome.h"

class QMessageBox;

namespace kodavi::companion {

// The window for an outcome (not shown).
std::unique_ptr<QMessageBox> MakeOutcomeWindow(const Outcome& outcome);

// Whether this process can show a window to someone: a display to draw on,
// and not Qt's off-screen or minimal platform.
bool CanShowWindows();

// The end of a companion: the outcome is written to the standard output (a
// failure to the error output); when it is to be shown and a window can be
// shown, Qt is started with its Spanish texts and the window waits until the
// user closes it. Returns the exit code. A companion holding the program's
// lock releases it before calling this, so that the program can be started
// again while the window is still open.
int ReportOutcome(const Outcome& outcome, int& argc, char** argv);

}  // namespace kodavi::companion
