// Smoke tests of the real screen views: the Qt host, the form builder and the
// dialogs in child windows of an MDI area, off screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "runtime/qt/qt_screen_host.h"
#include "runtime/qt/screen_form.h"
#include "runtime/screens/yes_no_dialog.h"
#include "runtime/screens/input_dialog.h"
#include "runtime/screens/pocket_calculator.h"
#include "support/qt/real_desktop.h"
#include "support/qt/view_test_support.h"

namespace kodavi {
namespace {

// Runs `step` from inside the event loop that will be running next.
void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

void Press(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// A panel of the control table it is given.
class TestPanel : public Screen {
public:
    TestPanel(std::string name, ViewDef view)
        : Screen(std::move(name), ScreenKind::Panel), view_(std::move(view)) {}
    const ViewDef& View() const override { return view_; }
    int16_t VNObjDsp() { return Envelope(); }

private:
    ViewDef view_;
};

class ViewsTest : public ::testing::Test {
protected:
    template <class W>
    W* Find(const Screen& s, const char* control) {
        ScreenForm* form = host.FormOf(s);
        return form ? qobject_cast<W*>(form->Widget(control)) : nullptr;
    }

    testing::OffscreenDesktop desktop;  // no test may hang on an open screen
    QMdiArea& area = desktop.area;
    QtScreenHost& host = desktop.host;
};

TEST_F(ViewsTest, YesNoDialogIsBuiltFromItsControlTable) {
    YesNoDialog& dlg = ScreenInstance<YesNoDialog>();
    bool looked = false;
    Later([&] {
        QMdiSubWindow* window = host.WindowOf(dlg);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), QString("Atención!!"));
        EXPECT_EQ(host.FormOf(dlg)->size(), QSize(4875 / 15, 2670 / 15));
        auto* msg = Find<QLabel>(dlg, "Txtmsg");
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(msg->text(), QString("¿Borrar la declaración?"));
        EXPECT_EQ(msg->geometry(), QRect(345 / 15, 810 / 15, 4185 / 15, 825 / 15));
        auto* accept = Find<QPushButton>(dlg, "Btn_enter");
        ASSERT_NE(accept, nullptr);
        // Shift+Enter means nothing here (Enter chooses the focused button).
        QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
        QCoreApplication::sendEvent(accept, &shiftEnter);
        EXPECT_TRUE(dlg.IsRunning);
        looked = true;
        accept->click();
    });
    std::string answer;
    dlg.VNObjDsp("¿Borrar la declaración?", answer);
    EXPECT_TRUE(looked);
    EXPECT_EQ(answer, "T");
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(ViewsTest, TheCalculatorTakesItsButtonsAndTheArithmeticKeys) {
    PocketCalculator& calc = ScreenInstance<PocketCalculator>();
    Later([&] {
        for (const char* b : {"btn7", "btnMul", "btn6"}) Find<QPushButton>(calc, b)->click();
        QWidget* key = Find<QPushButton>(calc, "btn0");
        Press(key, Qt::Key_Plus, "+");
        Press(key, Qt::Key_1, "1");
        Press(key, Qt::Key_Return);
        EXPECT_EQ(Find<QLabel>(calc, PocketCalculator::kDisplay)->text(), QString("43"));
        testing::SaveViewShot(host.WindowOf(calc), "calculator");
        Find<QPushButton>(calc, PocketCalculator::kSelect)->click();
    });
    double value = 0;
    calc.Prompt(value);
    EXPECT_EQ(value, 43);
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

TEST_F(ViewsTest, EscapeAndTheCloseBoxLeaveTheYesNoAnswerEmpty) {
    YesNoDialog& dlg = ScreenInstance<YesNoDialog>();
    Later([&] { Press(Find<QPushButton>(dlg, "Btn_cancel"), Qt::Key_Escape); });
    std::string answer = "T";
    dlg.VNObjDsp("?", answer);
    EXPECT_EQ(answer, "");
    Later([&] { host.WindowOf(dlg)->close(); });
    answer = "T";
    dlg.VNObjDsp("?", answer);
    EXPECT_EQ(answer, "");
}

// Enter in the yes/no dialog chooses the button that has the focus; a
// question whose yes deletes opens on "Cancelar".
TEST_F(ViewsTest, EnterInTheYesNoDialogChoosesTheFocusedButton) {
    YesNoDialog& dlg = ScreenInstance<YesNoDialog>();
    for (const YesNoFocus focus : {YesNoFocus::Accept, YesNoFocus::Cancel}) {
        Later([&] {
            const char* button = focus == YesNoFocus::Accept ? "Btn_enter" : "Btn_cancel";
            EXPECT_EQ(dlg.FocusedControl(), button);
            Press(Find<QPushButton>(dlg, button), Qt::Key_Return);
        });
        std::string answer;
        dlg.Ask("¿Seguro?", answer, focus);
        EXPECT_EQ(answer, focus == YesNoFocus::Accept ? "T" : "F");
    }
}

// A window waiting for the user shows the normal pointer, whatever busy
// pointer the work that opened it had set (the start-up's, until the login
// window, opens the welcome and the holder registration).
TEST_F(ViewsTest, AWindowWaitingForTheUserShowsTheNormalPointer) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    YesNoDialog& dlg = ScreenInstance<YesNoDialog>();
    bool busyWhileShown = true;
    Later([&] {
        busyWhileShown = QApplication::overrideCursor() != nullptr;
        host.WindowOf(dlg)->close();
    });
    std::string answer;
    dlg.VNObjDsp("?", answer);
    EXPECT_FALSE(busyWhileShown);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

TEST_F(ViewsTest, InputDialogTypesAndConfirmsWithEnter) {
    InputDialog& input = ScreenInstance<InputDialog>();
    Later([&] {
        auto* box = Find<QLineEdit>(input, "edtVNVImp");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_EQ(box->maxLength(), 40);
        EXPECT_TRUE(box->text().isEmpty());
        for (QChar c : QString("abc"))
            Press(box, Qt::Key_A + (c.unicode() - 'a'), QString(c));
        EXPECT_EQ(input.Text("edtVNVImp"), "abc");
        Press(box, Qt::Key_Return);
    });
    std::string answer;
    input.VNObjDsp("Clave del administrador", 1, answer);
    EXPECT_EQ(answer, "abc");
}

// Two boxes that select their text when they take the focus, and one that
// does not.
class SelectingScreen : public TestPanel {
public:
    SelectingScreen()
        : TestPanel("WSELTEXTO", {.width = 4000, .height = 2000, .controls = {
                {.name = "edtUno", .kind = ControlKind::TextBox, .caption = "primero", .top = 100,
                 .width = 2000, .height = 300, .tabIndex = 0, .selectOnFocus = true},
                {.name = "edtDos", .kind = ControlKind::TextBox, .caption = "segundo", .top = 500,
                 .width = 2000, .height = 300, .tabIndex = 1, .multiline = true,
                 .selectOnFocus = true},
                {.name = "edtTres", .kind = ControlKind::TextBox, .caption = "tercero", .top = 900,
                 .width = 2000, .height = 300, .tabIndex = 2},
            }}) {}
};

TEST_F(ViewsTest, BoxesThatAskForItSelectTheirWholeTextWhenClickedInto) {
    SelectingScreen s;
    // The selection is made once the focus event is over.
    auto Settle = [] {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    };
    Later([&] {
        auto* uno = Find<QLineEdit>(s, "edtUno");
        auto* dos = host.FormOf(s)->Widget("edtDos");
        auto* tres = Find<QLineEdit>(s, "edtTres");
        ASSERT_TRUE(uno && dos && tres);
        auto* dosText = qobject_cast<QPlainTextEdit*>(dos);
        ASSERT_NE(dosText, nullptr);
        QTest::mouseClick(dosText->viewport(), Qt::LeftButton);
        Settle();
        EXPECT_EQ(s.FocusedControl(), "edtDos");
        EXPECT_EQ(dosText->textCursor().selectedText(), "segundo");
        QTest::mouseClick(tres, Qt::LeftButton);
        Settle();
        EXPECT_EQ(tres->selectedText(), "");
        QTest::mouseClick(uno, Qt::LeftButton);
        Settle();
        EXPECT_EQ(uno->selectedText(), "primero");
        s.UserClose();
    });
    s.VNObjDsp();
}

// A focus the window system hands a control of its own choosing (a window
// activated again after a message, a popup closing) is no user's move: the
// control the screen keeps takes it back and no rule runs. A click, Tab or
// Shift+Tab moves the screen's focus.
TEST_F(ViewsTest, AFocusTheWindowSystemHandsBackIsTakenBackByTheKeptControl) {
    const struct {
        Qt::FocusReason reason;
        const char* focused;  // the screen's focus afterwards
    } cases[] = {
        {Qt::ActiveWindowFocusReason, "edtUno"}, {Qt::PopupFocusReason, "edtUno"},
        {Qt::OtherFocusReason, "edtUno"},        {Qt::MouseFocusReason, "edtTres"},
        {Qt::TabFocusReason, "edtTres"},         {Qt::BacktabFocusReason, "edtTres"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reason));
        SelectingScreen s;
        std::string focused, keys;
        Later([&] {
            area.activateWindow();
            QCoreApplication::processEvents();
            auto* tres = Find<QLineEdit>(s, "edtTres");
            ASSERT_NE(tres, nullptr);
            ASSERT_EQ(s.FocusedControl(), "edtUno");
            tres->setFocus(c.reason);
            QCoreApplication::processEvents();
            focused = s.FocusedControl();
            if (QWidget* w = QApplication::focusWidget()) keys = w->objectName().toStdString();
            s.UserClose();
        });
        s.VNObjDsp();
        EXPECT_EQ(focused, c.focused);
        EXPECT_EQ(keys, c.focused);
    }
}

// A check box on a dark form, in the form's colour with a white caption, as
// the export and status windows have them.
class DarkFormScreen : public TestPanel {
public:
    DarkFormScreen()
        : TestPanel("WCASILLAS", {.width = 4000, .height = 1000, .backColor = 0x000080,
                                  .controls = {
                {.name = "chkUno", .kind = ControlKind::CheckBox, .caption = "Presentadas",
                 .top = 100, .width = 2500, .height = 300, .tabIndex = 0, .foreColor = 0xFFFFFF,
                 .backColor = 0x000080},
            }}) {}
};

TEST_F(ViewsTest, ABoxOnADarkFormCanBeSeenUntickedAndReadsAsTickedWhenTicked) {
    DarkFormScreen s;
    Later([&] {
        auto* box = Find<QCheckBox>(s, "chkUno");
        ASSERT_NE(box, nullptr);
        ASSERT_FALSE(box->isChecked());
        // The box itself is drawn left of the caption: some of it must be light.
        const QImage shot = box->grab().toImage();
        int light = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < std::min(shot.width(), 18); ++x)
                if (qGray(shot.pixel(x, y)) > 160) ++light;
        EXPECT_GT(light, 20);

        // Ticked, it reads as ticked: a dark tick inside the light box, not
        // the caption's white on white.
        s.SetChecked("chkUno", true);
        ASSERT_TRUE(box->isChecked());
        EXPECT_TRUE(box->isEnabled());
        QStyleOptionButton opt;
        opt.initFrom(box);
        const QRect indicator =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box).adjusted(3, 3, -3, -3);
        const QImage ticked = box->grab().toImage();
        int dark = 0;
        for (int y = indicator.top(); y <= indicator.bottom(); ++y)
            for (int x = indicator.left(); x <= indicator.right(); ++x)
                if (qGray(ticked.pixel(x, y)) < 100) ++dark;
        EXPECT_GT(dark, 5);
        s.UserClose();
    });
    s.VNObjDsp();
}

