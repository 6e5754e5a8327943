// The main window: its menu bar, toolbar and status bar, and menu commands
// chosen in the real widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "runtime/shell/app_menu.h"
#include "runtime/system/current_login.h"
#include "runtime/shell/default_menu.h"
#include "runtime/database/program_state.h"
#include "runtime/qt/main_form.h"
#include "runtime/qt/qt_menu_bar.h"
#include "runtime/qt/qt_screen_host.h"
#include "runtime/screens/screen_host.h"
#include "runtime/shell/screen_menus.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/screen_dispatch.h"
#include "runtime/menus/menu_bar_model.h"
#include "support/qt/real_desktop.h"

namespace kodavi {
namespace {

// Searches depth-first through submenus. The text must match exactly, including the & mnemonic and
// any shortcut after a tab, and the first match wins.
QAction* FindAction(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
        if (a->menu())
            if (QAction* inner = FindAction(a->menu(), text)) return inner;
    }
    return nullptr;
}

// Looks only at the bar's own entries and gives nullptr when no title matches.
QMenu* TopMenu(QMenuBar* bar, const QString& title) {
    for (QAction* a : bar->actions())
        if (a->text() == title) return a->menu();
    return nullptr;
}

// A bare list screen with a single cancel button, used where a test needs an active screen.
class Probe : public Screen {
public:
    Probe() : Screen("WPROBEQT", ScreenKind::List) {
        view_.caption = "Probe";
        view_.width = 3000;
        view_.height = 1500;
        view_.controls = {{.name = "Btn_cancel", .kind = ControlKind::Button,
                           .caption = "Cerrar", .left = 100, .top = 100, .width = 1200,
                           .height = 375, .tabIndex = 0, .isCancel = true}};
    }
    const ViewDef& View() const override { return view_; }
    int16_t VNObjDsp() { return Envelope(); }
    // Records each menu id the screen is handed, in order, before passing it on to Screen's own
    // handling.
    void VNDspMnu(const std::string& id) override {
        ids.push_back(id);
        Screen::VNDspMnu(id);
    }
    std::vector<std::string> ids;

private:
    ViewDef view_;
};

class MainFormTest : public ::testing::Test {
protected:
    ScopedLogin login_;  // the menus of a working session
    void SetUp() override {
        // The shell hooks are saved and cleared, so only the two set here run; TearDown restores
        // them.
        savedHooks_ = Shell();
        Shell() = {};
        Shell().screenEvent = ScreenMenuEvent;
        // Menu commands go to app_menu's dispatcher whichever screen received them.
        Shell().dispatchMenu = [](Screen&, const std::string& id) {
            app_menu::DispatchMenu(id);
        };
        // Ending the program only records its exit code in ended, so a test can close the main
        // window without the process stopping.
        previousEnder_ = screen_dispatch::SetProcessEnder([this](int code) { ended.push_back(code); });
        form = std::make_unique<MainForm>();
        form->resize(800, 600);
        // The form is shown and events are processed, so its widgets are laid out before any test
        // measures them.
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // Tears down in the reverse of SetUp: first the form, then the installed menu and toolbar,
        // the current form record, the process ender and finally the hooks.
        form.reset();
        InstalledMenu().clear();
        InstalledToolbar().clear();
        AppMenuBar().CurrentForm.clear();
        screen_dispatch::SetProcessEnder(previousEnder_);
        Shell() = savedHooks_;
    }

