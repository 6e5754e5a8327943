// The screen envelope through the scripted host: call-and-wait, nesting,
// guards, closing, focus rules and the registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "runtime/system/current_login.h"
#include "runtime/system/msgbox.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/screens/form_helpers.h"
#include "runtime/screens/input_dialog.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/shell/screen_dispatch.h"
#include "support/scripted_host.h"
#include "asking_panel.h"

namespace kodavi {
namespace {

using testing::ScriptedHost;
using testing::TypedAheadHost;
using testing::AskingPanel;

// A child that hands back what it was given plus what the user confirmed.
class ChildScreen : public Screen {
public:
    ChildScreen() : Screen("WCHILD", ScreenKind::Panel) {}
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.caption = "Hijo";
            d.width = 3000;
            d.height = 2000;
            d.controls = {
                {.name = "edtValor", .kind = ControlKind::TextBox, .tabIndex = 0},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 1,
                 .isDefault = true},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 2,
                 .isCancel = true},
                {.name = "Btn_nieto", .kind = ControlKind::Button, .tabIndex = 3},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp(std::string& value, bool closeAtStart = false) {
        return Envelope(
            [&] {
                value_ = value;
                closeAtStart_ = closeAtStart;
            },
            [&] { value = value_; });
    }
    int starts = 0;

protected:
    void vn_Init_all() override { value_.clear(); }
    void Start() override {
        ++starts;
        SetText("edtValor", value_);
        if (closeAtStart_) CloseRequested = true;
    }
    void Vn_Enter_exec() override {
        value_ = Text("edtValor");
        CloseRequested = true;
    }
    bool OnClick(const std::string& control) override {
        if (control != "Btn_nieto") return false;
        std::string inner = "nieto";
        ScreenInstance<GrandChild>().VNObjDsp(inner);
        value_ += "+" + inner;
        return true;
    }

public:
    class GrandChild : public Screen {
    public:
        GrandChild() : Screen("WNIETO", ScreenKind::Dialog) {}
        const ViewDef& View() const override {
            static const ViewDef v = [] {
                ViewDef d;
                d.controls = {{.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 0,
                               .isDefault = true}};
                return d;
            }();
            return v;
        }
        int16_t VNObjDsp(std::string& v) {
            return Envelope([&] { v_ = v; }, [&] { v = v_; });
        }

    protected:
        void Vn_Enter_exec() override {
            v_ += "!";
            CloseRequested = true;
        }

    private:
        std::string v_;
    };

private:
    std::string value_;
    bool closeAtStart_ = false;
};

// A caller whose button opens the child and keeps what comes back.
class CallerScreen : public Screen {
public:
    explicit CallerScreen(std::string name = "WCALLER") : Screen(std::move(name), ScreenKind::List) {}
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {
                {.name = "Btn_abrir", .kind = ControlKind::Button, .tabIndex = 0},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 1,
                 .isCancel = true},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }
    std::string sent = "hola";
    std::string received;
    int opened = 0;
    std::vector<std::string> menus;  // the menu choices it received
    void VNDspMnu(const std::string& id) override { menus.push_back(id); }

protected:
    bool OnClick(const std::string& control) override {
        if (control != "Btn_abrir") return false;
        ++opened;
        std::string v = sent;
        IsBusy = true;
        child.VNObjDsp(v);
        IsBusy = false;
        received = v;
        return true;
    }

public:
    ChildScreen child;
};

TEST(ScreenEnvelope, CallAndWaitDisablesTheCallerAndReturnsTheParameters) {
    ScriptedHost host;
    CallerScreen caller;
    bool checked = false;
    host.OnScreen("WCALLER", [](Screen& s) { s.UserClick("Btn_abrir"); });
    host.OnScreen("WCHILD", [&](Screen& child) {
        // While the child runs: the caller is disabled, busy inside its
        // handler, and nothing it is sent runs.
        EXPECT_FALSE(caller.FormEnabled());
        EXPECT_EQ(host.ActiveScreen(), &child);
        EXPECT_EQ(child.CallerForm, &caller);
        EXPECT_EQ(child.Text("edtValor"), "hola");
        caller.UserClick("Btn_abrir");
        caller.UserKey(keys::Escape);
        caller.UserClose();
        EXPECT_TRUE(caller.Loaded());
        EXPECT_EQ(caller.opened, 1);
        child.UserType("edtValor", "listo");
        child.UserClick("Btn_enter");
        EXPECT_TRUE(child.DoneEvent);
        EXPECT_TRUE(caller.FormEnabled());
        EXPECT_EQ(host.ActiveScreen(), &caller);
        checked = true;
    });
    caller.VNObjDsp();
    EXPECT_TRUE(checked);
    EXPECT_EQ(caller.received, "listo");
    EXPECT_EQ(host.closedByHost, std::vector<std::string>{"WCALLER"});
    // The caller was disabled once and enabled again once.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "disable WCALLER"), 1);
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "enable WCALLER"), 1);
}

TEST(ScreenEnvelope, NestedCallsUnwindInReverseOrder) {
    ScriptedHost host;
    CallerScreen caller;
    host.OnScreen("WCALLER", [](Screen& s) { s.UserClick("Btn_abrir"); });
    host.OnScreen("WCHILD", [](Screen& s) {
        s.UserClick("Btn_nieto");
        s.UserKey(keys::Escape);  // cancelled: hands back its copy as it stands
    });
    host.OnScreen("WNIETO", [&](Screen& s) {
        EXPECT_FALSE(caller.child.FormEnabled());
        EXPECT_FALSE(caller.FormEnabled());
        s.UserKey(keys::Enter);  // dialogs confirm on Enter
    });
    caller.VNObjDsp();
    EXPECT_EQ(caller.received, "hola+nieto!");
    std::vector<std::string> unloads;
    for (const auto& l : host.log)
        if (l.rfind("unload ", 0) == 0) unloads.push_back(l.substr(7));
    EXPECT_EQ(unloads, (std::vector<std::string>{"WNIETO", "WCHILD", "WCALLER"}));
}