// A box that takes typing and a locked one, on a dark form.
class TwoBoxesScreen : public TestPanel {
public:
    TwoBoxesScreen()
        : TestPanel("WDOSCAJAS", {.width = 4000, .height = 1500, .backColor = 0x000080,
                                  .controls = {
                {.name = "edtLibre", .kind = ControlKind::TextBox, .left = 300, .top = 300,
                 .width = 2000, .height = 300, .tabIndex = 0},
                {.name = "edtFijo", .kind = ControlKind::TextBox, .left = 300, .top = 900,
                 .width = 2000, .height = 300, .tabIndex = 1, .locked = true},
            }}) {}
};

TEST_F(ViewsTest, TheFocusIsRingedAndALockedBoxLooksLocked) {
    TwoBoxesScreen s;
    Later([&] {
        ScreenForm* form = host.FormOf(s);
        ASSERT_NE(form, nullptr);
        QWidget* free = form->Widget("edtLibre");
        QWidget* locked = form->Widget("edtFijo");
        testing::FocusAsUser(free, Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(free->hasFocus());
        const QImage shot = form->grab().toImage();
        // An orange ring just outside the focused box, none around the other.
        const auto orangeAround = [&](QWidget* w) {
            int orange = 0;
            const QRect ring = w->geometry().adjusted(-2, -2, 2, 2);
            for (int x = ring.left(); x <= ring.right(); ++x) {
                const QColor c = shot.pixelColor(x, ring.top());
                if (c.red() > 200 && c.green() > 80 && c.green() < 180 && c.blue() < 80) ++orange;
            }
            return orange;
        };
        EXPECT_GT(orangeAround(free), free->width() / 2);
        EXPECT_EQ(orangeAround(locked), 0);
        // The locked box is drawn grey, the other white.
        const auto inside = [&](QWidget* w) { return shot.pixelColor(w->geometry().center()); };
        EXPECT_EQ(inside(free), QColor(Qt::white));
        EXPECT_LT(qGray(inside(locked).rgb()), 250);
        s.UserClose();
    });
    s.VNObjDsp();
}

TEST_F(ViewsTest, PictureButtonsWithoutTheirPictureShowTheirName) {
    InputDialog& input = ScreenInstance<InputDialog>();
    Later([&] {
        auto* cancel = Find<QPushButton>(input, "Btn_cancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QString("Cancelar"));
        cancel->click();
    });
    std::string answer;
    input.VNObjDsp("Valor", 0, answer);
    EXPECT_EQ(answer, "exit");
}

TEST_F(ViewsTest, MessageBoxesCarryTheProgramTitle) {
    Later([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString("Kodavi"));
        for (auto* b : box->buttons())
            if (b->text() == QString("No")) b->click();
    });
    EXPECT_EQ(MsgBox("¿Continuar?", MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::No);
}

TEST_F(ViewsTest, AShortMessageLeavesRoomForItsWholeTitle) {
    Later([] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QFont bold = box->font();
        bold.setBold(true);
        // The title, and the title bar's icon and three buttons beside it.
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance("Cotizaciones de las Monedas Extranjeras") + 3 * 24 + 24);
        box->buttons().front()->click();
    });
    MsgBox("Fecha inválida", MsgButtons::Ok, MsgIcon::None, "Cotizaciones de las Monedas Extranjeras");
}

