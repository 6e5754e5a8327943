/*
 * Shows messages through a replaceable handler; with no handler, it writes title and text to
 * standard error and answers as if the user chose the first affirmative button.
 */
#include "runtime/msgbox.h"

#include <iostream>

namespace kodavi {

namespace {
MessageHandler& CurrentHandler() {
    static MessageHandler handler;
    return handler;
}
}  // namespace

MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                 const std::string& title) {
    if (auto& h = CurrentHandler()) return h(text, buttons, icon, title);
    std::cerr << title << ": " << text << '\n';
    switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        default: return MsgAnswer::Ok;
    }
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    // Returns the old handler so a caller can restore it; an empty handler restores the stderr
    // fallback.
    auto previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace kodavi