TEST(ScreenEnvelope, ASecondCallWhileRunningReturnsAtOnceAndChangesNothing) {
    ScriptedHost host;
    ChildScreen child;
    std::string outer = "uno";
    host.OnScreen("WCHILD", [&](Screen& s) {
        s.UserType("edtValor", "tipeado");
        std::string again = "dos";
        EXPECT_EQ(child.VNObjDsp(again), 0);
        EXPECT_EQ(again, "dos");
        EXPECT_EQ(s.Text("edtValor"), "tipeado");
        EXPECT_EQ(child.starts, 1);
        s.UserClick("Btn_enter");
    });
    child.VNObjDsp(outer);
    EXPECT_EQ(outer, "tipeado");
    EXPECT_EQ(host.opened, std::vector<std::string>{"WCHILD"});
}

TEST(ScreenEnvelope, AStartRoutineThatClosesNeverShowsTheScreen) {
    ScriptedHost host;
    CallerScreen caller;
    std::string value = "x";
    host.OnScreen("WCALLER", [&](Screen&) {
        caller.child.VNObjDsp(value, /*closeAtStart=*/true);
        EXPECT_TRUE(caller.FormEnabled());
        EXPECT_EQ(host.ActiveScreen(), &caller);
    });
    caller.VNObjDsp();
    EXPECT_EQ(host.opened, std::vector<std::string>{"WCALLER"});
    EXPECT_EQ(value, "x");  // the start routine's copy comes back
}

TEST(ScreenEnvelope, EveryWayOfClosingRunsTheSameUnload) {
    struct Case {
        const char* how;
        std::function<void(Screen&)> close;
    };
    const std::vector<Case> cases = {
        {"close box", [](Screen& s) { s.UserClose(); }},
        {"cancel button", [](Screen& s) { s.UserClick("Btn_cancel"); }},
        {"escape", [](Screen& s) { s.UserKey(keys::Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedHost host;
        CallerScreen caller;
        host.OnScreen("WCALLER", [](Screen& s) { s.UserClick("Btn_abrir"); });
        host.OnScreen("WCHILD", [&](Screen& s) {
            s.UserType("edtValor", "no confirmado");
            c.close(s);
            EXPECT_TRUE(s.DoneEvent);
            EXPECT_FALSE(s.IsRunning);
            EXPECT_TRUE(caller.FormEnabled());
            EXPECT_EQ(host.ActiveScreen(), &caller);
        });
        caller.VNObjDsp();
        EXPECT_EQ(caller.received, "hola");  // cancelled: the copy as it stood
        EXPECT_EQ(host.closedByHost, std::vector<std::string>{"WCALLER"});
    }
}

TEST(ScreenEnvelope, ABusyScreenRefusesToCloseUnlessTheMainWindowCloses) {
    ScriptedHost host;
    ChildScreen child;
    std::string v;
    host.OnScreen("WCHILD", [](Screen& s) {
        s.IsBusy = true;
        s.UserClose();
        s.UserClick("Btn_cancel");
        EXPECT_TRUE(s.Loaded());
        EXPECT_FALSE(s.CloseRequested);
        s.CloseForMainWindow();
        EXPECT_TRUE(s.DoneEvent);
    });
    child.VNObjDsp(v);
}

// Nor does it lose its menu while such a screen is up: the click that
// opened it is still running, yet a menu choice made on the panel reaches
// it, as it always has.
TEST(ScreenEnvelope, TheMainMenuPanelIsNotDisabledByTheScreensItOpens) {
    ScriptedHost host;
    CallerScreen panel("VN_MENU");
    host.OnScreen("VN_MENU", [](Screen& s) { s.UserClick("Btn_abrir"); });
    host.OnScreen("WCHILD", [&](Screen& s) {
        EXPECT_TRUE(panel.FormEnabled());
        EXPECT_EQ(s.CallerForm, &panel);
        EXPECT_TRUE(panel.Acting());
        panel.UserMenu("Id_personas");
        EXPECT_EQ(panel.menus, std::vector<std::string>{"Id_personas"});
    });
    panel.VNObjDsp();
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "disable VN_MENU"), 0);
}

TEST(ScreenEnvelope, ObjectCountAndStatusPanels) {
    ScriptedHost host;
    int count = 0;
    std::vector<int> seen;
    Shell().addObjectRef = [&](int d) {
        count += d;
        seen.push_back(count);
    };
    CallerScreen caller;
    host.OnScreen("WCALLER", [](Screen& s) { s.UserClick("Btn_abrir"); });
    host.OnScreen("WCHILD", [&](Screen&) {
        host.SetStatusText(2, "Done");
        host.SetStatusText(3, "x");
    });
    caller.VNObjDsp();
    Shell().addObjectRef = nullptr;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(host.StatusText(2), "");
    EXPECT_EQ(host.StatusText(3), "");
}

TEST(ScreenEnvelope, HeadlessMessageBoxesGoThroughTheHost) {
    ScriptedHost host;
    host.ownQuestions = true;
    host.answers.push_back(MsgAnswer::No);
    EXPECT_EQ(MsgBox("Realmente desea eliminar estos datos?", MsgButtons::YesNo,
                     MsgIcon::Question),
              MsgAnswer::No);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "Kodavi");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Question);
}

