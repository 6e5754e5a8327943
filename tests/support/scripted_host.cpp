/*
 * A windowless screen host for tests that stands in for the real one while it lives, keeping the
 * host and message handler it replaced and restoring them on destruction. Loaded screens sit on a
 * stack with the active one last. When a screen waits, the host runs the next script queued under
 * its name, then closes the screen if the script left it open. Dialogs and message boxes take
 * answers from front-first queues, falling back to a default answer or to nullopt. Every question
 * asked is recorded and, unless `ownQuestions` is set, checked against the program's list of
 * questions.
 */
#include "support/scripted_host.h"

#include <algorithm>
#include <utility>

#include "support/program_questions.h"

namespace kodavi::testing {

ScriptedHost::ScriptedHost() {
    // The current handler is taken out before this host goes in, and kept only once the host is
    // installed; the destructor restores both host and handler.
    MessageHandler handler = SetMessageHandler(nullptr);
    previousHost_ = SetScreenHost(this);
    previousHandler_ = std::move(handler);
}

ScriptedHost::~ScriptedHost() {
    SetScreenHost(previousHost_);
    SetMessageHandler(std::move(previousHandler_));
}

void ScriptedHost::OnScreen(const std::string& screenName, Script script) {
    scripts_[screenName].push_back(std::move(script));
}

void ScriptedHost::AnswerDialog(const std::string& answer) {
    // Any answer other than "T" or "F", not only "", is given as Escape.
    OnScreen("WDIALOGO", [answer](Screen& s) {
        if (answer == "T") s.UserClick("Btn_enter");
        else if (answer == "F") s.UserClick("Btn_cancel");
        else s.UserKey(keys::Escape);
    });
}

void ScriptedHost::AnswerInput(std::optional<std::string> text) {
    OnScreen("WINPUT", [text](Screen& s) {
        if (text) {
            s.UserType("edtVNVImp", *text);
            s.UserClick("Btn_enter");
        } else {
            s.UserClick("Btn_cancel");
        }
    });
}

std::vector<std::string> ScriptedHost::MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
}

void ScriptedHost::LoadScreen(Screen& screen) {
    log.push_back("load " + screen.Name());
    // A screen loaded again is dropped from the stack, so it counts as open only once it is shown.
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &screen), stack_.end());
}

void ScriptedHost::ShowScreen(Screen& screen) {
    log.push_back("show " + screen.Name());
    opened.push_back(screen.Name());
    ActivateScreen(screen);
}

void ScriptedHost::UnloadScreen(Screen& screen) {
    log.push_back("unload " + screen.Name());
    bool wasActive = !stack_.empty() && stack_.back() == &screen;
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &screen), stack_.end());
    (void)wasActive;
}

void ScriptedHost::WaitForScreen(Screen& screen) {
    // A screen already done has nothing left to wait for, so neither a question record nor a
    // script is taken.
    if (screen.DoneEvent) return;
    if (screen.Name() == "WDIALOGO") {
        // The question's text and its focused button are recorded before the script runs, so they
        // show how the dialog opened rather than what the script did to it.
        const bool question = screen.HasControl("Txtmsg");  // not a stand-in of that name
        const std::string text = question ? screen.Text("Txtmsg") : "";
        const std::string focused = screen.FocusedControl();
        questionFocus.emplace_back(text, focused);
        if (question)
            Asked(text, focused == "Btn_enter"    ? "Aceptar"
                        : focused == "Btn_cancel" ? "Cancelar"
                                                  : focused);
    }
    auto it = scripts_.find(screen.Name());
    // Each wait uses up at most one script, so the second opening of a screen runs the second
    // script queued for that name.
    if (it != scripts_.end() && !it->second.empty()) {
        Script script = std::move(it->second.front());
        it->second.pop_front();
        script(screen);
    }
    // If the close box leaves the screen open, CloseForMainWindow is tried next. Messages shown
    // while closing are moved out of `messages`: with 3 recorded before and 1 shown while closing,
    // `closingMessages` gains that one and `messages` keeps 3.
    if (!screen.DoneEvent) {
        closedByHost.push_back(screen.Name());
        // What the screen asks as it is closed here (work not saved) is not
        // part of the script's story: kept apart, answered by default.
        const size_t before = messages.size();
        screen.UserClose();
        if (!screen.DoneEvent) screen.CloseForMainWindow();
        closingMessages.insert(closingMessages.end(), messages.begin() + static_cast<long>(before),
                               messages.end());
        messages.resize(before);
    }
}

void ScriptedHost::SetScreenEnabled(Screen& screen, bool enabled) {
    log.push_back((enabled ? "enable " : "disable ") + screen.Name());
}

Screen* ScriptedHost::ActiveScreen() { return stack_.empty() ? nullptr : stack_.back(); }

