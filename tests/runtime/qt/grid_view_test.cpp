// The grid view off-screen: the model reads the work table a page at a time,
// the view shows the first page without measuring rows, header clicks sort,
// Ctrl+End loads everything, and Enter on a prompt without a current row
// returns nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <functional>

#include "runtime/grid_fixtures.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/qt/screen_form.h"
#include "runtime/qt/subfile_view.h"

namespace kodavi {
namespace {

using testing::RubroColumns;
using testing::SampleDatabase;
using testing::StatusHost;

// A list screen over the table RUBRO, read through the index IRUBRO, showing RubCod, RubDesc and
// RubMonto in the grid grdVN. Its rows come from whatever database the fixture stored in SampleDb,
// so it can only be shown between SetUp and TearDown.
class WQTRUBROS : public WorkListScreen {
public:
    WQTRUBROS() : WorkListScreen("WQTRUBROS", "grdVN", RubroColumns()) {}
    const ViewDef& View() const override { return testing::RubroListView(); }
    // Runs the screen through Envelope with no arguments. The host's OnScreen callback registered
    // for "WQTRUBROS" does the test's work while the screen is up.
    int16_t VNObjDsp() { return Envelope(); }

protected:
    Database& Data() override { return *testing::SampleDb(); }
    BaseTable Base() const override { return {"RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"}}; }
    // Opening an entry does nothing, so choosing a row in these tests never opens another screen.
    void OpenEntry(Value&, ScreenMode&) override {}
};

// A prompt over the same RUBRO columns. Its text box edtDesc is paired with grid column 1, and a
// chosen row hands its code back to the caller.
class WQTSELRUBRO : public PromptScreen {
public:
    WQTSELRUBRO()
        : PromptScreen("WQTSELRUBRO", "grdVN", RubroColumns(),
                       {{.control = "edtDesc", .column = 1}}) {}
    // The layout is built once, on the first call, and shared by every instance. It puts the text
    // box on top and the grid below it, then Btn_enter, the default button, and Btn_cancel, the
    // cancel button, side by side at the bottom.
    const ViewDef& View() const override {
        static const ViewDef v = [] {
            ViewDef d;
            d.width = 6000;
            d.height = 5000;
            d.controls = {
                {.name = "edtDesc", .kind = ControlKind::TextBox, .left = 100, .top = 100,
                 .width = 3000, .height = 300, .tabIndex = 0},
                {.name = "grdVN", .kind = ControlKind::Grid, .left = 100, .top = 500,
                 .width = 5800, .height = 3800, .tabIndex = 1},
                {.name = "Btn_enter", .kind = ControlKind::Button, .left = 100, .top = 4400,
                 .width = 1200, .height = 375, .tabIndex = 2, .isDefault = true},
                {.name = "Btn_cancel", .kind = ControlKind::Button, .left = 1400, .top = 4400,
                 .width = 1200, .height = 375, .tabIndex = 3, .isCancel = true},
            };
            return d;
        }();
        return v;
    }
    // Envelope runs the callback that copies code_ into the caller's variable. The caller
    // therefore sees 0 after a cancel and the chosen row's code after a choice: in the prompt
    // test, 55 becomes 0 and then 4.
    int16_t VNObjDsp(int16_t& code) {
        return Envelope({}, [&] { code = code_; });
    }

protected:
    Database& Data() override { return *testing::SampleDb(); }
    BaseTable Base() const override { return {"RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"}}; }
    // Resetting code_ here is what makes a prompt closed without a current row hand back 0 instead
    // of the caller's own value.
    void vn_Init_all() override { code_ = 0; }
    // Column 0 is RubCod. Its integer is narrowed to the int16_t that the caller holds.
    void TakeRow(const std::vector<Value>& row) override { code_ = static_cast<int16_t>(row[0].toInt()); }

private:
    int16_t code_ = 0;
};