// A record-entry screen with a 4-digit number field whose rule refuses 0.
class FieldScreen : public Screen {
public:
    FieldScreen() : Screen("TCAMPOS", ScreenKind::RecordEntry) {}
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {
                {.name = "edtVNA1", .kind = ControlKind::TextBox, .tabIndex = 0,
                 .type = InputType::Short, .digits = 4},
                {.name = "edtVNA2", .kind = ControlKind::TextBox, .tabIndex = 1,
                 .type = InputType::Currency, .digits = 10, .picture = "#,##0"},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 2,
                 .isDefault = true},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp(const std::string& mode) {
        return Envelope([&] { Vn_mode = ScreenMode::FromText(mode); });
    }
    int confirms = 0;

protected:
    void OnLostFocus(const std::string& control) override {
        if (control == "edtVNA1" && Text(control) == "0") {
            MsgBox("El valor no puede ser cero", MsgButtons::Ok, MsgIcon::Information);
            SetFocusTo({"edtVNA1"});
        }
        // A value that is only warned about: the focus comes back, the value
        // stays and a button pressed meanwhile still runs.
        if (control == "edtVNA2" && Text(control).rfind("13", 0) == 0) {
            MsgBox("Revise el importe", MsgButtons::Ok, MsgIcon::Information);
            ReturnFocusAfterWarning("edtVNA2");
        }
    }
    void Vn_Enter_exec() override { ++confirms; }
};

TEST(ScreenFields, TypedNumbersAreClampedWithABeepWhenTheFieldIsLeft) {
    struct Case {
        const char* typed;
        const char* shown;
        int beeps;
    };
    const Case cases[] = {{"12345", "9999", 1}, {"-5000", "-999", 1}, {"123", "123", 0},
                          {"abc", "0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedHost host;
        FieldScreen s;
        host.OnScreen("TCAMPOS", [&](Screen& scr) {
            EXPECT_EQ(scr.FocusedControl(), "edtVNA1");
            scr.UserType("edtVNA1", c.typed);
            scr.UserFocus("edtVNA2");
            EXPECT_EQ(scr.Text("edtVNA1"), c.shown);
        });
        s.VNObjDsp("INS");
        EXPECT_EQ(host.beeps, c.beeps);
    }
    ScriptedHost host;
    FieldScreen s;
    host.OnScreen("TCAMPOS", [&](Screen& scr) {
        scr.UserType("edtVNA1", "5");
        scr.UserFocus("edtVNA2");
        scr.UserType("edtVNA2", "123456789012");  // 11 digits for 10
        scr.UserFocus("edtVNA1");
        EXPECT_EQ(scr.Text("edtVNA2"), "9,999,999,999");
    });
    s.VNObjDsp("INS");
    EXPECT_EQ(host.beeps, 1);
}

TEST(ScreenFields, ARefusedValueKeepsTheFocusAndTheButtonIsNotPressed) {
    ScriptedHost host;
    FieldScreen s;
    host.OnScreen("TCAMPOS", [&](Screen& scr) {
        scr.UserType("edtVNA1", "0");
        scr.UserClick("Btn_enter");
        EXPECT_EQ(scr.FocusedControl(), "edtVNA1");
        EXPECT_EQ(s.confirms, 0);
        scr.UserType("edtVNA1", "7");
        scr.UserClick("Btn_enter");
        EXPECT_EQ(s.confirms, 1);
    });
    s.VNObjDsp("UPD");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"El valor no puede ser cero"});
}

// A mouse click is a press and a release: the press moves the focus to the
// button (the field being left runs its rule) and decides whether the
// release clicks; the release itself leaves nothing.
TEST(ScreenFields, APressDecidesWhetherItsReleaseClicks) {
    ScriptedHost host;
    FieldScreen s;
    host.OnScreen("TCAMPOS", [&](Screen& scr) {
        scr.UserType("edtVNA1", "5");
        scr.UserFocus("edtVNA2");
        scr.UserType("edtVNA2", "13");
        scr.UserPressButton("Btn_enter");  // warned: the release clicks, once
        EXPECT_EQ(scr.FocusedControl(), "edtVNA2");
        scr.UserReleaseButton("Btn_enter");
        scr.UserReleaseButton("Btn_enter");
        EXPECT_EQ(s.confirms, 1);
        scr.UserType("edtVNA2", "7");
        scr.UserFocus("edtVNA1");
        scr.UserType("edtVNA1", "0");
        scr.UserPressButton("Btn_enter");  // refused: the release clicks nothing
        EXPECT_EQ(scr.FocusedControl(), "edtVNA1");
        scr.UserReleaseButton("Btn_enter");
        EXPECT_EQ(s.confirms, 1);
        scr.UserType("edtVNA1", "7");
        scr.UserReleaseButton("Btn_enter");  // no press: nothing
        scr.UserPressNotReached("Btn_enter");
        scr.UserReleaseButton("Btn_enter");
        EXPECT_EQ(s.confirms, 1);
        EXPECT_EQ(scr.FocusedControl(), "edtVNA1");
    });
    s.VNObjDsp("INS");
    EXPECT_EQ(host.MessageTexts(),
              (std::vector<std::string>{"Revise el importe", "El valor no puede ser cero"}));
}