    std::unique_ptr<MainForm> form;
    std::vector<int> ended;

private:
    ShellHooks savedHooks_;
    screen_dispatch::ProcessEnder previousEnder_;
};

TEST_F(MainFormTest, OpensWithItsCaptionToolbarAndThreeStatusPanels) {
    EXPECT_EQ(form->windowTitle(), "Kodavi");
    EXPECT_EQ(form->centralWidget(), form->Area());
    // Creating the main form makes it the current screen host and main window.
    EXPECT_EQ(CurrentScreenHost(), &form->Host());
    EXPECT_EQ(CurrentMainWindow(), form.get());

    ASSERT_NE(form->ToolBar(), nullptr);
    EXPECT_EQ(form->ToolBar()->objectName(), "vntbr");
    EXPECT_FALSE(form->ToolbarVisible());  // hidden until asked for
    EXPECT_EQ(form->toolBarArea(form->ToolBar()), Qt::TopToolBarArea);

    EXPECT_TRUE(form->statusBar()->isVisible());
    // Panels are numbered 1 to 3, and text set through SetStatusText reaches each panel's label.
    for (int panel = 1; panel <= 3; ++panel) {
        ASSERT_NE(form->StatusPanel(panel), nullptr);
        SetStatusText(panel, "Panel " + std::to_string(panel));
        EXPECT_EQ(form->StatusPanel(panel)->text(), QString("Panel %1").arg(panel));
    }
}

TEST_F(MainFormTest, TheApplicationMenuShowsItsEntriesWithTheGreyedOnesDisabled) {
    app_menu::BuildMenu(AppMenuBar(), form->MenuTarget(), 0);
    form->SetMenuVisible(true);
    QMenuBar* bar = form->menuBar();
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    // The top-level titles come in this order, with their & mnemonics kept in the text.
    EXPECT_EQ(titles, (QStringList{"&Archivo", "Tablas Maestras", "Dec. Juradas", "Ve&ntana",
                                   "&Ayuda"}));

    QMenu* archivo = TopMenu(bar, "&Archivo");
    ASSERT_NE(archivo, nullptr);
    // The entry's text carries its shortcut after a tab.
    QAction* importar = FindAction(archivo, QString::fromUtf8("Importar Parámetros\tShift+P"));
    ASSERT_NE(importar, nullptr);
    EXPECT_TRUE(importar->isEnabled());

    QMenu* tablas = TopMenu(bar, "Tablas Maestras");
    ASSERT_NE(tablas, nullptr);
    // These entries exist but are disabled.
    for (const char* greyed : {"Agentes", "Eliminar Agente", "Impuestos y Tasas",
                               "Tipos Trámite"}) {
        QAction* a = FindAction(tablas, QString::fromUtf8(greyed));
        ASSERT_NE(a, nullptr) << greyed;
        EXPECT_FALSE(a->isEnabled()) << greyed;
    }
    EXPECT_TRUE(FindAction(tablas, "Caracter Investido")->isEnabled());
    // The administrator's login (this session's) reaches the document types
    // and the system parameters; the rest of the group stays greyed.
    QAction* general = FindAction(tablas, "Parametros Generales");
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isEnabled());
    ASSERT_NE(general->menu(), nullptr);
    for (const auto& [caption, enabled] : std::vector<std::pair<const char*, bool>>{
             {"Tipos Documento", true}, {"Estado Civil", false}, {"Paises", false},
             {"Provincias", false}, {"Localidades", false}, {"Parametros de Sistema", true}}) {
        QAction* a = FindAction(general->menu(), caption);
        ASSERT_NE(a, nullptr) << caption;
        EXPECT_EQ(a->isEnabled(), enabled) << caption;
    }
}

TEST_F(MainFormTest, APopupShowsAtItsPointAndReturnsWhenClosed) {
    app_menu::BuildMenu(AppMenuBar(), form->MenuTarget(), 0);
    form->SetMenuVisible(true);
    QMenu* shown = nullptr;
    QPoint at;
    // Read once the popup is up, however long that takes; a message shown
    // instead fails the test, named, and is answered.
    QTimer look;
    // The timer polls every 20 ms because showPopup below does not return until the popup closes.
    // The first popup seen has its position read and is then closed, which lets showPopup return.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (testing::AnswerWhatNobodyAnswered("the popup's reader")) return;
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown) return;
        look.stop();
        at = shown->pos();
        shown->close();
    });
    look.start(20);
    AppMenuBar().showPopup("Id_tablas_maestras", 1500, 3000);  // (100, 200) in pixels
    look.stop();
    EXPECT_EQ(shown, TopMenu(form->menuBar(), "Tablas Maestras"));
    // That is 15 units to a pixel: 1500 / 15 = 100 and 3000 / 15 = 200, measured from the main
    // window's top-left corner.
    EXPECT_EQ(at, form->mapToGlobal(QPoint(100, 200)));
}

TEST_F(MainFormTest, AChosenEntryReachesTheActiveScreenAsItsCommandId) {
    Probe probe;
    // The single shot runs once the probe's VNObjDsp is showing it and processing events.
    QTimer::singleShot(0, [&] {
        // The probe installed the application menu when it was shown.
        QMenu* tablas = TopMenu(form->menuBar(), "Tablas Maestras");
        ASSERT_NE(tablas, nullptr);
        FindAction(tablas, "Caracter Investido")->trigger();
        FindAction(tablas, "Agentes")->trigger();  // disabled: not delivered
        // A chosen command runs once the menu has finished with the click.
        EXPECT_TRUE(probe.ids.empty());
        QApplication::processEvents();
        probe.UserClick("Btn_cancel");
    });
    // The chosen command opens the invested-characters list.
    static int listOpened = 0;
    // The registered lambda captures nothing, so it counts through a static, which is zeroed here
    // because a static keeps its value between runs.
    listOpened = 0;
    RegisterScreen("WTCCARACTERINV", [](std::vector<Value>&) { ++listOpened; });
    probe.VNObjDsp();
    // Only the enabled entry was delivered, once, and it opened the list once.
    EXPECT_EQ(probe.ids, std::vector<std::string>{"Id_caracter_investido"});
    EXPECT_EQ(listOpened, 1);
}