// A caller whose button opens the yes/no dialog.
class AskingScreen : public TestPanel {
public:
    AskingScreen()
        : TestPanel("WPREGUNTA", {.caption = "Pregunta", .width = 4000, .height = 2000,
                                  .controls = {
                {.name = "Btn_preguntar", .kind = ControlKind::Button,
                 .caption = "Preguntar", .left = 100, .top = 100, .width = 1500,
                 .height = 400, .tabIndex = 0},
            }}) {}
    std::string answer = "sin";

protected:
    bool OnClick(const std::string& control) override {
        if (control != "Btn_preguntar") return false;
        answer = AskYesNoDialog("¿Seguro?") ? "si" : "no";
        return true;
    }
};

TEST_F(ViewsTest, TheCallerIsDisabledWhileTheScreenItCalledIsOpen) {
    AskingScreen caller;
    YesNoDialog& dlg = ScreenInstance<YesNoDialog>();
    bool checked = false;
    Later([&] {
        Later([&] {
            EXPECT_FALSE(host.WindowOf(caller)->isEnabled());
            EXPECT_EQ(host.ActiveScreen(), &dlg);
            checked = true;
            Find<QPushButton>(dlg, "Btn_cancel")->click();
            Later([&] {
                EXPECT_TRUE(host.WindowOf(caller)->isEnabled());
                EXPECT_EQ(host.ActiveScreen(), &caller);
                host.WindowOf(caller)->close();
            });
        });
        Find<QPushButton>(caller, "Btn_preguntar")->click();
    });
    caller.VNObjDsp();
    EXPECT_TRUE(checked);
    EXPECT_EQ(caller.answer, "no");
    EXPECT_FALSE(caller.Loaded());
}