// What the user does between a press and its release voids the press: the
// release confirms nothing that no rule has seen, and the next confirmation
// runs the rule of the field left.
TEST(ScreenFields, TypingOrMovingTheFocusAfterAPressVoidsItsRelease) {
    const std::string warned = "Revise el importe";
    struct Case {
        const char* what;
        std::function<void(Screen&)> meanwhile;
        std::vector<std::string> messages;  // the press's warning, and what the move said
    };
    const Case cases[] = {
        {"focus moved and a value typed",
         [](Screen& scr) {
             scr.UserFocus("edtVNA1");  // the warned field left again: warned again
             scr.UserType("edtVNA1", "0");
         },
         {warned, warned}},
        {"a value typed where the warning left the focus",
         [](Screen& scr) { scr.UserType("edtVNA2", "0"); }, {warned}},
        {"focus moved only", [](Screen& scr) { scr.UserFocus("edtVNA1"); }, {warned, warned}},
        {"another click", [](Screen& scr) { scr.UserClick("edtVNA1"); }, {warned}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        FieldScreen s;
        host.OnScreen("TCAMPOS", [&](Screen& scr) {
            scr.UserType("edtVNA1", "5");
            scr.UserFocus("edtVNA2");
            scr.UserType("edtVNA2", "13");
            scr.UserPressButton("Btn_enter");  // warned: this press would click
            c.meanwhile(scr);
            scr.UserReleaseButton("Btn_enter");
            EXPECT_EQ(s.confirms, 0);
        });
        s.VNObjDsp("INS");
        EXPECT_EQ(host.MessageTexts(), c.messages);
    }
    // The field's rule speaks at the next confirmation.
    ScriptedHost host;
    FieldScreen s;
    host.OnScreen("TCAMPOS", [&](Screen& scr) {
        scr.UserType("edtVNA1", "5");
        scr.UserFocus("edtVNA2");
        scr.UserPressButton("Btn_enter");
        scr.UserFocus("edtVNA1");
        scr.UserType("edtVNA1", "0");
        scr.UserReleaseButton("Btn_enter");
        EXPECT_EQ(s.confirms, 0);
        scr.UserKey(keys::Enter);
        EXPECT_EQ(s.confirms, 0);
        EXPECT_EQ(scr.FocusedControl(), "edtVNA1");
    });
    s.VNObjDsp("INS");
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{"El valor no puede ser cero"});
}

// A screen of a kind with a confirm button of a name (its default button),
// and a field whose rule, by the value left in it, refuses it (the focus
// sent back), warns, only speaks, leads on to the next field (silently or
// speaking), stops the click as a window it opened would, sends the focus
// to another field, or says nothing.
class RulesPanel : public Screen {
public:
    explicit RulesPanel(ScreenKind kind = ScreenKind::Panel, std::string confirm = "Btn_enter")
        : Screen("TREGLAS", kind), confirm_(std::move(confirm)) {
        view_.controls = {
            {.name = "edtVNA0", .kind = ControlKind::TextBox, .tabIndex = 0},
            {.name = "edtVNA1", .kind = ControlKind::TextBox, .tabIndex = 1},
            {.name = "edtVNA2", .kind = ControlKind::TextBox, .tabIndex = 2},
            {.name = confirm_, .kind = ControlKind::Button, .tabIndex = 3, .isDefault = true},
        };
    }
    const ViewDef& View() const override { return view_; }
    int16_t VNObjDsp() { return Envelope(); }
    int confirms = 0;
    int secondLeft = 0;  // how often the rule of the field led on to ran

protected:
    bool OnClick(const std::string& control) override {
        if (control != confirm_ || control == "Btn_enter") return false;
        Vn_Enter_exec();
        return true;
    }
    void OnLostFocus(const std::string& control) override {
        if (control == "edtVNA2") ++secondLeft;
        if (control != "edtVNA1") return;
        const std::string t = Text(control);
        if (t == "0") {
            MsgBox("El valor no puede ser cero", MsgButtons::Ok, MsgIcon::Information);
            SetFocusTo({"edtVNA0"});
        } else if (t == "13") {
            MsgBox("Revise el importe", MsgButtons::Ok, MsgIcon::Information);
            ReturnFocusAfterWarning("edtVNA1");
        } else if (t == "14") {
            MsgBox("El importe ya existe", MsgButtons::Ok, MsgIcon::Information);
        } else if (t == "5") {
            MoveFocusOn("edtVNA2");
        } else if (t == "6") {
            MsgBox("Importe alto", MsgButtons::Ok, MsgIcon::Information);
            MoveFocusOn("edtVNA2");
        } else if (t == "8") {
            // As a rule that opens a window: the user confirms again.
            MsgBox("Elija la cotización", MsgButtons::Ok, MsgIcon::Information);
            StopLeavingClick();
        } else if (t == "9") {
            SetFocusTo({"edtVNA2"});  // sent elsewhere without leading on
        }
    }
    void Vn_Enter_exec() override { ++confirms; }

private:
    std::string confirm_;
    ViewDef view_;
};

