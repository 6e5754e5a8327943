/*
 * Drives the export window, its date picker and its copy window through a scripted host: each test
 * registers a script under a screen name, opens the screen, and the script plays user input and
 * checks the controls while the screen is up. ExportWindow builds a private program world with the
 * five stored declarations and a clock fixed at 12 December 2026 10:00. Its tests then check the
 * messages the host collected, the Marca/Enviado/FEnvio states in the database and the files left
 * under "prog" and "destino". Calendar checks the day cells and the date handed back; CopyWindow
 * checks the copy window's result codes and the clearing of leftovers from killed copies.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "export/export_screens.h"
#include "export/calendar_window.h"
#include "export/export_panel.h"
#include "export/export_destination_panel.h"
#include "export_fixtures.h"
#include "export_program.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/values/regional.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/system/settings.h"
#include "runtime/system/unnamed_file.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Each search restarts one character after the previous match, so overlapping matches are counted
// too: "aaa" with "aa" gives 2.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Member order matters: dir is declared before program_, so the temporary folder outlives the
// database and settings file placed in it.
class ExportWindow : public ::testing::Test {
protected:
    // "destino" must exist before any copy targets it; the program world has to be up before
    // PARAMETROS and the declarations can be written.
    void SetUp() override {
        fs::create_directory(dir.file("destino"));
        program_.emplace(dir);
        // The export window draws its sequence number from this row, and each opening advances it:
        // the first opening gets 1, the second 2.
        db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
        // The five declaration keys, in the order the fixtures list them.
        keys = export_fixtures::AddDeclarations(db());
    }
    // Closes the database and restores the settings file while dir and the host still exist.
    void TearDown() override { program_.reset(); }
    Database& db() { return program_->db(); }

    // Opens the export window for the agent with the procedure type.
    void Open(std::function<void(ExportPanel&)> script, int agent = 1, int16_t type = 1) {
        // The script runs while the window is shown; the cast holds because only the export panel
        // is opened under this name.
        host.OnScreen("WEXPORTAR", [script](Screen& s) { script(static_cast<ExportPanel&>(s)); });
        Money a = Money::fromInt(agent);
        int16_t t = type;
        // The agent and type go in as variables so the checks below can confirm that the window
        // hands them back unchanged.
        ScreenInstance<ExportPanel>().VNObjDsp(a, t);
        EXPECT_EQ(a, Money::fromInt(agent));
        EXPECT_EQ(t, type);
    }
    // The copy window's answer: the folder typed and Guardar.
    void CopyTo(const std::string& folder) {
        // Stands in for the user of the copy window, who types the folder and presses Guardar; it
        // must be registered before the export that opens that window.
        host.OnScreen("WEXTRAIBLE", [folder](Screen& s) {
            s.UserType("edtVNVRutadestino", folder);
            s.UserClick("Btn_guardar");
        });
    }
    // Marca, Enviado and the sending date of every declaration, in key order.
    Strings States() {
        Strings out;
        // Each row becomes "Marca|Enviado|date". An empty sending date prints as nothing, so an
        // unsent declaration reads "0|0|".
        auto q = db().Select("SELECT DecJurEscribanosSellosMarca, DecJurEscribanosSellosEnviado, "
                        "DecJurEscribanosSellosFEnvio FROM DECJURESCRIBANOSSELLOS ORDER BY DecJurEscribanosSellosid");
        for (; !q->Eof(); q->MoveNext())
            out.push_back(q->Get(0).toText() + "|" + q->Get(1).toText() + "|" + q->Get(2).toDate().toDMY());
        return out;
    }

    // dir holds the program folder "prog" and the copy target "destino"; clock makes "today"
    // 12/12/2026, which sets the default range and the sending dates.
    testing::TempDir dir;
    testing::ScriptedHost host;
    FixedClock clock{Date::fromYMDHMS(2026, 12, 12, 10, 0, 0)};
    std::vector<Money> keys;

private:
    std::optional<testing::ScopedExportProgram> program_;
};

// With today fixed at 12/12/2026, the default range runs two months back, to 12/10/2026. The files
// are named after the registration and the sequence, as 501_1.xml.
TEST_F(ExportWindow, EveryOpeningDrawsASequenceNumberAndListsTheAgentsDeedsInTheRange) {
    Open([&](ExportPanel& w) {
        EXPECT_EQ(w.Caption(), "Exportar Archivo");
        EXPECT_EQ(w.Registration(), "501");
        EXPECT_EQ(w.Sequence(), 1);
        EXPECT_EQ(w.XmlPath(), dir.file("prog") + "/501_1.xml");
        EXPECT_EQ(w.ArchivePath(), dir.file("prog") + "/501_1.xml.zip");
        EXPECT_EQ(w.Text("edtVNVDesdeescr"), "12/10/2026");
        EXPECT_EQ(w.Text("edtVNVHastaescr"), "12/12/2026");
        EXPECT_EQ(w.Text("Lbl_docs"), "Exportación de Escrituras");
        EXPECT_TRUE(w.Checked("chkVNVEscrituras"));
        EXPECT_FALSE(w.Checked("chkVNVCertificaciones"));
        EXPECT_FALSE(w.Visible("edtVNVAnio"));
        EXPECT_FALSE(w.Visible("Btn_guardar"));
        EXPECT_FALSE(w.Visible("Btn_mail"));
        // Declaration 1 only: 2 is out of the range, 3 is another agent's,
        // 4 was sent, 5 is a certification.
        ASSERT_EQ(w.Grid().RowCount(), 1);
        auto row = w.Grid().RowValues(0);
        EXPECT_EQ(row[ExportPanel::kId].toInt(), 1);
        EXPECT_EQ(row[ExportPanel::kCuit].toMoney(), Money::fromInt(20111111111));
        EXPECT_EQ(row[ExportPanel::kSelect].toInt(), 0);
        w.UserKey(keys::Escape);
    });
    // Opening, checking and leaving with Esc shows no message at all.
    EXPECT_TRUE(host.messages.empty());
    // An agent without an agent row: no registration number, an empty list.
    Open([&](ExportPanel& w) {
        EXPECT_EQ(w.Sequence(), 2);
        EXPECT_EQ(w.Registration(), "");
        EXPECT_EQ(w.XmlPath(), dir.file("prog") + "/_2.xml");
        EXPECT_EQ(w.Grid().RowCount(), 0);
    }, 9);
    // Both openings advanced the stored sequence, even though neither exported anything.
    EXPECT_EQ(db().Select("SELECT ParametrosSecPres FROM PARAMETROS")->Get(0).toMoney(), Money::fromInt(2));
}

// Covers each way the list is reloaded, and shows that every reload drops the ticks made before
// it.
TEST_F(ExportWindow, FiltersReloadAndEveryReloadClearsTheTicks) {
    Open([&](ExportPanel& w) {
        // A date that is not one: refused, the focus stays.
        w.UserFocus("edtVNVDesdeescr");
        // 31 February does not exist, so leaving the field is refused and the focus stays.
        w.UserType("edtVNVDesdeescr", "31/02/2024");
        w.UserFocus(ExportPanel::kGrid);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "Fecha inválida");
        EXPECT_EQ(host.messages[0].title, "Exportar");
        EXPECT_EQ(w.FocusedControl(), "edtVNVDesdeescr");
        // A changed date reloads when the grid takes the focus.
        w.UserType("edtVNVDesdeescr", "01/01/2024");
        w.UserFocus(ExportPanel::kGrid);
        EXPECT_EQ(w.Grid().RowCount(), 2);
        // The tick is made only so the F5 reload below can be seen to clear it.
        EXPECT_TRUE(w.UserGridCheck(ExportPanel::kGrid, 1, ExportPanel::kSelect, true));
        w.UserKey(keys::F5);
        EXPECT_EQ(w.Grid().RowValues(1)[ExportPanel::kSelect].toInt(), 0);
        // A date typed and Enter, without leaving the field, reload too.
        w.UserFocus("edtVNVHastaescr");
        // Enter reloads without the field losing focus; an end of 01/03/2024 leaves one row.
        w.UserType("edtVNVHastaescr", "01/03/2024");
        w.UserKey(keys::Enter);
        EXPECT_EQ(w.Grid().RowCount(), 1);
        w.UserType("edtVNVHastaescr", "12/12/2026");
        w.UserKey(keys::F5);
        EXPECT_EQ(w.Grid().RowCount(), 2);
        // "Seleccionar Todas" ticks every row, and clears them again.
        w.UserClick("chkVNVTodas");
        EXPECT_EQ(w.Grid().RowValues(0)[ExportPanel::kSelect].toInt(), 1);
        EXPECT_EQ(w.Grid().RowValues(1)[ExportPanel::kSelect].toInt(), 1);
        // "Presentadas": the grid hides until the filter button.
        w.UserClick("chkVNVEnviados");
        EXPECT_FALSE(w.Visible(ExportPanel::kGrid));
        w.UserClick("Btn_fechas");
        EXPECT_TRUE(w.Visible(ExportPanel::kGrid));
        ASSERT_EQ(w.Grid().RowCount(), 1);
        EXPECT_EQ(w.Grid().RowValues(0)[ExportPanel::kId].toInt(), 4);
        w.UserClick("Btn_cancel");
    });
    // The whole session produced a single message, the refused date, so the reloads and ticks
    // raised none.
    EXPECT_EQ(host.MessageTexts(), Strings{"Fecha inválida"});
    Open([&](ExportPanel& w) {
        // A day picked in the calendar reloads the list at once.
        host.OnScreen("WCALENDAR", [](Screen& c) {
            auto& cal = static_cast<CalendarWindow&>(c);
            EXPECT_EQ(cal.ShownMonth(), Date::serialOf(2026, 10, 12));
            cal.UserClick(CalendarWindow::CellButton(5));  // 1 October 2026, a Thursday
        });
        // The tick is set before the pick so the reload caused by the picked day can be seen to
        // clear it.
        EXPECT_TRUE(w.UserGridCheck(ExportPanel::kGrid, 0, ExportPanel::kSelect, true));
        w.UserClick("Img_fechadesde");
        EXPECT_EQ(w.Text("edtVNVDesdeescr"), "01/10/2026");
        EXPECT_EQ(w.Grid().RowValues(0)[ExportPanel::kSelect].toInt(), 0);
        EXPECT_EQ(w.Grid().RowCount(), 1);
        w.UserClick("Btn_cancel");
    });
}

// Every case presses Aceptar on the one-row list. The case then checks the messages, which
// declarations were marked sent, and which of the XML and zip files exist in "prog".
TEST_F(ExportWindow, OutcomesOfAnExportWithTheirMessagesAndWhatIsMarkedSent) {
    const Strings before = States();
    // The large-file notice comes first in every case, even when nothing is ticked.
    const std::string large = ExportPanel::kMsgLargeFile;
    const std::string xml = dir.file("prog") + "/501_1.xml";
    // After any attempt with a tick, every Marca reads 0. Only declaration 4 keeps the sending it
    // got from the fixtures.
    const Strings noneSent = {"0|0|", "0|0|", "0|0|", "0|1|01/10/2026", "0|0|"};
    // arrange prepares the failure, or the copy window's script, before the window opens; a
    // directory placed at a file's path makes writing that file fail.
    struct Case {
        const char* what;
        bool tick;
        std::function<void()> arrange;
        Strings messages;  // "*": any text (the copy's own error)
        Strings states;
        bool xmlWritten, archiveWritten;
    } cases[] = {
        {"nothing ticked", false, [] {}, {large, ExportPanel::kMsgNothing}, before, false, false},
        {"writer fails", true, [&] { fs::create_directory(xml); },
         {large, ExportPanel::kMsgWriter, ExportPanel::kMsgGeneration}, noneSent, false, false},
        {"archiver fails", true, [&] { fs::create_directory(xml + ".zip"); },
         {large, ExportPanel::kMsgArchiver, ExportPanel::kMsgGeneration}, noneSent, true, false},
        {"copy fails", true,
         [&] {
             // The folder does not exist, so the copy fails. Ok dismisses the copy's own error and
             // No declines the retry.
             CopyTo(dir.file("no-existe"));
             host.answers = {MsgAnswer::Ok, MsgAnswer::No};
         },
         {large, "*", ExportPanel::kMsgCopyFailed}, noneSent, true, true},
        {"copy cancelled", true,
         [&] { host.OnScreen("WEXTRAIBLE", [](Screen& s) { s.UserClick("Btn_cancel1"); }); },
         {large, ExportPanel::kMsgCancelled}, noneSent, true, true},
        {"copy window left with Esc", true,
         [&] { host.OnScreen("WEXTRAIBLE", [](Screen& s) { s.UserKey(keys::Escape); }); },
         {large, ExportPanel::kMsgCancelled}, noneSent, true, true},
        {"copy done", true, [&] { CopyTo(dir.file("destino")); },
         {large, ExportPanel::kMsgSaved}, {"0|1|12/12/2026", "0|0|", "0|0|", "0|1|01/10/2026", "0|0|"}, true,
         true},
    };
    // Each case starts from an empty "prog" and a fresh PARAMETROS row. Its sequence is therefore
    // 1 again, and the expected file names stay 501_1.xml.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        host.answers.clear();
        // Also removes the directories earlier cases put at the file paths, which would otherwise
        // keep breaking the writer or archiver.
        fs::remove_all(dir.file("prog"));
        fs::create_directory(dir.file("prog"));
        db().Execute("DELETE FROM PARAMETROS");
        db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
        // Must come before Open: the blocking directories and the copy window's script have to be
        // in place when Aceptar runs.
        c.arrange();
        Open([&](ExportPanel& w) {
            ASSERT_EQ(w.Grid().RowCount(), 1);
            if (c.tick) EXPECT_TRUE(w.UserGridCheck(ExportPanel::kGrid, 0, ExportPanel::kSelect, true));
            w.UserClick("Btn_aceptar");
            EXPECT_FALSE(w.Loaded());  // every attempt closes the window
        });
        Strings texts = host.MessageTexts();
        // Checking the count first keeps the index loop below inside both vectors.
        ASSERT_EQ(texts.size(), c.messages.size()) << ::testing::PrintToString(texts);
        for (size_t i = 0; i < texts.size(); ++i)
            if (c.messages[i] != "*") EXPECT_EQ(texts[i], c.messages[i]);
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(fs::is_regular_file(xml), c.xmlWritten);
        EXPECT_EQ(fs::is_regular_file(xml + ".zip"), c.archiveWritten);
        // Restore the stored states for the next case.
        db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 0, "
                     "DecJurEscribanosSellosEnviado = 0, DecJurEscribanosSellosFEnvio = ? "
                     "WHERE DecJurEscribanosSellosid <> 4",
                     {Value(Date::empty())});
        db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 1 "
                     "WHERE DecJurEscribanosSellosid IN (1, 3, 4, 5)");
    }
    // The copied file holds only the declaration of this list: ticks left
    // by earlier attempts (declarations 3, 4, 5) never reach it.
    const std::string copied = testing::ReadFile(dir.file("destino/501_1.xml"));
    // Declarations 3, 4 and 5 carried Marca 1 in the database, yet the file holds one declaration.
    // The export therefore follows the window's list, not the stored ticks.
    EXPECT_EQ(Count(copied, "<DECJURESCRIBANOSSELLOS>"), 1);
    EXPECT_NE(copied.find("<DecJurEscribanosSellosid>1</DecJurEscribanosSellosid>"), std::string::npos);
    // The copy in "destino" is byte for byte the file written in "prog".
    EXPECT_EQ(copied, testing::ReadFile(xml));
}

// In certification mode every listed row is exported, ticked or not. The year and month in the
// file follow the mode the window was opened in, not the month typed.
TEST_F(ExportWindow, CertificationsExportEveryListedRowDatedByTheWindowsMode) {
    // Registered before the window opens, because the copy window appears during Aceptar.
    CopyTo(dir.file("destino"));
    Open([&](ExportPanel& w) {
        // Switching to certifications hides the grid and shows the year and month, with the month
        // starting at today's 12.
        w.UserClick("chkVNVCertificaciones");
        EXPECT_FALSE(w.DeedMode());
        EXPECT_EQ(w.Text("Lbl_docs"), "Exportación de Certificaciones");
        EXPECT_FALSE(w.Visible(ExportPanel::kGrid));
        EXPECT_TRUE(w.Visible("edtVNVAnio"));
        EXPECT_EQ(w.Text("edtVNVMes"), "12");
        w.UserFocus("edtVNVMes");
        // Month 11 lists declaration 5, the type-3 one dated 3/11/2026, and it arrives ticked.
        w.UserType("edtVNVMes", "11");
        w.UserClick("Btn_fechas");
        EXPECT_TRUE(w.Visible(ExportPanel::kGrid));
        ASSERT_EQ(w.Grid().RowCount(), 1);
        EXPECT_EQ(w.Grid().RowValues(0)[ExportPanel::kSelect].toInt(), 1);
        // Unticked, it is exported all the same.
        w.UserGridCheck(ExportPanel::kGrid, 0, ExportPanel::kSelect, false);
        w.UserClick("Btn_aceptar");
    });
    // Certification mode adds its own notice ahead of the large-file notice.
    EXPECT_EQ(host.MessageTexts(), (Strings{ExportPanel::kMsgCertifications, ExportPanel::kMsgLargeFile,
                                            ExportPanel::kMsgSaved}));
    const std::string copied = testing::ReadFile(dir.file("destino/501_1.xml"));
    // Opened for deeds, exported as certifications: today's year and month.
    EXPECT_NE(copied.find("<Anio>2026</Anio>\n  <Mes>12</Mes>"), std::string::npos);
    EXPECT_EQ(Count(copied, "<DECJURESCRIBANOSSELLOS>"), 1);
    EXPECT_NE(copied.find("<DecJurEscribanosSellosid>5</DecJurEscribanosSellosid>"), std::string::npos);
    // Only declaration 5 is marked sent, dated today.
    EXPECT_EQ(States()[4], "0|1|12/12/2026");

    // Opened for certifications: today's month is listed (nothing here).
    host.messages.clear();
    // Type 3 opens in certification mode on today's month; declaration 5 is dated November, so the
    // list is empty and Aceptar reports nothing to export.
    Open([&](ExportPanel& w) {
        EXPECT_FALSE(w.DeedMode());
        EXPECT_TRUE(w.Checked("chkVNVTodas"));
        EXPECT_EQ(w.Grid().RowCount(), 0);
        w.UserClick("Btn_aceptar");
    }, 1, 3);
    EXPECT_EQ(host.MessageTexts(), (Strings{ExportPanel::kMsgLargeFile, ExportPanel::kMsgNothing}));

    // Opened for certifications, exported as deeds: no year and month.
    host.messages.clear();
    // This is the third opening, so the file is 501_3.xml; removing any earlier one makes the read
    // below see this copy only.
    fs::remove(dir.file("destino/501_3.xml"));
    CopyTo(dir.file("destino"));
    Open([&](ExportPanel& w) {
        // Switching to deeds lists declaration 1 under the default range, and it has to be ticked
        // to be exported.
        w.UserClick("chkVNVEscrituras");
        EXPECT_TRUE(w.DeedMode());
        ASSERT_EQ(w.Grid().RowCount(), 1);
        EXPECT_TRUE(w.UserGridCheck(ExportPanel::kGrid, 0, ExportPanel::kSelect, true));
        w.UserClick("Btn_aceptar");
    }, 1, 3);
    const std::string deeds = testing::ReadFile(dir.file("destino/501_3.xml"));
    EXPECT_NE(deeds.find("<Anio>0</Anio>\n  <Mes>0</Mes>"), std::string::npos) << deeds;
    EXPECT_NE(deeds.find("<DecJurEscribanosSellosid>1</DecJurEscribanosSellosid>"), std::string::npos);
}

// Opening by name goes through the registry with the agent and type as values; agent 2 gets
// registration "502".
TEST_F(ExportWindow, TheMenuAndThePanelOpenItByName) {
    RegisterExportScreens();
    ASSERT_TRUE(IsScreenRegistered("WEXPORTAR"));
    bool shown = false;
    host.OnScreen("WEXPORTAR", [&](Screen& s) {
        shown = true;
        EXPECT_EQ(static_cast<ExportPanel&>(s).Registration(), "502");
    });
    std::vector<Value> args{Value(Money::fromInt(2)), Value(1)};
    OpenScreen("WEXPORTAR", args);
    EXPECT_TRUE(shown);
}

// --- The date picker ------------------------------------------------------------

class Calendar : public ::testing::Test {
protected:
    // The date goes in as a variable and comes back as the window left it, so the return value is
    // the picked date.
    Date Pick(Date passed, std::function<void(CalendarWindow&)> script) {
        host.OnScreen("WCALENDAR", [script](Screen& s) { script(static_cast<CalendarWindow&>(s)); });
        ScreenInstance<CalendarWindow>().VNObjDsp(passed);
        return passed;
    }
    testing::ScriptedHost host;
    FixedClock clock{Date::fromYMDHMS(2026, 12, 12, 10, 0, 0)};
};

// Cells are numbered from 1, a week to a row starting on Sunday. Day d of a month whose 1st is in
// cell f sits in cell f + d - 1, so a Saturday start puts the 31st in cell 37.
TEST_F(Calendar, MonthsFillTheirCellsFromTheirFirstWeekday) {
    const struct {
        int year, month;
        int firstCell, lastCell;
    } cases[] = {
        {2026, 2, 1, 28},   // a 28-day February that starts on a Sunday
        {2026, 8, 7, 37},   // 31 days from a Saturday: cells 36 and 37 are the 30th and 31st
        {2025, 11, 7, 36},  // 30 days from a Saturday: cell 37 stays hidden
        {2026, 12, 3, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        // Passing the 15th shows that day's month.
        Pick(Date::serialOf(c.year, c.month, 15), [&](CalendarWindow& w) {
            for (int n = 1; n <= CalendarWindow::kCells; ++n) {
                const bool inMonth = n >= c.firstCell && n <= c.lastCell;
                EXPECT_EQ(w.Visible(CalendarWindow::CellButton(n)), inMonth) << n;
                if (!inMonth) continue;
                const int day = n - c.firstCell + 1;
                EXPECT_EQ(w.CellDate(n), Date::serialOf(c.year, c.month, day));
                // Days below 10 get a leading blank, so " 5" and "15" are the same width.
                EXPECT_EQ(w.Text(CalendarWindow::CellButton(n)), (day < 10 ? " " : "") + std::to_string(day));
                // The tooltip is the date with the century dropped plus a blank: 15/08/2026 gives
                // "15/08/26 ".
                EXPECT_EQ(w.ToolTip(CalendarWindow::CellButton(n)), Date::serialOf(c.year, c.month, day).toDMY().substr(0, 6) +
                                                                   Date::serialOf(c.year, c.month, day).toDMY().substr(8) + " ");
                // Bold only for today, in today's month.
                EXPECT_EQ(w.Bold(CalendarWindow::CellButton(n)), c.month == 12 && day == 12) << n;
            }
            // Esc closes each month's window, so the next case opens a fresh one.
            w.UserKey(keys::Escape);
        });
    }
    // August 2026 begins on a Saturday, so cell 37 is the 31st; the title names the month and
    // year, and the lower field shows today.
    Pick(Date::serialOf(2026, 8, 1), [](CalendarWindow& w) {
        EXPECT_EQ(w.Text("edtVNVMes"), "Agosto de 2026");
        EXPECT_EQ(w.Text("edtVNVDfechoy"), "12/12/2026");
        w.UserClick(CalendarWindow::CellButton(37));
    });
}

TEST_F(Calendar, PicksADayOrGivesBackTheDatePassedIn) {
    EXPECT_EQ(Pick(Date::serialOf(2026, 8, 1), [](CalendarWindow& w) { w.UserClick(CalendarWindow::CellButton(37)); }),
              Date::serialOf(2026, 8, 31));
    // Esc, or the close box, keep the date passed in, without its time.
    const Date withTime = Date::fromYMDHMS(2026, 3, 9, 17, 30, 0);
    EXPECT_EQ(Pick(withTime, [](CalendarWindow& w) { w.UserKey(keys::Escape); }), Date::serialOf(2026, 3, 9));
    EXPECT_EQ(Pick(withTime, [](CalendarWindow& w) { w.UserClose(); }), Date::serialOf(2026, 3, 9));
    // The empty date opens on today's month and comes back empty.
    EXPECT_EQ(Pick(Date::empty(), [](CalendarWindow& w) { EXPECT_EQ(w.ShownMonth().month(), 12); }), Date::empty());
    // Next month from a 31 January is February; back is January again.
    EXPECT_EQ(Pick(Date::serialOf(2026, 1, 31),
                   [](CalendarWindow& w) {
                       // Stepping a month from the 31st does not overflow into March.
                       w.UserClick("Btnaddmes");
                       EXPECT_EQ(w.Text("edtVNVMes"), "Febrero de 2026");
                       w.UserClick("Btnminmes");
                       EXPECT_EQ(w.Text("edtVNVMes"), "Enero de 2026");
                       // Btn_irafecha jumps back to today's month.
                       w.UserClick("Btn_irafecha");
                       EXPECT_EQ(w.Text("edtVNVMes"), "Diciembre de 2026");
                       // A date typed and Enter move neither the grid nor the result.
                       w.UserFocus("edtVNVDfechoy");
                       w.UserType("edtVNVDfechoy", "05/05/2020");
                       w.UserKey(keys::Enter);
                       EXPECT_EQ(w.Text("edtVNVMes"), "Diciembre de 2026");
                       EXPECT_TRUE(w.Loaded());
                       // An impossible day raises the only message of the test, under the title
                       // "Calendar".
                       w.UserType("edtVNVDfechoy", "45/05/2020");
                       w.UserKey(keys::Enter);
                       w.UserKey(keys::Escape);
                   }),
              Date::serialOf(2026, 1, 31));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Fecha inválida");
    EXPECT_EQ(host.messages[0].title, "Calendar");
}

// --- The copy to a chosen folder ------------------------------------------------------

class CopyWindow : public ::testing::Test {
protected:
    // The source file 501_3.xml is in "prog". The settings file and HOME are saved here because
    // the tests change them.
    void SetUp() override {
        fs::create_directory(dir.file("prog"));
        fs::create_directory(dir.file("a"));
        fs::create_directory(dir.file("b"));
        testing::WriteFile(dir.file("prog/501_3.xml"), "<DATA/>");
        previousSettings_ = SettingsFile();
        SetSettingsFile(dir.file("kodavi.INI"));
        if (const char* home = std::getenv("HOME")) previousHome_ = home;
    }
    // Puts back the settings file and the HOME value saved in SetUp.
    void TearDown() override {
        SetSettingsFile(previousSettings_);
        ::setenv("HOME", previousHome_.c_str(), 1);
    }
    // result starts at -1 so a window that never sets it would show; 1 means copied, 2 cancelled,
    // 0 failed and not retried.
    int16_t Copy(std::function<void(Screen&)> script) {
        host.OnScreen("WEXTRAIBLE", std::move(script));
        int16_t result = -1;
        ScreenInstance<ExportDestinationPanel>().VNObjDsp("501", dir.file("prog") + "/", "501_3", result);
        return result;
    }
    testing::TempDir dir;
    testing::ScriptedHost host;
    std::string previousSettings_, previousHome_;
};

TEST_F(CopyWindow, CopiesIntoTheFolderInTheFieldAndTellsEveryOtherEnding) {
    // Typed, with blanks around it.
    EXPECT_EQ(Copy([&](Screen& s) {
                  EXPECT_EQ(s.Caption(), "Exportar Archivo");
                  // Blanks around the typed folder are trimmed before the copy.
                  s.UserType("edtVNVRutadestino", "  " + dir.file("a") + "  ");
                  s.UserClick("Btn_guardar");
              }),
              1);
    EXPECT_EQ(testing::ReadFile(dir.file("a/501_3.xml")), "<DATA/>");
    // Chosen twice: the second folder only; the browser starts at the home
    // folder, or at the folder the settings give.
    ::setenv("HOME", dir.file("a").c_str(), 1);
    host.folderAnswers = {dir.file("a"), dir.file("b")};
    fs::remove(dir.file("a/501_3.xml"));
    EXPECT_EQ(Copy([&](Screen& s) {
                  s.UserClick("Btn_selectruta");
                  // Once the settings name "b", the second browse starts there. The field takes
                  // the browser's latest answer, so the file lands only in "b".
                  ASSERT_TRUE(SaveSetting("VNFiles", "CarpetaDestino", dir.file("b")));
                  s.UserClick("Btn_selectruta");
                  EXPECT_EQ(s.Text("edtVNVRutadestino"), dir.file("b"));
                  s.UserClick("Btn_guardar");
              }),
              1);
    EXPECT_TRUE(fs::exists(dir.file("b/501_3.xml")));
    EXPECT_FALSE(fs::exists(dir.file("a/501_3.xml")));
    ASSERT_EQ(host.folderRequests.size(), 2u);
    EXPECT_EQ(host.folderRequests[0], std::make_pair(dir.file("a"), std::string("Seleccione el destino")));
    EXPECT_EQ(host.folderRequests[1].first, dir.file("b"));

    // A cancelled browser empties the field; Guardar then asks for a folder
    // and stays; Enter neither copies nor closes.
    host.messages.clear();
    // A browse that returns no folder empties the field. A field of blanks then counts as empty:
    // Guardar asks for a folder, keeps the window and puts the focus back in the field.
    EXPECT_EQ(Copy([&](Screen& s) {
                  s.UserType("edtVNVRutadestino", dir.file("a"));
                  s.UserClick("Btn_selectruta");
                  EXPECT_EQ(s.Text("edtVNVRutadestino"), "");
                  s.UserType("edtVNVRutadestino", "   ");
                  s.UserClick("Btn_guardar");
                  EXPECT_TRUE(s.Loaded());
                  EXPECT_EQ(s.FocusedControl(), "edtVNVRutadestino");
                  s.UserKey(keys::Enter);
                  EXPECT_TRUE(s.Loaded());
                  s.UserClick("Btn_cancel1");
              }),
              2);
    EXPECT_EQ(host.MessageTexts(),
              Strings{"Por Favor, Ingrese una ruta de destino para poder copiar el archivo"});
    // Esc and the close box cancel too.
    EXPECT_EQ(Copy([](Screen& s) { s.UserKey(keys::Escape); }), 2);
    EXPECT_EQ(Copy([](Screen& s) { s.UserClose(); }), 2);
    // A failed copy: No at the retry question answers 0; Yes after the cause
    // is removed copies.
    host.messages.clear();
    host.answers = {MsgAnswer::No};
    // Folder "c" does not exist, so the copy fails and asks a single Yes/No question; No makes the
    // result 0.
    EXPECT_EQ(Copy([&](Screen& s) {
                  s.UserType("edtVNVRutadestino", dir.file("c"));
                  s.UserClick("Btn_guardar");
              }),
              0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
}

// A folder that cannot hold a file without a name (removable media): the
// copy goes through a passing name there. What a killed copy left is removed
// before the next copy is written; a passing file someone is writing, and
// files not of the export, stay.
TEST_F(CopyWindow, AFolderWithoutUnnamedFilesIsClearedOfWhatAKilledCopyLeft) {
    // Passing names make the copy write a hidden ".name.suffix" file first, as on media that
    // cannot hold unnamed files.
    unnamed_file_testing::UsePassingNames(true);
    // A umask of 022 fixes the mode a new file should get, which is checked below.
    const mode_t mask = ::umask(022);
    const std::string abandoned = dir.file("a/.501_1.xml.bw3dxw");
    const std::string held = dir.file("a/.501_2.xml.Ab12Cd");
    const std::string other = dir.file("a/.notas.txt.Ab12Cd");
    testing::WriteFile(abandoned, "<DATA><CUIT>20");
    testing::WriteFile(held, "<DATA>");
    testing::WriteFile(other, "ajeno");
    // The exclusive lock stands for a copy still writing this passing file, so it must survive the
    // cleanup.
    const int holder = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);

    EXPECT_EQ(Copy([&](Screen& s) {
                  s.UserType("edtVNVRutadestino", dir.file("a"));
                  s.UserClick("Btn_guardar");
              }),
              1);
    EXPECT_EQ(testing::ReadFile(dir.file("a/501_3.xml")), "<DATA/>");
    // The finished file keeps the mode of any new file.
    EXPECT_EQ(fs::status(dir.file("a/501_3.xml")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // The abandoned passing file of an export is removed. The locked one and the one not named
    // after an export stay.
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(fs::exists(other));
    ::close(holder);
    ::umask(mask);
    // Passing names and the umask are restored so later tests start from the defaults.
    unnamed_file_testing::UsePassingNames(false);
}

}  // namespace
}  // namespace kodavi
