/*
 * Sends every message box through one handler kept in a function-local static. Without a handler,
 * the text goes to standard error and a question gets the answer that changes nothing.
 */
#include "runtime/system/msgbox.h"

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
    // Nobody saw the question: it is answered with the choice that changes
    // nothing, never with Yes.
    switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel:
        case MsgButtons::RetryCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

MessageHandler SetMessageHandler(MessageHandler handler) {
    // The old handler is moved out before the new one goes in, so the caller can install it again
    // later.
    auto previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace kodavi