// A click on the confirm button, a mouse press and its release, Enter and
// the menu's confirm (also chosen in the menu bar) leave the field first,
// and only a rule that refuses the value, sends the focus to another field,
// asks or opens a window stops them: on a panel, a dialog and a record
// entry, whatever the confirm button's name. None leaves the field a rule
// led the focus on to.
TEST(ScreenFields, ClickPressEnterAndTheMenuRunUnlessTheRuleStopsThem) {
    ScopedLogin login;  // the menu bar takes commands once someone has logged in
    struct Case {
        const char* left;
        bool confirms;
    };
    const Case cases[] = {
        {"0", false},  // refused: the focus sent back
        {"13", true},  // warned: the focus back, the value kept
        {"14", true},  // a message, the focus left where it went
        {"5", true},   // led on silently
        {"6", true},   // led on with a message
        {"7", true},   // no rule
        {"8", false},  // a window: the user confirms again
        {"9", false},  // sent to another field
    };
    struct Kind {
        ScreenKind kind;
        const char* confirm;
    };
    const Kind kinds[] = {{ScreenKind::Panel, "Btn_enter"},
                          {ScreenKind::Panel, "Btn_aceptar"},
                          {ScreenKind::Dialog, "Btn_aceptar"},
                          {ScreenKind::RecordEntry, "Btn_enter"}};
    for (const Kind& k : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.confirm) + " " + std::to_string(static_cast<int>(k.kind)) +
                         " " + c.left);
            const auto confirmed = [&](const std::function<void(Screen&)>& confirm) {
                ScriptedHost host;
                RulesPanel s(k.kind, k.confirm);
                host.OnScreen("TREGLAS", [&](Screen& scr) {
                    scr.UserFocus("edtVNA1");
                    scr.UserType("edtVNA1", c.left);
                    confirm(scr);
                });
                s.VNObjDsp();
                EXPECT_EQ(s.secondLeft, 0);
                return s.confirms;
            };
            const int expected = c.confirms ? 1 : 0;
            EXPECT_EQ(confirmed([&](Screen& scr) { scr.UserClick(k.confirm); }), expected) << "click";
            EXPECT_EQ(confirmed([](Screen& scr) { scr.UserKey(keys::Enter); }), expected) << "Enter";
            EXPECT_EQ(confirmed([](Screen& scr) { scr.VNMoveMnu(7); }), expected) << "menu";
            EXPECT_EQ(confirmed([](Screen&) { screen_dispatch::RouteCommand("Vn_confirm"); }), expected)
                << "menu bar";
            EXPECT_EQ(confirmed([&](Screen& scr) {
                          scr.UserPressButton(k.confirm);
                          scr.UserReleaseButton(k.confirm);
                      }),
                      expected)
                << "press and release";
        }
}

TEST(ScreenFields, RecordEntryScreensNameTheirModeInPanelOne) {
    struct Case {
        const char* mode;
        const char* name;
    };
    for (const Case& c : {Case{"DLT", "Elimina"}, Case{"DSP", "Visualizar"},
                          Case{"INS", "Inserta"}}) {
        ScriptedHost host;
        FieldScreen s;
        host.OnScreen("TCAMPOS", [&](Screen&) { EXPECT_EQ(host.StatusText(1), c.name); });
        s.VNObjDsp(c.mode);
    }
}

TEST(ScreenFields, DisabledAndLockedFieldsTakeNoInput) {
    ScriptedHost host;
    FieldScreen s;
    host.OnScreen("TCAMPOS", [&](Screen& scr) {
        scr.SetLocked("edtVNA1", true);
        scr.UserType("edtVNA1", "5");
        EXPECT_EQ(scr.Text("edtVNA1"), "");
        scr.SetLocked("edtVNA1", false);
        scr.UserType("edtVNA1", "5");
        scr.UserFocus("edtVNA2");
        scr.SetEnabled("edtVNA1", false);
        scr.UserType("edtVNA1", "6");
        scr.UserFocus("edtVNA1");
        EXPECT_EQ(scr.Text("edtVNA1"), "5");
        EXPECT_EQ(scr.FocusedControl(), "edtVNA2");
    });
    s.VNObjDsp("INS");
}

TEST(ScreenFocus, SetFocusToFallsBackToTheLastButton) {
    ScriptedHost host;
    FieldScreen s;
    host.OnScreen("TCAMPOS", [&](Screen& scr) {
        scr.SetEnabled("edtVNA1", false);
        scr.SetVisible("edtVNA2", false);
        scr.SetFocusTo({"edtVNA1", "edtVNA2"});
        EXPECT_EQ(scr.FocusedControl(), "Btn_enter");
    });
    s.VNObjDsp("INS");
}

// Boxes that select their text on focus, a hidden box, a label and a box
// out of the tab order between the stops of the Tab key.
class TabScreen : public Screen {
public:
    explicit TabScreen(bool selectEveryBox = false)
        : Screen("WTAB", ScreenKind::Panel), selectEveryBox_(selectEveryBox) {}
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {
                {.name = "edtB", .kind = ControlKind::TextBox, .tabIndex = 1},
                {.name = "edtA", .kind = ControlKind::TextBox, .tabIndex = 0, .selectOnFocus = true},
                {.name = "lblX", .kind = ControlKind::Label, .tabIndex = 2},
                {.name = "edtOculto", .kind = ControlKind::TextBox, .tabIndex = 3, .visible = false},
                {.name = "edtFuera", .kind = ControlKind::TextBox},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 4, .isDefault = true},
            };
            return d;
        }();
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }

protected:
    bool SelectsTextOnFocus() const override { return selectEveryBox_; }

private:
    bool selectEveryBox_;
};

