#pragma once
// The one way headless code shows a message box. The screen host installs the
// real handler at start-up; tests install a scripted one. Without a handler a
// message is written to standard error; a question is answered No (Cancel
// where there is one), so that nothing is deleted or overwritten unseen.
#include <functional>
#include <string>

namespace kodavi {

// YesNoDefaultNo: Yes and No with No as the default button (a question
// whose Yes throws work away).
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, YesNoDefaultNo };
enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

inline constexpr const char* kAppTitle = "Kodavi";

using MessageHandler =
    std::function<MsgAnswer(const std::string& text, MsgButtons buttons, MsgIcon icon,
                            const std::string& title)>;

MsgAnswer MsgBox(const std::string& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const std::string& title = kAppTitle);

// Installs a handler and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

}  // namespace kodavi
