// The pop-up calendar of the date fields, and the file and folder dialogs.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/values/clock.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/date_picker.h"
#include "runtime/screens/common_dialogs.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::ScriptedHost;

// Every date passed must be a real calendar day, because the optional that Date::fromYMD returns
// is dereferenced directly.
Date D(int y, int m, int d) { return *Date::fromYMD(y, m, d); }

// A panel screen with a date text box and a cancel button. A right-click on the box runs the
// picker against `picture` and `value`, and keeps in `readOk` whether the field's text could be
// read back.
class DateScreen : public Screen {
public:
    DateScreen() : Screen("TFECHA", ScreenKind::Panel) {}
    const ViewDef& View() const override {
        // The view is built once in a function-local static, so every DateScreen shares the same
        // ViewDef.
        static const ViewDef v = [] {
            ViewDef d;
            d.controls = {{.name = "edtFecha", .kind = ControlKind::TextBox, .tabIndex = 0,
                           .type = InputType::Date},
                          {.name = "Btn_cancel", .kind = ControlKind::Button, .tabIndex = 1,
                           .isCancel = true}};
            return d;
        }();
        return v;
    }
    // The tests register their steps with the host's OnScreen for "TFECHA" before calling this,
    // and check the fields after it returns.
    int16_t VNObjDsp() { return Envelope(); }
    std::string picture = "dd/mm/yyyy";
    Date value;
    bool readOk = true;

protected:
    void OnMouseDown(const std::string& control, int button) override {
        // Only button 2, the right button, opens the picker; button 1 does nothing here.
        if (control == "edtFecha" && button == 2)
            readOk = date_picker::PickDateForField(*this, control, picture, value);
    }
};

// A host that looks at the screen while the calendar is open.
class WatchingHost : public ScriptedHost {
public:
    // Records whether the screen is busy and whether the field is enabled at the moment the
    // calendar opens, then lets the scripted answer decide the pick.
    std::optional<Date> ShowCalendar(Screen& s, const std::string& control, Date shown) override {
        busyDuringCalendar = s.IsBusy;
        fieldEnabledDuringCalendar = s.Enabled(control);
        return ScriptedHost::ShowCalendar(s, control, shown);
    }
    bool busyDuringCalendar = false;
    bool fieldEnabledDuringCalendar = true;
};

TEST(DatePicker, OpensOnTheFieldsDateOrTodayAndReturnsThePickOrWhatItOpenedWith) {
    FixedClock clock(D(2024, 3, 15));
    struct Case {
        const char* text;
        std::optional<Date> picked;
        Date shownOn;
        const char* result;
    };
    // A nullopt pick means the calendar was dismissed. With an unreadable text the calendar opens
    // on the fixed today, 15/03/2024, and dismissal gives back that date as "15/03/2024". An empty
    // text also opens on today but stays "". For "10/10/1500" the calendar opens on today, yet
    // dismissal returns the text unchanged.
    const Case cases[] = {
        {"01/02/2023", D(2023, 2, 20), D(2023, 2, 1), "20/02/2023"},
        {"01/02/2023", std::nullopt, D(2023, 2, 1), "01/02/2023"},
        {"", std::nullopt, D(2024, 3, 15), ""},                  // empty stays empty
        {"no es fecha", std::nullopt, D(2024, 3, 15), "15/03/2024"},  // unreadable: today
        {"10/10/1500", std::nullopt, D(2024, 3, 15), "10/10/1500"},   // before 1601
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedHost host;
        DateScreen s;
        host.OnScreen("TFECHA", [&](Screen& scr) {
            // The answer is queued before PickDate runs, so the host's ShowCalendar has it to hand
            // out.
            host.calendarAnswers.push_back(c.picked);
            EXPECT_EQ(date_picker::PickDate(c.text, scr, "edtFecha", "dd/mm/yyyy"), c.result);
        });
        s.VNObjDsp();
        // Each case opens the calendar exactly once.
        ASSERT_EQ(host.calendarShown.size(), 1u);
        EXPECT_EQ(host.calendarShown[0], c.shownOn);
    }
}

TEST(DatePicker, OnlyTheRightButtonOpensItAndTheFieldReadsItBack) {
    FixedClock clock(D(2024, 3, 15));
    WatchingHost host;
    DateScreen s;
    host.OnScreen("TFECHA", [&](Screen& scr) {
        // A left click must leave calendarShown empty. A right click writes the pick in the
        // field's picture, then gives back the enabled field, a screen that is not busy, and focus
        // on the field.
        scr.UserMouseDown("edtFecha", 1);
        EXPECT_TRUE(host.calendarShown.empty());
        host.calendarAnswers.push_back(D(2024, 5, 2));
        scr.UserMouseDown("edtFecha", 2);
        EXPECT_EQ(scr.Text("edtFecha"), "02/05/2024");
        EXPECT_TRUE(scr.Enabled("edtFecha"));
        EXPECT_FALSE(scr.IsBusy);
        EXPECT_EQ(scr.FocusedControl(), "edtFecha");
    });
    s.VNObjDsp();
    EXPECT_EQ(s.value, D(2024, 5, 2));
    EXPECT_TRUE(s.readOk);
    EXPECT_TRUE(host.busyDuringCalendar);  // the screen refused to close meanwhile
    EXPECT_FALSE(host.fieldEnabledDuringCalendar);
}