// Sends a press and then its release straight to the widget with sendEvent, so both are handled
// before this returns. The events carry only the key and its modifiers, no text.
void SendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
}

class GridViewTest : public ::testing::Test {
protected:
    // Points the shared SampleDb at this test's database before any screen is built, since every
    // screen's Data() dereferences it.
    void SetUp() override {
        testing::SampleDb() = &sample.db();
        InstallGridWidgets();
    }
    // Undoes SetUp in reverse order: it drops the grid widget factory, then clears SampleDb, so
    // nothing reaches the sample database once it is destroyed after this.
    void TearDown() override {
        ScreenForm::SetWidgetFactory({});
        testing::SampleDb() = nullptr;
    }
    // Members are destroyed after TearDown, so the database outlives every screen shown in the
    // test body.
    SampleDatabase sample;
    StatusHost host;
};

// 2000 rows are more than one load, so the model can be checked against a grid that holds only
// part of the table.
TEST_F(GridViewTest, TheModelReadsTheWorkTableAPageAtATimeAndFollowsLoadsAndSorts) {
    sample.AddRubros(2000);
    SubfileGrid grid(RubroColumns());
    ASSERT_TRUE(grid.Create());
    TableRowSource rows(sample.db(), "RUBRO", "IRUBRO", {"RubCod", "RubDesc", "RubMonto"});
    grid.SetSource(&rows);
    grid.Load(SubfileGrid::kFullReload, -1);

    SubfileModel model(grid);
    int inserted = 0, resets = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // The model follows the grid's loaded row count, not the table's 2000 rows.
    EXPECT_EQ(model.rowCount(), grid.RowCount());
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Descripción");
    // Building the model reads nothing. Pages are read only when data() asks for a row.
    EXPECT_EQ(model.PagesRead(), 0);
    // Reading rows 0 to 99 takes one page, and row 100 below takes a second, so a page here is 100
    // rows.
    for (int r = 0; r < 100; ++r) model.data(model.index(r, 1));
    EXPECT_EQ(model.PagesRead(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "1");
    // Row 9 holds code 10, and its RubMonto is shown with two decimals.
    EXPECT_EQ(model.data(model.index(9, 2)).toString(), "100.00");
    EXPECT_EQ(model.data(model.index(100, 0)).toString(), "101");
    EXPECT_EQ(model.PagesRead(), 2);

    // Not all 2000 rows are loaded yet, so the model can fetch more. fetchMore grows the grid and
    // announces the new rows with a single rowsInserted.
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(inserted, 1);
    EXPECT_GT(model.rowCount(), 101);
    EXPECT_EQ(model.rowCount(), grid.RowCount());
    EXPECT_EQ(model.data(model.index(150, 0)).toString(), "151");

    // Each Sort reaches the model as one reset, two in all. The second call on the same column
    // turns the order to descending.
    grid.Sort(0);
    grid.Sort(0);  // descending
    EXPECT_EQ(resets, 2);
    // Codes run from 1 upward through the loaded rows, so a descending sort puts the highest
    // loaded code, equal to the row count, in row 0.
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QString::number(grid.RowCount()));
    grid.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(GridViewTest, AListShowsItsFirstPageWithoutMeasuringRowsSortsAndLoadsAllOnCtrlEnd) {
    sample.AddRubros(2000);
    host.OnScreen("WQTRUBROS", [&](Screen& s) {
        auto& list = static_cast<WQTRUBROS&>(s);
        ScreenForm form(s);
        auto* view = qobject_cast<SubfileGridView*>(form.Widget("grdVN"));
        ASSERT_NE(view, nullptr);
        form.show();
        QApplication::processEvents();
        // A Fixed vertical header gives every row the same height, so the view never asks rows for
        // their size and reads only the page it shows.
        EXPECT_EQ(view->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        EXPECT_EQ(view->Model()->PagesRead(), 1);
        // Only the first page was read, and the grid loaded no more than 101 of the 2000 rows.
        EXPECT_LE(list.Grid().RowCount(), 101);
        EXPECT_EQ(view->Model()->data(view->Model()->index(0, 1)).toString(), "Rubro 0001");

        // Emitting sectionClicked stands in for two header clicks on the code column: the first
        // sorts ascending, the second descending.
        emit view->horizontalHeader()->sectionClicked(0);
        emit view->horizontalHeader()->sectionClicked(0);  // descending
        QApplication::processEvents();
        // Only the loaded rows are sorted, so the top row holds 101, the highest code loaded, not
        // 2000. The current row moves to the top.
        EXPECT_EQ(view->Model()->data(view->Model()->index(0, 0)).toString(), "101");
        EXPECT_EQ(view->currentIndex().row(), 0);

        // The current row chosen in the view is the screen's.
        view->setCurrentIndex(view->Model()->index(5, 0));
        EXPECT_EQ(list.Grid().CurrentRow(), 5);

        view->setFocus();
        // Ctrl+End loads all 2000 rows and moves the current row to the last one, index 1999, in
        // both the view and the screen's grid.
        SendKey(view, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(list.Grid().RowCount(), 2000);
        EXPECT_TRUE(list.Grid().AllLoaded());
        EXPECT_EQ(view->currentIndex().row(), 1999);
        EXPECT_EQ(list.Grid().CurrentRow(), 1999);
    });
    // VNObjDsp keeps the screen up while the callback registered for "WQTRUBROS" runs.
    ScreenInstance<WQTRUBROS>().VNObjDsp();
}

// A list at its top shows its scroll bar's handle at the top: the handle is
// the darker part of the bar.
TEST_F(GridViewTest, TheScrollBarHandleIsTheDarkPartAtTheTopOfAListAtItsTop) {
    // 24 rows are enough to make the vertical scroll bar appear, which the next lines assert.
    sample.AddRubros(24);
    host.OnScreen("WQTSELRUBRO", [&](Screen& s) {
        ScreenForm form(s);
        auto* view = qobject_cast<SubfileGridView*>(form.Widget("grdVN"));
        ASSERT_NE(view, nullptr);
        form.show();
        QApplication::processEvents();
        QScrollBar* bar = view->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(bar->value(), 0);
        // The option is filled from the bar's own range, position and steps, so the style computes
        // the same handle and groove rectangles it paints.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarSlider, bar);
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                          QStyle::SC_ScrollBarGroove, bar);
        // At least 10 pixels of groove must lie below the handle, so that the second sample point
        // falls in the groove and not on the handle's edge.
        ASSERT_LT(handle.bottom() + 10, groove.bottom());
        const QImage shot = bar->grab().toImage();
        const int x = handle.center().x();
        // Both samples are taken in the same pixel column: one at the handle's centre, one midway
        // between the handle and the groove's bottom. The handle must be more than 20 grey levels
        // darker.
        const int inHandle = qGray(shot.pixel(x, handle.center().y()));
        const int inGroove = qGray(shot.pixel(x, (handle.bottom() + groove.bottom()) / 2));
        EXPECT_LT(inHandle + 20, inGroove);
        // Closing the prompt from inside the callback lets VNObjDsp below return.
        s.UserClose();
    });
    int16_t code = 0;
    ScreenInstance<WQTSELRUBRO>().VNObjDsp(code);
}

TEST_F(GridViewTest, EnterOnAPromptGridWithoutACurrentRowReturnsNothing) {
    sample.AddRubros(30);
    host.OnScreen("WQTSELRUBRO", [&](Screen& s) {
        ScreenForm form(s);
        auto* view = qobject_cast<SubfileGridView*>(form.Widget("grdVN"));
        ASSERT_NE(view, nullptr);
        // A freshly opened prompt has no current row until one is set.
        ASSERT_FALSE(view->currentIndex().isValid());
        SendKey(view, Qt::Key_Return);
        EXPECT_FALSE(s.Loaded());  // closed, as a cancel
    });
    // The prompt must overwrite 55: vn_Init_all resets code_ to 0, and closing hands that value
    // back.
    int16_t code = 55;
    ScreenInstance<WQTSELRUBRO>().VNObjDsp(code);
    EXPECT_EQ(code, 0);

    host.OnScreen("WQTSELRUBRO", [&](Screen& s) {
        ScreenForm form(s);
        auto* view = qobject_cast<SubfileGridView*>(form.Widget("grdVN"));
        ASSERT_NE(view, nullptr);
        // Row 3 holds RubCod 4, which TakeRow keeps and VNObjDsp hands back.
        view->setCurrentIndex(view->Model()->index(3, 0));
        SendKey(view, Qt::Key_Return);
        EXPECT_FALSE(s.Loaded());
    });
    ScreenInstance<WQTSELRUBRO>().VNObjDsp(code);
    EXPECT_EQ(code, 4);
    // Both prompts closed themselves through Enter, so the host had none left to close.
    EXPECT_TRUE(host.closedByHost.empty());
}

TEST_F(GridViewTest, ALineGridTakesTypedCellsOnItsNewRowLineAndWritesTheLineOnTab) {
    host.OnScreen("TRUBROLIN", [&](Screen& s) {
        auto& t = static_cast<testing::TRUBROLIN&>(s);
        ScreenForm form(s);
        auto* view = qobject_cast<SubfileGridView*>(form.Widget("grdLineas"));
        ASSERT_NE(view, nullptr);
        // Typing 5 into edtVNA1, then moving through edtVNA2 to the grid, takes the screen to
        // level 2, where lines can be entered.
        s.UserType("edtVNA1", "5");
        s.UserFocus("edtVNA2");
        s.UserType("edtVNA2", "Con lineas");
        s.UserFocus("grdLineas");
        ASSERT_EQ(t.Level(), 2);
        SubfileModel* model = view->Model();
        EXPECT_EQ(model->rowCount(), 1);  // only the new-row line
        EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        // Cells typed on the new-row line are held in the model, and "12.5" reads back formatted
        // as "12.50".
        EXPECT_TRUE(model->setData(model->index(0, 0), "3"));
        EXPECT_TRUE(model->setData(model->index(0, 1), "12.5"));
        EXPECT_EQ(model->data(model->index(0, 1)).toString(), "12.50");
        // Two grid Tabs leave the new-row line. This writes one RUBROLINEA row and opens a fresh
        // new-row line under it.
        t.UserGridTab("grdLineas");
        t.UserGridTab("grdLineas");
        EXPECT_EQ(sample.Count("RUBROLINEA"), 1);
        EXPECT_EQ(model->rowCount(), 2);  // the line and a new new-row line
        EXPECT_EQ(model->data(model->index(0, 0)).toString(), "3");
        // The number of a written line is locked.
        EXPECT_FALSE(model->setData(model->index(0, 0), "9"));
        EXPECT_EQ(model->data(model->index(0, 0)).toString(), "3");
        s.UserClick("Btn_cancel");
    });
    int16_t key = 0;
    ScreenMode mode = Mode::Insert;
    // The screen opens in insert mode. After the cancel, key still holds the 5 typed into edtVNA1.
    ScreenInstance<testing::TRUBROLIN>().VNObjDsp(key, mode);
    EXPECT_EQ(key, 5);
}

// Clicks at the centre of the cell's rectangle. The events go to the viewport, the widget on which
// an item view takes mouse input, and the release reports no buttons held.
void Click(SubfileGridView* view, const QModelIndex& index) {
    const QPointF at = view->visualRect(index).center();
    const QPointF global = view->viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

// The editor the view opened on a cell.
template <class W>
W* OpenEditor(SubfileGridView* view, const QModelIndex& index) {
    // edit() opens the delegate's editor on the current cell. Once events are processed, the first
    // W among the viewport's children is taken as that editor, or nullptr if none opened.
    view->setCurrentIndex(index);
    view->edit(index);
    QApplication::processEvents();
    return view->viewport()->findChild<W*>();
}

// The cell capabilities of the grid view, one case after the other on one
// open screen: check boxes by click and by Space, the line key's lock per
// row, the numeric cell's refusal of letters and its clamp, the lookup
// cell's drop-down.
TEST_F(GridViewTest, CellsOfTheGridView) {
    using testing::WCELDAS;
    // Holds the state shared by the cases below. Box reads column 3's check state through
    // CheckStateRole.
    struct Context {
        WCELDAS& screen;
        SubfileGridView* view;
        SubfileModel* model;
        StatusHost& host;
        QModelIndex At(int r, int c) const { return model->index(r, c); }
        Qt::CheckState Box(int r) const {
            return static_cast<Qt::CheckState>(model->data(At(r, 3), Qt::CheckStateRole).toInt());
        }
    };
    struct Case {
        const char* what;
        std::function<void(Context&)> run;
    };
    // The cases run in this order on one open screen, and each sees what the earlier ones left.
    // Row 0 starts unticked and row 1 ticked; the first click ticks row 0, Space then clears row
    // 1, and later cases edit row 0 again.
    const Case cases[] = {
        {"a check box shows its state and no text",
         [](Context& c) {
             EXPECT_EQ(c.Box(0), Qt::Unchecked);
             EXPECT_EQ(c.Box(1), Qt::Checked);
             EXPECT_EQ(c.model->data(c.At(1, 3)).toString(), "");
             // A check box cell has no editor; it changes only by a click or by Space, as the next
             // two cases show.
             EXPECT_FALSE(c.model->flags(c.At(0, 3)) & Qt::ItemIsEditable);
         }},
        {"a click ticks the box and the screen is told",
         [](Context& c) {
             Click(c.view, c.At(0, 3));
             QApplication::processEvents();
             // The screen records each tick as its row, column and new state. The stored value is
             // 1 for ticked and 0 for cleared.
             EXPECT_EQ(c.screen.ticks, (std::vector<WCELDAS::Tick>{{0, 3, true}}));
             EXPECT_EQ(c.Box(0), Qt::Checked);
             EXPECT_EQ(c.screen.Grid().RowValues(0)[3].toInt(), 1);
         }},
        {"Space clears a ticked box",
         [](Context& c) {
             c.view->setCurrentIndex(c.At(1, 3));
             SendKey(c.view, Qt::Key_Space);
             EXPECT_EQ(c.screen.ticks.back(), (WCELDAS::Tick{1, 3, false}));
             EXPECT_EQ(c.Box(1), Qt::Unchecked);
             EXPECT_EQ(c.screen.Grid().RowValues(1)[3].toInt(), 0);
         }},
        {"a click elsewhere ticks nothing",
         [](Context& c) {
             const size_t before = c.screen.ticks.size();
             // Column 1 is not a check box, so clicking it leaves the tick count as it was.
             Click(c.view, c.At(0, 1));
             EXPECT_EQ(c.screen.ticks.size(), before);
         }},
        {"the key cell is read-only on the rows that exist, open on the new-row line",
         [](Context& c) {
             EXPECT_FALSE(c.model->flags(c.At(0, 0)) & Qt::ItemIsEditable);
             EXPECT_FALSE(c.model->flags(c.At(1, 0)) & Qt::ItemIsEditable);
             // Rows 0 and 1 exist, so their key column is locked. Row 2 is the new-row line, where
             // a key can be typed.
             EXPECT_TRUE(c.model->flags(c.At(2, 0)) & Qt::ItemIsEditable);
             EXPECT_TRUE(c.model->flags(c.At(0, 1)) & Qt::ItemIsEditable);
             EXPECT_FALSE(c.model->setData(c.At(0, 0), "9"));
             EXPECT_EQ(c.model->data(c.At(0, 0)).toString(), "1");
             auto* edit = OpenEditor<QLineEdit>(c.view, c.At(2, 0));
             ASSERT_NE(edit, nullptr);
             edit->setText("7");
             // Return commits the editor's text into the new-row line's values, not into an
             // existing row.
             SendKey(edit, Qt::Key_Return);
             QApplication::processEvents();  // the editor commits once the key is handled
             EXPECT_EQ(c.screen.Grid().NewRowValues().at(0).toInt(), 7);
         }},
        {"a numeric cell refuses letters and clamps with a beep",
         [](Context& c) {
             auto* edit = OpenEditor<QLineEdit>(c.view, c.At(0, 1));
             ASSERT_NE(edit, nullptr);
             edit->clear();
             // Letters are sent with lowercase text. Digit key codes equal their characters, so
             // char(k) gives "1" and "2".
             for (Qt::Key k : {Qt::Key_1, Qt::Key_A, Qt::Key_2, Qt::Key_Z}) {
                 QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier,
                                 QString(QChar(k == Qt::Key_A ? 'a' : k == Qt::Key_Z ? 'z' : char(k))));
                 QApplication::sendEvent(edit, &press);
             }
             EXPECT_EQ(edit->text(), "12");
             edit->setText("123456789");
             const int beeps = c.host.beeps;
             // The beep count is compared around Return because the clamp to 99999.99 happens when
             // the value is committed. The cell then shows the value with a thousands separator.
             SendKey(edit, Qt::Key_Return);
             QApplication::processEvents();
             EXPECT_EQ(c.screen.Grid().RowValues(0)[1].toMoney(), Money::parse("99999.99").value());
             EXPECT_EQ(c.model->data(c.At(0, 1)).toString(), "99,999.99");
             EXPECT_EQ(c.host.beeps, beeps + 1);
         }},
        {"a lookup cell edits through a drop-down of keys and texts",
         [](Context& c) {
             // The lookup column stores a key and shows that key's text.
             EXPECT_EQ(c.model->data(c.At(0, 2)).toString(), "ALFA");
             auto* combo = OpenEditor<QComboBox>(c.view, c.At(0, 2));
             ASSERT_NE(combo, nullptr);
             // The drop-down lists three entries in two columns, key and text; row 1 is key 2,
             // "BETA".
             ASSERT_EQ(combo->count(), 3);
             EXPECT_EQ(combo->currentText(), "ALFA");
             EXPECT_EQ(combo->model()->columnCount(), 2);
             EXPECT_EQ(combo->model()->index(1, 0).data().toString(), "2");
             EXPECT_EQ(combo->model()->index(1, 1).data().toString(), "BETA");
             // Choosing the third entry stores key 3, and the cell then shows "GAMA".
             combo->setCurrentIndex(2);
             SendKey(combo, Qt::Key_Return);
             QApplication::processEvents();
             EXPECT_EQ(c.screen.Grid().RowValues(0)[2].toInt(), 3);
             EXPECT_EQ(c.model->data(c.At(0, 2)).toString(), "GAMA");
         }},
    };
    host.OnScreen("WCELDAS", [&](Screen& s) {
        auto& w = static_cast<WCELDAS&>(s);
        ScreenForm form(s);
        auto* view = qobject_cast<SubfileGridView*>(form.Widget("grdCeldas"));
        ASSERT_NE(view, nullptr);
        form.show();
        // Events are processed once the form is shown, so the view is laid out before Click reads
        // any cell rectangle.
        QApplication::processEvents();
        Context c{w, view, view->Model(), host};
        for (const Case& k : cases) {
            // SCOPED_TRACE names the case in any failure message. Events are flushed after each
            // case so the next one starts settled.
            SCOPED_TRACE(k.what);
            k.run(c);
            QApplication::processEvents();
        }
    });
    ScreenInstance<WCELDAS>().VNObjDsp();
}

}  // namespace
}  // namespace kodavi