TEST_F(ViewsTest, TheCalendarReturnsTheDayClickedOrNothingOnEscape) {
    AskingScreen s;
    Later([&] {
        auto* cal = QApplication::activePopupWidget()
                        ? QApplication::activePopupWidget()->findChild<QCalendarWidget*>()
                        : nullptr;
        ASSERT_NE(cal, nullptr);
        EXPECT_EQ(cal->selectedDate(), QDate(2024, 3, 15));
        emit cal->clicked(QDate(2024, 3, 20));
    });
    auto picked = host.ShowCalendar(s, "Btn_preguntar", *Date::fromYMD(2024, 3, 15));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, *Date::fromYMD(2024, 3, 20));

    Later([&] {
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        Press(popup, Qt::Key_Escape);
    });
    EXPECT_FALSE(host.ShowCalendar(s, "Btn_preguntar", *Date::fromYMD(2024, 3, 15)).has_value());
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

// A screen is centred when shown, and centred again when the main window is
// maximised or resized, as long as nobody moved it; a window larger than the
// work area starts with its title bar in view.
TEST_F(ViewsTest, WindowsStayCentredUntilMovedAndNeverStartAboveTheWorkArea) {
    AskingScreen s;
    bool checked = false;
    Later([&] {
        QMdiSubWindow* w = host.WindowOf(s);
        const auto centred = [&] {
            const QSize inner = area.viewport()->size();
            return QPoint(std::max(0, (inner.width() - w->width()) / 2),
                          std::max(0, (inner.height() - w->height()) / 2));
        };
        EXPECT_EQ(w->pos(), centred());
        area.resize(1200, 900);
        QApplication::processEvents();
        EXPECT_EQ(w->pos(), centred());
        area.resize(150, 100);  // smaller than the window
        QApplication::processEvents();
        EXPECT_EQ(w->pos(), QPoint(0, 0));
        w->move(10, 20);  // the user places it
        area.resize(1024, 768);
        QApplication::processEvents();
        EXPECT_EQ(w->pos(), QPoint(10, 20));
        checked = true;
        w->close();
    });
    s.VNObjDsp();
    EXPECT_TRUE(checked);
}

