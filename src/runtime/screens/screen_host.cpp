/*
 * Keeps one process-wide current host and forwards calls to it. SetScreenHost swaps the host and
 * points the message handler at that host's Message, or clears the handler; the shortcuts below do
 * nothing while no host is set.
 */
#include "runtime/screens/screen_host.h"

namespace kodavi {

namespace {
// Returned by reference, so callers read and assign the same static pointer.
ScreenHost*& Current() {
    static ScreenHost* host = nullptr;
    return host;
}
}  // namespace

ScreenHost* SetScreenHost(ScreenHost* host) {
    ScreenHost* previous = Current();
    Current() = host;
    if (host) {
        // The lambda holds a raw copy of the pointer, so the host must outlive its installation.
        SetMessageHandler([host](const std::string& text, MsgButtons buttons, MsgIcon icon,
                                 const std::string& title) {
            return host->Message(text, buttons, icon, title);
        });
    } else {
        SetMessageHandler(nullptr);
    }
    // ScopedScreenHost puts this back on scope exit.
    return previous;
}

ScreenHost* CurrentScreenHost() { return Current(); }

void Beep() {
    if (auto* h = Current()) h->Beep();
}

void ProcessPendingEvents() {
    if (auto* h = Current()) h->ProcessEvents();
}

void SetBusyPointer(bool busy) {
    if (auto* h = Current()) h->SetBusyPointer(busy);
}

void SetStatusText(int panel, const std::string& text) {
    if (auto* h = Current()) h->SetStatusText(panel, text);
}

void PreviewReport(const std::string& pdfPath, const std::string& title) {
    if (auto* h = Current()) h->PreviewReport(pdfPath, title);
}

}  // namespace kodavi