TEST(ScreenFocus, SendTabWalksTheTabStopsRoundTheWindowAndBoxesSelectTheirTextWhereAsked) {
    ScriptedHost host;
    TabScreen s;
    EXPECT_FALSE(form_helpers::HasActiveControl(s));
    host.OnScreen("WTAB", [&](Screen& scr) {
        EXPECT_TRUE(form_helpers::HasActiveControl(scr));
        EXPECT_EQ(scr.FocusedControl(), "edtA");
        EXPECT_EQ(host.selectedAll, std::vector<std::string>{"edtA"});
        std::vector<std::string> visited;
        for (int i = 0; i < 4; ++i) {
            form_helpers::SendTab(scr);
            visited.push_back(scr.FocusedControl());
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"edtB", "Btn_enter", "edtA", "edtB"}));
        scr.SendTab(/*backward=*/true);
        scr.SendTab(/*backward=*/true);
        EXPECT_EQ(scr.FocusedControl(), "Btn_enter");
        // From a box that Tab does not stop at: the next stop after it.
        scr.UserFocus("edtFuera");
        scr.SendTab();
        EXPECT_EQ(scr.FocusedControl(), "edtA");
        // Only the box that asks for it selected its text, each time it got the focus.
        EXPECT_EQ(host.selectedAll, (std::vector<std::string>{"edtA", "edtA", "edtA", "edtA"}));
        grid_tools::SelectAllText(scr, "edtB");
        EXPECT_EQ(host.selectedAll.back(), "edtB");
    });
    s.VNObjDsp();
    EXPECT_FALSE(form_helpers::HasActiveControl(s));

    // A screen may ask it of every text box.
    ScriptedHost host2;
    TabScreen every(/*selectEveryBox=*/true);
    host2.OnScreen("WTAB", [&](Screen& scr) {
        scr.SendTab();
        scr.SendTab();
        scr.UserFocus("edtFuera");
    });
    every.VNObjDsp();
    EXPECT_EQ(host2.selectedAll, (std::vector<std::string>{"edtA", "edtB", "edtFuera"}));
}

TEST(ScreenRegistry, UnknownScreensOpenThePendingScreen) {
    ScriptedHost host;
    bool shown = false;
    host.OnScreen("WTCAGENTES", [&](Screen& s) {
        shown = true;
        EXPECT_EQ(s.Caption(), "WTCAGENTES");
        EXPECT_EQ(s.Text("lblMensaje"), "Opción no disponible");
        s.UserKey(keys::Enter);
        EXPECT_TRUE(s.DoneEvent);
    });
    OpenScreen("WTCAGENTES");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(host.closedByHost.empty());
}

TEST(ScreenRegistry, RegisteredOpenersGetTheirArgumentsBack) {
    ScriptedHost host;
    RegisterScreen("WPRUEBA", [](std::vector<Value>& args) {
        args.at(1) = args.at(0).toText() + " visto";
    });
    std::vector<Value> args = {Value("hola"), Value("")};
    OpenScreen("wprueba", args);
    EXPECT_EQ(args[1].toText(), "hola visto");
    EXPECT_TRUE(IsScreenRegistered("WPrueba"));
    EXPECT_TRUE(host.opened.empty());
}

// A screen whose parameters cover what the registry carries: by value, by
// const reference and by reference.
class TypedCallScreen : public Screen {
public:
    TypedCallScreen() : Screen("WTIPADA", ScreenKind::Dialog) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Tipada", .width = 3000, .height = 1000, .controls = {}};
        return v;
    }
    int16_t VNObjDsp(const std::string& text, int16_t code, Money& amount, std::string& answer,
                     Date day) {
        return Envelope([&] {
            seen = text + "/" + std::to_string(code) + "/" + day.toDMY();
            amount = amount + Money::fromInt(code);
            answer = text + " visto";
            code = 0;  // a by-value parameter: the caller's argument stays
            CloseRequested = true;
        });
    }
    std::string seen;
};

TEST(ScreenRegistry, TypedCallsConvertTheArgumentsAndHandBackTheReferences) {
    ScriptedHost host;
    RegisterScreenCall("WTIPADA", &TypedCallScreen::VNObjDsp);
    const Date day = Date::serialOf(2026, 3, 9);
    std::vector<Value> args{"hola", 5, Money::fromInt(10), "", day};
    OpenScreen("WTIPADA", args);
    EXPECT_EQ(ScreenInstance<TypedCallScreen>().seen, "hola/5/" + day.toDMY());
    EXPECT_EQ(args, (std::vector<Value>{"hola", 5, Money::fromInt(15), "hola visto", day}));
    // A whole number held as an amount is a whole number.
    args = {"b", Money::fromInt(2), 1, "", day};
    OpenScreen("WTIPADA", args);
    EXPECT_EQ(args[2], Value(Money::fromInt(3)));
}