TEST(DatePicker, TwoDigitYearsKeepTheCenturyOfThePreviousValueWhenTheDigitsMatch) {
    struct Case {
        Date previous;
        const char* text;
        Date read;
    };
    const Case cases[] = {
        {D(1925, 3, 15), "15/03/25", D(1925, 3, 15)},  // the field's own date: century kept
        {D(2001, 1, 1), "15/03/25", D(2025, 3, 15)},   // 00-39: 2000s
        {D(2001, 1, 1), "15/03/45", D(1945, 3, 15)},   // 40-99: 1900s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedHost host;
        DateScreen s;
        s.picture = "dd/mm/yy";
        host.OnScreen("TFECHA", [&](Screen& scr) {
            // The previous value is set before the text, so the two-digit year is read against it.
            // The calendar is then dismissed, leaving `value` as whatever the text was read as.
            s.value = c.previous;
            scr.SetText("edtFecha", c.text);
            host.calendarAnswers.push_back(std::nullopt);  // dismissed
            scr.UserMouseDown("edtFecha", 2);
        });
        s.VNObjDsp();
        EXPECT_EQ(s.value, c.read);
    }
}

TEST(DatePicker, TheCalendarGoesBesideTheFieldOrAcrossTheScreenEdges) {
    struct Case {
        const char* where;
        int left, top;
        int expectLeft, expectTop;
    };
    // Field 100 wide, calendar 200 x 150, screen 1000 x 800.
    const Case cases[] = {
        {"room to the right and below", 300, 200, 400, 200},
        {"near the right edge", 750, 200, 550, 200},
        {"near the bottom", 300, 700, 400, 550},
        {"near both", 750, 700, 550, 550},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Here 750 + 100 + 200 = 1050 passes 1000, and the expected 550 is 750 − 200, the field's
        // left less the calendar width. Likewise 700 + 150 = 850 passes 800, and 550 is 700 − 150.
        auto p = date_picker::CalendarPlacement(c.left, c.top, 100, 200, 150, 1000, 800);
        EXPECT_EQ(p.left, c.expectLeft);
        EXPECT_EQ(p.top, c.expectTop);
    }
}

TEST(FileDialogs, SelectFileOffersTheExtensionAndAllFilesAndKeepsTheCurrentFolder) {
    // The first filter gains "*." before "xml" but keeps "*.zip" as given. Its label joins both
    // patterns, and an all-files filter always follows.
    auto f = common_dialogs::SelectFileFilters("xml;*.zip");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].label, "*.xml;*.zip");
    EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.xml", "*.zip"}));
    EXPECT_EQ(f[1].label, "All Files (*.*)");
    EXPECT_EQ(common_dialogs::SelectFileFilters("txt")[0].patterns,
              std::vector<std::string>{"*.txt"});

    // A dialog that wanders to another folder leaves the current one as it was.
    struct Wandering : ScriptedHost {
        std::string to;
        // Changes the process's current folder from inside the dialog, to show that SelectFile
        // puts it back afterwards.
        std::optional<std::string> ChooseFile(const FileDialogRequest& r) override {
            std::filesystem::current_path(to);
            return ScriptedHost::ChooseFile(r);
        }
    };
    testing::TempDir dir;
    const auto before = std::filesystem::current_path();
    Wandering host;
    host.to = dir.path().string();
    host.fileAnswers.push_back(dir.file("Parametros.zip"));
    std::string selected;
    int ret = -1;
    // A chosen file returns 1 and sets `ret` to 1. An empty initial folder makes the request start
    // in the current folder.
    EXPECT_EQ(common_dialogs::SelectFile(selected, "", "xml;*.zip", "Archivos de parametros", "",
                                       0, ret),
              1);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(selected, dir.file("Parametros.zip"));
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(host.fileRequests[0].title, "Archivos de parametros");
    EXPECT_EQ(host.fileRequests[0].initialFolder, before.string());

    // A nullopt answer is a cancel. It returns 0, sets `ret` to 0 and clears `selected`, and an
    // empty title becomes "File Name: ".
    host.fileAnswers.push_back(std::nullopt);
    selected = "x";
    EXPECT_EQ(common_dialogs::SelectFile(selected, "", "", "", "", 0, ret), 0);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(selected, "");
    EXPECT_EQ(host.fileRequests[1].title, "File Name: ");
}

TEST(FileDialogs, BrowseFolderStartsInTheCurrentFolderAndCancelGivesNothing) {
    ScriptedHost host;
    std::string chosen = "previo";
    int ret = -1;
    // No folder answer is queued, so the dialog ends as a cancel: it returns 0 and clears
    // `chosen`. An empty start folder is sent as the current folder.
    EXPECT_EQ(common_dialogs::BrowseFolder(chosen, "", "Seleccione el destino", &ret), 0);
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(host.folderRequests[0].first, std::filesystem::current_path().string());
    EXPECT_EQ(host.folderRequests[0].second, "Seleccione el destino");
    host.folderAnswers.push_back("/media/usb");
    // The `ret` pointer can be left out, and a given start folder is passed through as is.
    EXPECT_EQ(common_dialogs::BrowseFolder(chosen, "/media", "Seleccione el destino"), 1);
    EXPECT_EQ(chosen, "/media/usb");
    EXPECT_EQ(host.folderRequests[1].first, "/media");
}

}  // namespace
}  // namespace kodavi