// Boxes with a length: a rate shown by its picture, a one-line and a
// multi-line text box bound to text fields.
class LengthsScreen : public TestPanel {
public:
    LengthsScreen()
        : TestPanel("WLARGOS", {.width = 5000, .height = 2500, .controls = {
                {.name = "edtCotizacion", .kind = ControlKind::TextBox, .top = 100, .width = 2000,
                 .height = 300, .tabIndex = 0, .maxLength = 6, .type = InputType::Currency,
                 .digits = 6, .decimals = 3, .picture = "#0.000;-0.000"},
                {.name = "edtDetalle", .kind = ControlKind::TextBox, .top = 500, .width = 2000,
                 .height = 300, .tabIndex = 1, .maxLength = 5},
                {.name = "edtObservaciones", .kind = ControlKind::TextBox, .top = 900,
                 .width = 4000, .height = 900, .tabIndex = 2, .maxLength = 10, .multiline = true},
            }}) {}

protected:
    void Start() override { SetText("edtCotizacion", "1050.500"); }
};

TEST_F(ViewsTest, BoxesShowTheirWholeValueAndTakeNoMoreThanTheirLength) {
    LengthsScreen s;
    Later([&] {
        auto* rate = Find<QLineEdit>(s, "edtCotizacion");
        auto* detail = Find<QLineEdit>(s, "edtDetalle");
        auto* obs = qobject_cast<QPlainTextEdit*>(host.FormOf(s)->Widget("edtObservaciones"));
        ASSERT_TRUE(rate && detail && obs);
        EXPECT_EQ(rate->text(), "1050.500");
        testing::FocusAsUser(detail);
        QTest::keyClicks(detail, "ABCDEFGH");
        EXPECT_EQ(detail->text(), "ABCDE");
        EXPECT_EQ(s.Text("edtDetalle"), "ABCDE");
        testing::FocusAsUser(obs);
        QTest::keyClicks(obs, "0123456789XYZ");
        EXPECT_EQ(obs->toPlainText(), "0123456789");
        EXPECT_EQ(s.Text("edtObservaciones"), "0123456789");
        // Typed or pasted where the caret is, what goes beyond is refused
        // there: the end of the text is never cut.
        QTextCursor caret = obs->textCursor();
        caret.setPosition(2);
        obs->setTextCursor(caret);
        QTest::keyClicks(obs, "X");
        EXPECT_EQ(obs->toPlainText(), "0123456789");
        EXPECT_EQ(obs->textCursor().position(), 2);
        obs->setPlainText("01234567");
        caret.setPosition(2);
        obs->setTextCursor(caret);
        obs->insertPlainText("ABCDE");
        EXPECT_EQ(obs->toPlainText(), "01AB234567");
        EXPECT_EQ(s.Text("edtObservaciones"), "01AB234567");
        s.UserClose();
    });
    s.VNObjDsp();
}