TEST(ScreenRegistry, AWrongArgumentShapeIsReportedWithTheScreensName) {
    ScriptedHost host;
    RegisterScreenCall("WTIPADA", &TypedCallScreen::VNObjDsp);
    const Date day = Date::serialOf(2026, 3, 9);
    struct Case {
        std::vector<Value> args;
        const char* problem;
    };
    const Case cases[] = {
        {{"hola", 5, Money(), ""}, "espera 5 argumentos y recibió 4"},
        {{}, "espera 5 argumentos y recibió 0"},
        {{"hola", 5, Money(), "", day, 1}, "espera 5 argumentos y recibió 6"},
        {{5, 5, Money(), "", day}, "el argumento 1 debe ser un texto y recibió un número entero"},
        {{"hola", "5", Money(), "", day}, "el argumento 2 debe ser un número entero y recibió un texto"},
        {{"hola", 1.5, Money(), "", day}, "el argumento 2 debe ser un número entero y recibió un número"},
        {{"hola", 40000, Money(), "", day},
         "el argumento 2 está fuera del rango de -32768 a 32767 (40000)"},
        {{"hola", 5, "10", "", day}, "el argumento 3 debe ser un importe y recibió un texto"},
        {{"hola", 5, Money(), Value(), day}, "el argumento 4 debe ser un texto y recibió un valor vacío"},
        {{"hola", 5, Money(), "", "09/03/2026"}, "el argumento 5 debe ser una fecha y recibió un texto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        std::vector<Value> args = c.args;
        try {
            OpenScreen("WTIPADA", args);
            ADD_FAILURE() << "no error";
        } catch (const ScreenCallError& e) {
            EXPECT_EQ(e.Screen(), "WTIPADA");
            EXPECT_EQ(std::string(e.what()), std::string("Llamada a la pantalla WTIPADA: ") + c.problem);
        }
        EXPECT_EQ(args, c.args);  // nothing written back
    }
    EXPECT_TRUE(host.opened.empty());  // the screen never opened
}

TEST(ScreenRegistry, TheRuntimeScreensOpenByNameWithTheirOwnArguments) {
    ScriptedHost host;
    RegisterRuntimeScreens();
    host.OnScreen("WINPUT", [](Screen& s) {
        s.UserType("edtVNVImp", "dato");
        s.UserClick("Btn_enter");
    });
    std::vector<Value> args{"Valor", 0, ""};
    OpenScreen("WINPUT", args);
    EXPECT_EQ(args[2], Value("dato"));
    std::vector<Value> noAnswer{"Valor", 0};
    EXPECT_THROW(OpenScreen("WINPUT", noAnswer), ScreenCallError);
}

// A screen whose button handler lets the test act while it runs, as a
// nested event loop would deliver the user's next actions.
class ReentryScreen : public Screen {
public:
    ReentryScreen() : Screen("WREENTRA", ScreenKind::Dialog) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Reentra", .width = 3000, .height = 1500,
            .controls = {
                {.name = "Btn_uno", .kind = ControlKind::Button, .tabIndex = 0},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 1, .isDefault = true},
            }};
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }
    std::function<void(Screen&)> during;
    int clicks = 0, enters = 0, doubles = 0, presses = 0;

protected:
    bool OnClick(const std::string& control) override {
        if (control != "Btn_uno") return false;
        ++clicks;
        if (auto d = std::exchange(during, nullptr)) d(*this);
        return true;
    }
    void Vn_Enter_exec() override { ++enters; }
    void OnDoubleClick(const std::string&) override { ++doubles; }
    void OnMouseDown(const std::string&, int) override { ++presses; }
};

