#pragma once
// A screen host for tests: no windows at all. Message boxes, inputs, file and
// folder choices and calendar picks are answered from queues (an empty queue
// gives the default button or "cancelled"), everything shown is recorded, and
// while a screen "waits" the host runs the script queued for it, then closes
// the screen with its close box if the script left it open.
//
//   testing::ScriptedHost host;              // installs itself, routes MsgBox
//   host.OnScreen("WDIALOGO", [](Screen& s) { s.UserClick("Btn_enter"); });
//   std::string answer;
//   ScreenInstance<YesNoDialog>().VNObjDsp("Seguro?", answer);   // answer == "T"
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screens/screen.h"
#include "runtime/screens/screen_host.h"

namespace kodavi::testing {

class ScriptedHost : public ScreenHost {
public:
    using Script = std::function<void(Screen&)>;

    struct ShownMessage {
        std::string text;
        MsgButtons buttons;
        MsgIcon icon;
        std::string title;
    };

    // Installs this host (and its message handler) until destruction, then
    // puts back the host and message handler it found.
    ScriptedHost();
    ~ScriptedHost() override;

    // Queues a script for the next opening of the named screen (scripts for
    // one name run in the order queued).
    void OnScreen(const std::string& screenName, Script script);
    // Answers the next yes/no dialog (YesNoDialog): "T" accept button, "F"
    // cancel button, "" Escape.
    void AnswerDialog(const std::string& answer);
    // Answers the next input dialog (InputDialog): the text typed and confirmed,
    // or nullopt to cancel it.
    void AnswerInput(std::optional<std::string> text);

    // Queues (front first).
    std::deque<MsgAnswer> answers;                         // message boxes
    std::deque<std::optional<std::string>> textAnswers;    // AskText
    std::deque<std::optional<std::string>> fileAnswers;    // ChooseFile
    std::deque<std::optional<std::string>> folderAnswers;  // ChooseFolder
    std::deque<std::optional<Date>> calendarAnswers;       // ShowCalendar
    std::deque<std::optional<uint32_t>> colorAnswers;      // ChooseColor
    std::deque<std::optional<FontChoice>> fontAnswers;     // ChooseFont
    std::deque<std::optional<PrinterChoice>> printerAnswers;  // ChoosePrinter

    // A grid cell with its editor still open: the grid control and the cell
    // with what is typed in it (taken, and the editor closed, by the first
    // TakeCellEdit for that grid).
    std::optional<std::pair<std::string, CellEdit>> cellBeingEdited;

    // Records.
    std::vector<ShownMessage> messages;
    std::vector<std::string> opened;     // screen names, in the order shown
    std::vector<std::string> log;        // "load X", "show X", "disable X", "enable X", "unload X"
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::pair<std::string, std::string>> folderRequests;  // initial, title
    std::vector<Date> calendarShown;     // the date each calendar opened on
    std::vector<uint32_t> colorShown;    // the colour each colour dialog opened on
    std::vector<std::pair<std::string, std::string>> previews;        // path, title
    std::vector<std::string> selectedAll;  // controls whose whole text was selected, in order
    int beeps = 0;
    std::map<int, std::string> status;   // panels 1 to 3
    // Each yes/no question (YesNoDialog) asked and the button that had the
    // focus when it opened.
    std::vector<std::pair<std::string, std::string>> questionFocus;
    // Every question asked, a message box with more than one button or the
    // yes/no dialog, and the button it opened on ("Sí", "No", "Aceptar",
    // "Cancelar"). Each is checked against the program's questions
    // (support/program_questions.h): one not listed there, or opening on
    // another button, fails the test.
    struct AskedQuestion {
        std::string text;
        std::string opensOn;
    };
    std::vector<AskedQuestion> questions;
    // A test of the dialogs themselves asks questions of its own: they are
    // recorded but not checked.
    bool ownQuestions = false;
    // Screens left open by their script were closed by the host (their names).
    std::vector<std::string> closedByHost;
    // Messages shown while the host closed a screen the script left open.
    std::vector<ShownMessage> closingMessages;

    // Texts of the messages shown, in order.
    std::vector<std::string> MessageTexts() const;
    // Screens currently loaded, the active one last.
    const std::vector<Screen*>& Loaded() const { return stack_; }
    std::vector<Screen*> OpenScreens() const override { return stack_; }

    // ScreenHost
    void LoadScreen(Screen& screen) override;
    void ShowScreen(Screen& screen) override;
    void UnloadScreen(Screen& screen) override;
    void WaitForScreen(Screen& screen) override;
    void SetScreenEnabled(Screen& screen, bool enabled) override;
    Screen* ActiveScreen() override;
    void ActivateScreen(Screen& screen) override;
    void ControlChanged(Screen&, const std::string&) override {}
    void FocusControl(Screen&, const std::string&) override {}
    void SelectAllText(Screen&, const std::string& control) override { selectedAll.push_back(control); }
    std::optional<CellEdit> TakeCellEdit(Screen& screen, const std::string& grid) override;
    MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& title) override;
    std::optional<std::string> AskText(const std::string& prompt, const std::string& title,
                                       bool masked) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<std::string> ChooseFolder(const std::string& initialFolder,
                                            const std::string& title) override;
    std::optional<Date> ShowCalendar(Screen& screen, const std::string& control,
                                     Date shown) override;
    std::optional<uint32_t> ChooseColor(uint32_t initial) override;
    std::optional<FontChoice> ChooseFont() override;
    std::optional<PrinterChoice> ChoosePrinter() override;
    void PreviewReport(const std::string& pdfPath, const std::string& title) override;
    void SetStatusText(int panel, const std::string& text) override;
    std::string StatusText(int panel) const override;
    void Beep() override { ++beeps; }
    void ProcessEvents() override {}

private:
    void Asked(const std::string& text, const std::string& opensOn);

    std::map<std::string, std::deque<Script>> scripts_;
    std::vector<Screen*> stack_;
    ScreenHost* previousHost_ = nullptr;
    MessageHandler previousHandler_;
};

// A scripted host whose message boxes, once answered, let the user act
// before the box's asker goes on: what a key or click typed ahead of a busy
// program does, delivered in the same breath as the answer.
class TypedAheadHost : public ScriptedHost {
public:
    // Runs once, behind the answer to the next message box.
    std::function<void()> behindTheAnswer;
    MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon,
                      const std::string& title) override;
};

// The three ways to confirm a panel, each named for a trace: a click on its
// confirm button, Enter, and the menu's confirm command.
struct ConfirmRoad {
    const char* name;
    std::function<void(Screen&)> confirm;
};
std::vector<ConfirmRoad> ConfirmRoads(const std::string& button);

}  // namespace kodavi::testing