// A field whose rule speaks without refusing the value ("14": the focus goes
// on to the button) or refuses it with a message ("0": the focus stays), and
// a confirm button that counts its clicks.
class PressedButtonScreen : public TestPanel {
public:
    PressedButtonScreen()
        : TestPanel("WPULSADO", {.width = 4000, .height = 2000, .controls = {
                {.name = "edtImporte", .kind = ControlKind::TextBox, .top = 100,
                 .width = 2000, .height = 300, .tabIndex = 0},
                {.name = "Btn_enter", .kind = ControlKind::Button, .caption = "Confirmar",
                 .left = 100, .top = 900, .width = 1500, .height = 375, .tabIndex = 1,
                 .isDefault = true},
            }}) {}
    int confirms = 0;
    // Runs as the field is left, before its rule speaks.
    std::function<void()> beforeMessage;

protected:
    void OnLostFocus(const std::string& control) override {
        if (control != "edtImporte") return;
        if (beforeMessage) beforeMessage();
        if (Text(control) == "14") {
            MsgBox("El importe ya existe", MsgButtons::Ok, MsgIcon::Information);
        } else if (Text(control) == "0") {
            MsgBox("El valor no puede ser cero", MsgButtons::Ok, MsgIcon::Information);
            SetFocusTo({control});
        }
    }
    void Vn_Enter_exec() override { ++confirms; }
};