void ScriptedHost::ActivateScreen(Screen& screen) {
    Screen* previous = ActiveScreen();
    // The previous screen is deactivated before the new one is moved to the top and activated, so
    // Deactivate always runs before the other screen's Activate.
    if (previous == &screen) return;
    if (previous) previous->Deactivate();
    stack_.erase(std::remove(stack_.begin(), stack_.end(), &screen), stack_.end());
    stack_.push_back(&screen);
    screen.Activate();
}

std::optional<ScreenHost::CellEdit> ScriptedHost::TakeCellEdit(Screen&, const std::string& grid) {
    // The edit is handed out only for the grid it belongs to, and is cleared once taken, so a
    // second call returns nullopt.
    if (!cellBeingEdited || cellBeingEdited->first != grid) return std::nullopt;
    CellEdit edit = cellBeingEdited->second;
    cellBeingEdited.reset();
    return edit;
}

void ScriptedHost::Asked(const std::string& text, const std::string& opensOn) {
    questions.push_back({text, opensOn});
    // The question is recorded even when it is not checked.
    if (ownQuestions) return;
    const ProgramQuestion* listed = FindProgramQuestion(text);
    if (!listed)
        ReportQuestionProblem("A question missing from the program's questions "
                              "(tests/support/program_questions.cpp), opening on \"" +
                              opensOn + "\": " + text);
    else if (listed->opensOn != opensOn)
        ReportQuestionProblem("The question \"" + text + "\" opens on \"" + opensOn +
                              "\"; its listed button is \"" + listed->opensOn + "\"");
}

MsgAnswer ScriptedHost::Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                const std::string& title) {
    messages.push_back({text, buttons, icon, title});
    // A box with only Ok is not a question; every other kind is recorded with the button it opens
    // on.
    switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: Asked(text, "Sí"); break;
        case MsgButtons::YesNoDefaultNo: Asked(text, "No"); break;
        case MsgButtons::OkCancel: Asked(text, "Aceptar"); break;
        case MsgButtons::RetryCancel: Asked(text, "Reintentar"); break;
        case MsgButtons::Ok: break;
    }
    if (!answers.empty()) {
        MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no queued answer, the box gets the answer it opens on; OkCancel falls to the default
    // and gets Ok.
    switch (buttons) {
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;  // its default button
        case MsgButtons::RetryCancel: return MsgAnswer::Retry;
        default: return MsgAnswer::Ok;
    }
}

namespace {
template <class T>
std::optional<T> Pop(std::deque<std::optional<T>>& q) {
    // An empty queue gives nullopt, the same as a queued cancel.
    if (q.empty()) return std::nullopt;
    auto v = std::move(q.front());
    q.pop_front();
    return v;
}
}  // namespace

std::optional<std::string> ScriptedHost::AskText(const std::string&, const std::string&, bool) {
    return Pop(textAnswers);
}

std::optional<std::string> ScriptedHost::ChooseFile(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    return Pop(fileAnswers);
}

std::optional<std::string> ScriptedHost::ChooseFolder(const std::string& initialFolder,
                                                      const std::string& title) {
    folderRequests.emplace_back(initialFolder, title);
    return Pop(folderAnswers);
}

std::optional<uint32_t> ScriptedHost::ChooseColor(uint32_t initial) {
    colorShown.push_back(initial);
    return Pop(colorAnswers);
}

std::optional<FontChoice> ScriptedHost::ChooseFont() { return Pop(fontAnswers); }

std::optional<PrinterChoice> ScriptedHost::ChoosePrinter() { return Pop(printerAnswers); }

std::optional<Date> ScriptedHost::ShowCalendar(Screen&, const std::string&, Date shown) {
    calendarShown.push_back(shown);
    return Pop(calendarAnswers);
}

void ScriptedHost::PreviewReport(const std::string& pdfPath, const std::string& title) {
    previews.emplace_back(pdfPath, title);
}

void ScriptedHost::SetStatusText(int panel, const std::string& text) { status[panel] = text; }

std::string ScriptedHost::StatusText(int panel) const {
    auto it = status.find(panel);
    return it == status.end() ? std::string() : it->second;
}

MsgAnswer TypedAheadHost::Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                  const std::string& title) {
    const MsgAnswer answer = ScriptedHost::Message(text, buttons, icon, title);
    // The action is swapped out before it runs, so it runs only once, even if it raises another
    // message box.
    if (auto act = std::exchange(behindTheAnswer, nullptr)) act();
    return answer;
}

// The menu road does not use `button`; it goes through the screen's menu command instead.
std::vector<ConfirmRoad> ConfirmRoads(const std::string& button) {
    return {
        {"click", [button](Screen& s) { s.UserClick(button); }},
        {"Enter", [](Screen& s) { s.UserKey(keys::Enter); }},
        {"menu", [](Screen& s) { s.VNMoveMnu(7); }},
    };
}

}  // namespace kodavi::testing
