/*
 * Holds one process-wide pointer to the main window, without owning it. Setting it returns the
 * previous pointer so the caller can restore it.
 */
#include "runtime/shell/main_window.h"

namespace kodavi {

namespace {
MainWindow*& Current() {
    static MainWindow* window = nullptr;
    return window;
}
}  // namespace

MainWindow* CurrentMainWindow() { return Current(); }

MainWindow* SetMainWindow(MainWindow* window) {
    MainWindow* previous = Current();
    Current() = window;
    return previous;
}

}  // namespace kodavi
