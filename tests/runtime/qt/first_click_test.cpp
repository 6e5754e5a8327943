// A click into a field after a child window closed makes that field current
// and the typing goes into it. Re-enabled and activated, a window first
// hands the keyboard focus to a control of its own choosing; taken for the
// user's move, that control's rule would then run on the click and send the
// focus elsewhere (here, as the deed panel's type list does, to the number).
// The first click on the button, leaving the type list, stops where its rule
// sends the focus, as Enter would; the second opens the dialog.
//
// Under X11 the clicks and keys are real ones sent by xdotool into a window
// managed by openbox (scripts/first-click-road.sh); off screen the same road
// runs with synthetic events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "runtime/qt/screen_form.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

using testing::Hands;
using testing::Road;

// A small dialog the caller opens: "Aceptar" closes it.
class ChildDialog : public Screen {
public:
    ChildDialog() : Screen("WHIJO", ScreenKind::Dialog) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Hijo", .width = 3000, .height = 1200,
            .controls = {{.name = "Btn_enter", .kind = ControlKind::Button, .caption = "Aceptar",
                          .left = 600, .top = 400, .width = 1800, .height = 400, .tabIndex = 0,
                          .isDefault = true}}};
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }
    void Vn_Enter_exec() override { CloseRequested = true; }
};

// The caller: a type list whose rule sends the focus to the number, the
// number, the observations and a button (out of the tab order, as the
// grids' buttons are) that opens the dialog.
class CallerPanel : public Screen {
public:
    CallerPanel() : Screen("WLLAMADOR", ScreenKind::Panel) {}
    const ViewDef& View() const override {
        static const ViewDef v{.caption = "Llamador", .width = 6000, .height = 3000,
            .controls = {
                {.name = "cmbTipo", .kind = ControlKind::ComboBox, .left = 120, .top = 120,
                 .width = 2000, .height = 315, .tabIndex = 0,
                 .items = {"Escritura", "Otros Trámites"}},
                {.name = "edtNumero", .kind = ControlKind::TextBox, .left = 2300, .top = 120,
                 .width = 1500, .height = 300, .tabIndex = 1, .maxLength = 10},
                {.name = "Btn_mas", .kind = ControlKind::Button, .caption = "+", .left = 4200,
                 .top = 120, .width = 600, .height = 400},
                {.name = "edtObservaciones", .kind = ControlKind::TextBox, .left = 120,
                 .top = 900, .width = 5000, .height = 900, .tabIndex = 2, .maxLength = 120,
                 .multiline = true}}};
        return v;
    }
    int16_t VNObjDsp() { return Envelope(); }

protected:
    void Start() override {
        SetText("edtNumero", "500");
        SetListIndex("cmbTipo", 0);
    }
    bool OnClick(const std::string& control) override {
        if (control != "Btn_mas") return false;
        ScreenInstance<ChildDialog>().VNObjDsp();
        return true;
    }
    void OnLostFocus(const std::string& control) override {
        if (control == "cmbTipo") FocusControl("edtNumero");
    }
};

TEST(FirstClick, AfterAChildWindowClosesTheClickedFieldTakesTheTyping) {
    testing::OffscreenDesktop desktop;
    QtScreenHost& host = desktop.host;
    desktop.area.activateWindow();
    Hands hands;
    if (QGuiApplication::platformName() == "xcb" && !hands.Real())
        GTEST_SKIP() << "xdotool is needed to drive the window";

    CallerPanel caller;
    ChildDialog& child = ScreenInstance<ChildDialog>();
    auto widget = [&](Screen& s, const char* control) -> QWidget* {
        ScreenForm* form = host.FormOf(s);
        return form ? form->Widget(control) : nullptr;
    };
    auto shown = [&](Screen& s) {
        QMdiSubWindow* w = host.WindowOf(s);
        return s.Loaded() && w && w->isVisible() && w->isEnabled() &&
               desktop.area.activeSubWindow() == w;
    };
    std::string focusAfter, numberAfter, observationsAfter;
    bool childAfterFirstClick = true;
    testing::LoopMark loop;
    Road road(
        {
            // The type list's rule sends the focus to the number: the click
            // that left the list stops there, as Enter would.
            {[&] { return shown(caller) && desktop.area.isActiveWindow(); },
             [&] {
                 loop.Mark();
                 hands.Click(widget(caller, "Btn_mas"));
             }},
            {[&] {
                 return QApplication::focusWidget() == widget(caller, "edtNumero") &&
                        testing::Over(hands, loop);
             },
             [&] {
                 childAfterFirstClick = child.Loaded();
                 hands.Click(widget(caller, "Btn_mas"));
             }},
            {[&] { return shown(child); }, [&] { hands.Click(widget(child, "Btn_enter")); }},
            {[&] { return !child.Loaded() && shown(caller) && testing::Over(hands, loop); },
             [&] { hands.Click(widget(caller, "edtObservaciones")); }},
            {[&] { return testing::Over(hands, loop); }, [&] { hands.Type("77"); }},
            {[&] { return testing::Over(hands, loop); },
             [&] {
                 focusAfter = caller.FocusedControl();
                 numberAfter = caller.Text("edtNumero");
                 observationsAfter = caller.Text("edtObservaciones");
                 caller.UserClose();
             }},
        },
        hands.Real() ? 600 : 50, [&] { host.CloseAllScreens(); });
    caller.VNObjDsp();

    EXPECT_TRUE(road.Finished());
    EXPECT_FALSE(childAfterFirstClick);
    EXPECT_EQ(focusAfter, "edtObservaciones");
    EXPECT_EQ(observationsAfter, "77");
    EXPECT_EQ(numberAfter, "500");
}

}  // namespace
}  // namespace kodavi