// A mouse press on "Confirmar" moves the focus there, the field's rule shows
// its message, and the message's window takes the release. Only a press of
// the left button is then owed its click; a right or middle press runs
// nothing. Whether the click runs or the rule stopped it, the button is not
// left drawn pressed.
TEST_F(ViewsTest, OnlyALeftPressIsOwedItsClickAfterARulesMessageAndNoButtonStaysDown) {
    desktop.CloseAllAfter(30000);
    const struct {
        const char* typed;
        Qt::MouseButton button;
        int confirms;
    } cases[] = {
        {"14", Qt::LeftButton, 1},
        {"14", Qt::RightButton, 0},
        {"14", Qt::MiddleButton, 0},
        {"0", Qt::LeftButton, 0},  // refused: the click is stopped
    };
    ASSERT_NE(area.windowHandle(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(static_cast<int>(c.button)));
        area.activateWindow();
        PressedButtonScreen s;
        std::vector<std::string> seen;
        // Each message is read and answered; the release of the press is
        // sent first, while the message is up.
        testing::Hands hands;
        testing::MessageBoxAnswerer boxes(seen, hands);
        testing::LoopMark loop;
        bool pressed = false;
        bool down = true;
        testing::Road road(
            {
                {[&] { return testing::ActiveOnDesktop(desktop, s); },
                 [&] {
                     loop.Mark();
                     s.UserFocus("edtImporte");
                     s.UserType("edtImporte", c.typed);
                 }},
                {[&] {
                     QWidget* box = Find<QWidget>(s, "edtImporte");
                     return box && QApplication::focusWidget() == box;
                 },
                 [&] {
                     if (QWidget* confirm = testing::ControlOf(host, s, "Btn_enter"))
                         hands.Press(confirm, c.button);
                     pressed = true;
                 }},
                {[&] { return pressed && testing::Over(hands, loop); },
                 [&] {
                     auto* confirm = testing::ControlOf<QAbstractButton>(host, s, "Btn_enter");
                     down = confirm && confirm->isDown();
                     host.CloseAllScreens();
                 }},
            },
            50, [&] { host.CloseAllScreens(); });
        s.VNObjDsp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(road.Finished());
        EXPECT_FALSE(hands.Held());
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(s.confirms, c.confirms);
        EXPECT_FALSE(down) << "Confirmar stays down";
    }
}