TEST(ScreenGuards, ActionsArrivingWhileAHandlerRunsAreIgnored) {
    struct Case {
        const char* what;
        std::function<void(Screen&)> act;
    };
    const Case cases[] = {
        {"the same button again", [](Screen& s) { s.UserClick("Btn_uno"); }},
        {"another button", [](Screen& s) { s.UserClick("Btn_enter"); }},
        {"a double click", [](Screen& s) { s.UserDoubleClick("Btn_uno"); }},
        {"a mouse press", [](Screen& s) { s.UserMouseDown("Btn_uno", 1); }},
        {"Enter", [](Screen& s) { s.UserKey(keys::Enter); }},
        {"the confirm menu entry", [](Screen& s) { s.VNMoveMnu(7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        ReentryScreen s;
        host.OnScreen("WREENTRA", [&](Screen& scr) {
            s.during = c.act;
            scr.UserClick("Btn_uno");
            EXPECT_EQ(s.clicks, 1);
            EXPECT_EQ(s.enters + s.doubles + s.presses, 0);
            EXPECT_FALSE(s.InEvent);
            // Once the handler has ended, the next action runs.
            scr.UserClick("Btn_enter");
            EXPECT_EQ(s.enters, 1);
        });
        s.VNObjDsp();
    }
}

TEST(ScreenGuards, AHandlerThatFailsLeavesTheScreenAnswering) {
    ScriptedHost host;
    ReentryScreen s;
    host.OnScreen("WREENTRA", [&](Screen& scr) {
        s.during = [](Screen&) { throw std::runtime_error("falla"); };
        EXPECT_THROW(scr.UserClick("Btn_uno"), std::runtime_error);
        EXPECT_FALSE(s.InEvent);
        scr.UserClick("Btn_uno");
        EXPECT_EQ(s.clicks, 2);
    });
    s.VNObjDsp();
}

TEST(MsgBoxWithoutHost, QuestionsAreAnsweredWithTheChoiceThatChangesNothing) {
    MessageHandler previous = SetMessageHandler(nullptr);
    struct Case {
        MsgButtons buttons;
        MsgAnswer answer;
    };
    const Case cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok},
        {MsgButtons::YesNo, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
        {MsgButtons::OkCancel, MsgAnswer::Cancel},
        {MsgButtons::RetryCancel, MsgAnswer::Cancel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MsgBox("¿Borra todo?", c.buttons, MsgIcon::Question), c.answer);
    SetMessageHandler(std::move(previous));
}

// Whatever the user does once a rule's question has closed and before the
// rule has returned (a key or click typed ahead, reaching the window in the
// same breath as the answer) starts nothing: no confirmation runs on the
// value the rule is about to put right, no typing, focus move, press or
// close goes in, whether it comes to the screen itself or through the menu
// bar. A press made there clicks nothing when it is released once the rule
// has returned, nor does a press held through the question when it is
// released there. Once the rule has returned, the next confirmation stores
// what the screen shows.
TEST(ScreenGuards, WhatArrivesBehindARulesAnswerStartsNothingInsideTheRule) {
    ScopedLogin login;  // the menu bar takes commands once someone has logged in
    // How the question comes, unless a case says otherwise: Enter leaving
    // DOLAR in the currency field.
    const auto enterLeavingDolar = [](Screen& s) {
        s.UserFocus("edtMoneda");
        s.UserType("edtMoneda", "DOLAR");
        s.UserKey(keys::Enter);
    };
    struct Case {
        const char* what;
        std::function<void(Screen&)> act;  // behind the answer
        std::function<void(Screen&)> afterTheRule = nullptr;  // once the rule has returned
        std::function<void(Screen&)> ask = nullptr;  // how the question comes
    };
    const Case cases[] = {
        {"Enter", [](Screen& s) { s.UserKey(keys::Enter); }},
        {"a click on Confirmar", [](Screen& s) { s.UserClick("Btn_enter"); }},
        {"a press and its release",
         [](Screen& s) {
             s.UserPressButton("Btn_enter");
             s.UserReleaseButton("Btn_enter");
         }},
        {"a press, released once the rule has returned",
         [](Screen& s) { s.UserPressButton("Btn_enter"); },
         [](Screen& s) { s.UserReleaseButton("Btn_enter"); }},
        {"the release of a press held through the question",
         [](Screen& s) { s.UserReleaseButton("Btn_enter"); }, nullptr,
         [](Screen& s) {
             // DOLAR typed from the other field; Confirmar pressed (the
             // field left has no rule: its release would click) and, while
             // it is held, the panel's entry that asks the rate.
             s.UserFocus("edtNumero");
             s.UserType("edtMoneda", "DOLAR");
             s.UserPressButton("Btn_enter");
             s.UserMenu("Cotizar");
         }},
        {"the menu's confirm", [](Screen& s) { s.UserMenuCommand(7); }},
        {"the menu bar's Confirma", [](Screen&) { screen_dispatch::RouteCommand("Vn_confirm"); }},
        {"the screen's own menu entry", [](Screen& s) { s.UserMenu("Guardar"); }},
        {"the screen's own entry from the menu bar",
         [](Screen&) { screen_dispatch::RouteCommand("Guardar"); }},
        {"typing", [](Screen& s) { s.UserType("edtNumero", "12"); }},
        {"a move of the focus", [](Screen& s) { s.UserFocus("edtNumero"); }},
        {"a double click and a mouse press",
         [](Screen& s) {
             s.UserDoubleClick("Btn_enter");
             s.UserMouseDown("Btn_enter", 1);
         }},
        {"the close box", [](Screen& s) { s.UserClose(); }},
    };
    for (const bool byDialog : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(byDialog ? "dialog, " : "message box, ") + c.what);
            TypedAheadHost host;
            host.ownQuestions = true;
            AskingPanel panel(byDialog);
            const auto behind = [&] {
                EXPECT_FALSE(panel.ruleReturned);
                c.act(panel);
            };
            if (byDialog)
                host.OnScreen("WDIALOGO", [&](Screen& d) {
                    d.UserClick("Btn_cancel");
                    ASSERT_TRUE(d.DoneEvent);
                    ASSERT_TRUE(panel.FormEnabled()) << "the panel is enabled again";
                    behind();
                });
            else
                host.behindTheAnswer = behind;
            host.OnScreen("TPREGUNTA", [&](Screen& s) {
                (c.ask ? c.ask : enterLeavingDolar)(s);
                if (c.afterTheRule) c.afterTheRule(s);
                EXPECT_TRUE(panel.ruleReturned);
                EXPECT_EQ(panel.stored, std::vector<std::string>{});
                EXPECT_EQ(panel.changes, 1) << "only DOLAR was typed in";
                EXPECT_EQ(panel.ownEntries + panel.closeAsked + panel.doubles + panel.presses, 0);
                EXPECT_EQ(s.Text("edtMoneda"), "PESOS");
                EXPECT_EQ(s.Text("edtNumero"), "");
                EXPECT_EQ(s.FocusedControl(), "Btn_enter");
                EXPECT_FALSE(s.Acting());
                // The rule has returned: the next confirmation runs.
                s.UserKey(keys::Enter);
                EXPECT_EQ(panel.stored, std::vector<std::string>{"PESOS"});
                s.UserClose();
                EXPECT_EQ(panel.closeAsked, 1);
            });
            panel.VNObjDsp();
        }
}

// A window shown without waiting (the about box's way) that its own click
// closes and shows again is a new call: the user's next click there runs,
// whatever the click that reopened it left behind when it ended.
class ReopeningWindow : public Screen {
public:
    ReopeningWindow() : Screen("WREABRE", ScreenKind::Dialog) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Reabre", .width = 3000, .height = 1500,
            .controls = {
                {.name = "Btn_reabrir", .kind = ControlKind::Button, .tabIndex = 0},
                {.name = "Btn_uno", .kind = ControlKind::Button, .tabIndex = 1},
            }};
        return v;
    }
    int16_t Show() { return ShowWithoutWaiting(); }
    int clicks = 0;

protected:
    bool OnClick(const std::string& control) override {
        if (control == "Btn_reabrir") {
            Unload(UnloadMode::Code);
            ShowWithoutWaiting();
        } else if (control == "Btn_uno") {
            ++clicks;
        }
        return true;
    }
};

TEST(ScreenGuards, AWindowItsOwnClickShowsAgainTakesTheNextClick) {
    ScriptedHost host;
    ReopeningWindow w;
    w.Show();
    w.UserClick("Btn_reabrir");
    ASSERT_TRUE(w.Loaded());
    EXPECT_FALSE(w.Acting());
    w.UserClick("Btn_uno");
    EXPECT_EQ(w.clicks, 1);
    w.CloseForMainWindow();
}

}  // namespace
}  // namespace kodavi