TEST_F(MainFormTest, TheDefaultMenuTogglesTheStatusBarAndToolbar) {
    // The default menu and toolbar are built onto the form's own menu and tool targets.
    default_menu::BuildMenu(AppMenuBar(), form->MenuTarget(), 0);
    default_menu::BuildToolBar(AppToolBar(), form->ToolTarget());
    QMenu* ver = TopMenu(form->menuBar(), "&Ver");
    ASSERT_NE(ver, nullptr);
    QAction* status = FindAction(ver, "&Barra de Estados");
    QAction* tools = FindAction(ver, "&Barra de Herramientas");
    ASSERT_TRUE(status && tools);
    // The status bar starts shown, so its entry starts checked. Each trigger flips the bar and the
    // check together.
    EXPECT_TRUE(status->isChecked());

    status->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(form->StatusBarVisible());
    EXPECT_FALSE(status->isChecked());
    tools->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(form->ToolbarVisible());
    EXPECT_TRUE(tools->isChecked());

    // The toolbar's buttons carry their keys; help does nothing.
    QAction* help = form->ToolBarBinding().ActionOf("Vn_help");
    ASSERT_NE(help, nullptr);
    help->trigger();
    EXPECT_TRUE(form->ToolbarVisible());
    // Help neither hides the toolbar nor ends the program.
    EXPECT_TRUE(ended.empty());
}

TEST_F(MainFormTest, AToolbarDroppedNearAnEdgeDocksThere) {
    form->SetToolbarVisible(true);
    // Points near an edge pick that edge. With the 800×600 size set in SetUp, (400, 595) docks the
    // toolbar at the bottom and (5, 300) at the left.
    const int w = form->width(), h = form->height();
    form->DockToolbarAt(QPoint(w / 2, h - 5));
    EXPECT_EQ(form->toolBarArea(form->ToolBar()), Qt::BottomToolBarArea);
    form->DockToolbarAt(QPoint(5, h / 2));
    EXPECT_EQ(form->toolBarArea(form->ToolBar()), Qt::LeftToolBarArea);
    form->DockToolbarAt(QPoint(w / 2, h / 2));  // the middle: stays
    EXPECT_EQ(form->toolBarArea(form->ToolBar()), Qt::LeftToolBarArea);
    form->DockToolbarAt(QPoint(w / 2, 5));
    EXPECT_EQ(form->toolBarArea(form->ToolBar()), Qt::TopToolBarArea);
    // The toolbar stays visible through every move.
    EXPECT_TRUE(form->ToolbarVisible());
}

TEST_F(MainFormTest, ClosingTheMainWindowClosesEveryScreenAndEndsTheProgram) {
    Probe probe;
    bool closedWhileOpen = false;
    // Closing the main window while the probe is up closes the probe at once. It also ends the
    // program with code 0, recorded once in ended.
    QTimer::singleShot(0, [&] {
        form->close();
        closedWhileOpen = !probe.Loaded();
    });
    probe.VNObjDsp();
    EXPECT_TRUE(closedWhileOpen);
    EXPECT_EQ(ended, std::vector<int>{0});
}

}  // namespace
}  // namespace kodavi

namespace kodavi {
namespace {

// "Ventana" → "Mosaico" and "Cascada" with fixed-size child windows larger
// than their share of the work area: the windows are moved inside it, keep
// their size, and the main window keeps its own.
TEST_F(MainFormTest, TilingAndCascadingKeepTheMainWindowAndTheFixedWindowsSizes) {
    // The main window is set to 800×600, so the two 700×500 fixed windows are larger than their
    // share of the work area.
    form->resize(800, 600);
    QApplication::processEvents();
    const QSize mainSize = form->size();
    std::vector<QMdiSubWindow*> windows;
    for (int i = 0; i < 3; ++i) {
        auto* w = new QMdiSubWindow;
        w->setWidget(new QWidget);
        form->Area()->addSubWindow(w);
        if (i < 2) w->setFixedSize(700, 500);  // as the screens are
        else w->resize(200, 150);
        w->show();
        windows.push_back(w);
    }
    QApplication::processEvents();
    // The viewport's size is the room in which the windows are arranged.
    const QSize room = form->Area()->viewport()->size();

    for (const char* how : {"tile", "cascade"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "tile") form->TileWindows();
        else form->CascadeWindows();
        QApplication::processEvents();
        EXPECT_EQ(form->size(), mainSize);
        // The area's minimum width must stay within the main window's width.
        EXPECT_FALSE(form->Area()->minimumSizeHint().width() > mainSize.width());
        for (QMdiSubWindow* w : windows) {
            EXPECT_GE(w->x(), 0);
            EXPECT_GE(w->y(), 0);
            // A window wider than the room may overhang the right edge only by its own width; any
            // other window must fit inside.
            EXPECT_LE(w->geometry().right(), std::max(room.width(), w->width()));
        }
        EXPECT_EQ(windows[0]->size(), QSize(700, 500));
        EXPECT_EQ(windows[1]->size(), QSize(700, 500));
    }
    // Tiled, the resizable window takes its tile: two columns, two rows.
    const QSize before = form->Area()->viewport()->size();
    form->TileWindows();
    // Three windows tile as two columns and two rows. The resizable window gets the bottom-left
    // tile, half the width and half the height.
    EXPECT_EQ(windows[2]->size(), QSize(before.width() / 2, before.height() / 2));
    EXPECT_EQ(windows[2]->pos(), QPoint(0, before.height() / 2));
    // The windows are taken out of the area and then deleted by the test, which created them.
    for (QMdiSubWindow* w : windows) form->Area()->removeSubWindow(w);
    qDeleteAll(windows);
}

}  // namespace
}  // namespace kodavi
