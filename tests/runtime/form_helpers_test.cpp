// Focus fallbacks, locking and enterable-column walking of form_helpers.
#include <gtest/gtest.h>

#include "runtime/screens/form_helpers.h"

namespace kodavi {
namespace {

// Test screen named "WFORM" of Panel kind whose View() returns one of two fixed control layouts,
// picked by the constructor flag, so each test works on a known set of controls and tab indexes.
class FormScreen : public Screen {
public:
    explicit FormScreen(bool withBoxes) : Screen("WFORM", ScreenKind::Panel), withBoxes_(withBoxes) {}
    const ViewDef& View() const override { return withBoxes_ ? Boxes() : Buttons(); }

private:
    // Three boxes (text, combo, check) at tab indexes 0 to 2, then two buttons; chkC is the last
    // box, and Btn_late is the only control after it in tab order.
    static const ViewDef& Boxes() {
        // Built once by an immediately invoked lambda into a function-local static, so the
        // returned reference stays valid for as long as any screen uses it.
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {
                {.name = "edtA", .kind = ControlKind::TextBox, .tabIndex = 0},
                {.name = "cboB", .kind = ControlKind::ComboBox, .tabIndex = 1},
                {.name = "chkC", .kind = ControlKind::CheckBox, .tabIndex = 2},
                {.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 3},
                {.name = "Btn_late", .kind = ControlKind::Button, .tabIndex = 4},
            };
            return d;
        }();
        return v;
    }
    // A layout with buttons only: there is no box for a disabled control to fall back to.
    static const ViewDef& Buttons() {
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {{.name = "Btn_enter", .kind = ControlKind::Button, .tabIndex = 0},
                          {.name = "Btn_other", .kind = ControlKind::Button, .tabIndex = 1}};
            return d;
        }();
        return v;
    }
    // Set only by the constructor; picks the layout View() returns.
    bool withBoxes_;
};

// An enabled box takes the focus directly; after that, each focus request aimed at a disabled
// control is checked against chkC, the last box in tab order.
TEST(VnAxfunScreen, FocusControlFallsBackToTheLastBox) {
    FormScreen form(true);
    form.FocusControl("cboB");
    EXPECT_EQ(form.FocusedControl(), "cboB");
    // A disabled control after the last box: the last box takes the focus.
    form.SetEnabled("Btn_late", false);
    form.FocusControl("Btn_late");
    EXPECT_EQ(form.FocusedControl(), "chkC");
    // A disabled control before the last box in tab order: nothing happens.
    form.SetEnabled("edtA", false);
    form.FocusControl("edtA");
    EXPECT_EQ(form.FocusedControl(), "chkC");
    // The last box itself disabled: nothing happens either.
    form.SetEnabled("chkC", false);
    form.FocusControl("Btn_late");
    EXPECT_EQ(form.FocusedControl(), "chkC");
}

// On a form without boxes, a disabled but visible control still takes the focus and stays
// disabled.
TEST(VnAxfunScreen, FocusControlOnAFormWithoutBoxesBorrowsTheControl) {
    FormScreen form(false);
    form.SetEnabled("Btn_other", false);
    form.FocusControl("Btn_other");
    EXPECT_EQ(form.FocusedControl(), "Btn_other");
    EXPECT_FALSE(form.Enabled("Btn_other"));
    // Hidden as well as disabled: the request is ignored and the focus stays on Btn_other.
    form.SetVisible("Btn_enter", false);
    form.SetEnabled("Btn_enter", false);
    form.FocusControl("Btn_enter");
    EXPECT_EQ(form.FocusedControl(), "Btn_other");
}

// After LockControls, only the TextBox and ComboBox kinds report locked; the check box and the
// button stay unlocked.
TEST(VnAxfunScreen, LockControlsLocksTextAndComboBoxesOnly) {
    FormScreen form(true);
    form_helpers::LockControls(form);
    EXPECT_TRUE(form_helpers::IsLocked(form, "edtA"));
    EXPECT_TRUE(form_helpers::IsLocked(form, "cboB"));
    EXPECT_FALSE(form_helpers::IsLocked(form, "chkC"));
    EXPECT_FALSE(form_helpers::IsLocked(form, "Btn_enter"));
}

TEST(VnAxfunScreen, EditableColumnWalking) {
    // The field name is the same placeholder for every column; the walkers only look at visible
    // and locked.
    auto col = [](bool visible, bool locked) {
        GridColumn c;
        c.field = "F";
        c.visible = visible;
        c.locked = locked;
        return c;
    };
    // 0 locked, 1 enterable, 2 hidden, 3 enterable, 4 locked
    SubfileGrid grid({col(true, true), col(true, false), col(false, false), col(true, false),
                      col(true, true)});
    // Column 0 is locked, so the first enterable column is 1.
    EXPECT_EQ(form_helpers::FirstEditableColumn(grid), 1);
    // The row argument is -1 and the column is 2 (hidden); stepping forward skips it and lands on
    // 3.
    grid.SetCurrent(-1, 2);
    form_helpers::NextEditableColumn(grid);
    EXPECT_EQ(grid.CurrentColumn(), 3);
    // Column 3 counts as the last enterable column because column 4 after it is locked.
    EXPECT_TRUE(form_helpers::IsLastEditableColumn(grid));
    grid.SetCurrent(-1, 4);
    form_helpers::NextEditableColumn(grid);  // none follows: stays
    EXPECT_EQ(grid.CurrentColumn(), 4);
    // The search starts at column 2, which is hidden, and goes back to 1.
    form_helpers::PrevEditableColumn(grid, 2);
    EXPECT_EQ(grid.CurrentColumn(), 1);
    EXPECT_FALSE(form_helpers::IsLastEditableColumn(grid));
    form_helpers::PrevEditableColumn(grid, 0);  // none at or before: the given column
    EXPECT_EQ(grid.CurrentColumn(), 0);
    // A grid whose only column is locked has no first enterable column, so the optional is empty.
    SubfileGrid locked({col(true, true)});
    EXPECT_FALSE(form_helpers::FirstEditableColumn(locked).has_value());
}

}  // namespace
}  // namespace kodavi