// When the release of a left press on "Confirmar" whose leave brought a
// message comes is the window system's affair: before the message opens
// (a busy machine hands the application both at once), queued before the
// message and taken by its window, while it is up, after it is answered,
// or only after the press is handled (held through the message). Whatever
// the order, the press is over once it is handled: its decided click made
// (once, when the rule let it) and the button up, so the next click (here
// at once, before anything else runs) is a click of its own.
// The left button as the window system hands it to the application: each
// press and release delivered through the window at once, and nothing else
// run after it (QTest's own events would let the event loop run on).
class LeftButton {
public:
    void Press(QWidget* w) {
        window_ = w->window()->windowHandle();
        at_ = w->mapTo(w->window(), w->rect().center());
        held_ = true;
        Deliver(QEvent::MouseButtonPress, Qt::LeftButton);
    }
    void Release() {
        if (std::exchange(held_, false)) Deliver(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    void Click(QWidget* w) {
        Press(w);
        Release();
    }
    bool Held() const { return held_; }

private:
    void Deliver(QEvent::Type type, Qt::MouseButtons state) {
        // Presses far apart in time: never a double click.
        timestamp_ += 100000;
        qt_handleMouseEvent(window_, at_, window_->mapToGlobal(at_), state, Qt::LeftButton, type,
                            Qt::NoModifier, timestamp_);
    }
    QPointer<QWindow> window_;
    QPoint at_;
    bool held_ = false;
    int timestamp_ = 1000000;
};

TEST_F(ViewsTest, APressWhoseLeaveBringsAMessageIsOverOnceHandledWheneverItsReleaseComes) {
    desktop.CloseAllAfter(60000);
    enum class ReleaseComes { BeforeTheMessage, QueuedIntoTheMessage, WhileTheMessageIsUp,
                              AfterTheMessage, AfterThePress };
    const struct {
        ReleaseComes when;
        const char* name;
    } orders[] = {
        {ReleaseComes::BeforeTheMessage, "before the message opens"},
        {ReleaseComes::QueuedIntoTheMessage, "queued before the message, taken by its window"},
        {ReleaseComes::WhileTheMessageIsUp, "while the message is up"},
        {ReleaseComes::AfterTheMessage, "after the message is answered"},
        {ReleaseComes::AfterThePress, "after the press is handled"},
    };
    const struct {
        const char* typed;
        int confirms;  // by the first click
        size_t messages;  // by both clicks
    } values[] = {
        {"14", 1, 1},  // the rule only speaks: the click runs; the next one too
        {"0", 0, 2},   // refused: no click; the next one is refused again
    };
    ASSERT_NE(area.windowHandle(), nullptr);
    for (const auto& v : values) {
        for (const auto& order : orders) {
            SCOPED_TRACE(std::string(v.typed) + ", release " + order.name);
            area.activateWindow();
            PressedButtonScreen s;
            LeftButton hands;
            std::vector<std::string> seen;
            bool firstPress = true;
            s.beforeMessage = [&] {
                if (firstPress && order.when == ReleaseComes::BeforeTheMessage) hands.Release();
            };
            QTimer answerer;
            QObject::connect(&answerer, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible()) return;
                // The queued release is taken by the message's window first.
                if (firstPress && order.when == ReleaseComes::QueuedIntoTheMessage &&
                    hands.Held())
                    return;
                seen.push_back(box->text().toStdString());
                if (!firstPress || order.when == ReleaseComes::WhileTheMessageIsUp)
                    hands.Release();
                box->defaultButton()->click();
                if (firstPress && order.when == ReleaseComes::AfterTheMessage) hands.Release();
            });
            answerer.start(10);
            // Looked up again after each press: the loop ran meanwhile.
            auto button = [&] { return testing::ControlOf<QAbstractButton>(host, s, "Btn_enter"); };
            bool downAfterPress = true, downAfterNext = true, clicked = false;
            int confirmsAfterPress = -1;
            testing::Road road(
                {
                    {[&] { return testing::ActiveOnDesktop(desktop, s); },
                     [&] {
                         s.UserFocus("edtImporte");
                         s.UserType("edtImporte", v.typed);
                     }},
                    {[&] {
                         QWidget* box = Find<QWidget>(s, "edtImporte");
                         return box && QApplication::focusWidget() == box;
                     },
                     [&] {
                         if (order.when == ReleaseComes::QueuedIntoTheMessage)
                             QTimer::singleShot(0, [&] { hands.Release(); });
                         QAbstractButton* confirm = button();
                         if (!confirm) return;
                         hands.Press(confirm);
                         confirm = button();
                         downAfterPress = confirm && confirm->isDown();
                         confirmsAfterPress = s.confirms;
                         hands.Release();  // after the press: held through the message
                         firstPress = false;
                         if (!(confirm = button())) return;
                         hands.Click(confirm);
                         confirm = button();
                         downAfterNext = confirm && confirm->isDown();
                         clicked = true;
                     }},
                    {[&] { return clicked && !QApplication::activeModalWidget(); },
                     [&] { host.CloseAllScreens(); }},
                },
                50, [&] { host.CloseAllScreens(); });
            s.VNObjDsp();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(road.Finished());
            EXPECT_FALSE(hands.Held());
            EXPECT_EQ(confirmsAfterPress, v.confirms);
            EXPECT_FALSE(downAfterPress) << "Confirmar left down after its press";
            EXPECT_FALSE(downAfterNext) << "Confirmar left down after the next click";
            EXPECT_EQ(s.confirms, 2 * v.confirms);
            EXPECT_EQ(seen.size(), v.messages);
        }
    }
}

}  // namespace
}  // namespace kodavi
