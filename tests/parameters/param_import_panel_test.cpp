/*
 * Drives the WPARAMETROS screen, ParamImportPanel, through a scripted host that records messages,
 * questions, opened screens and file requests, and answers file choosers and dialogs from queues.
 * SetUp builds a program database in the test's temporary folder with a PARAMETROS row at version
 * 1.5 and reference tables; Open registers a script for the screen and then shows it through
 * VNObjDsp, whose archive argument chooses between the interactive road and a direct import.
 * Database snapshots taken before and after prove that refusals and cancellations change nothing.
 * Some tests set TMPDIR, open a second connection to the same file, or rebuild program_ per run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "param_test_util.h"
#include "parameters/param_import.h"
#include "parameters/param_import_panel.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using param_test::Rows;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

const std::string kSample = std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.xml";
const std::string kSampleZip = std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.zip";

class WParametros : public ::testing::Test {
protected:
    // program_ comes first: db() reads the database it installs.
    void SetUp() override {
        program_.emplace(dir);
        db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
        param_test::SeedReferenceTables(db());
    }
    // Reset explicitly so the program database closes while its folder still exists.
    void TearDown() override { program_.reset(); }
    Database& db() { return *Program().database; }
    ParamImportPanel& panel() { return ScreenInstance<ParamImportPanel>(); }

    // Opens the panel on the interactive road, running `script` while it is up.
    void Open(std::function<void(Screen&)> script, std::string archive = "") {
        // The script must be registered before VNObjDsp shows the screen; it runs while the screen
        // is up.
        host.OnScreen("WPARAMETROS", std::move(script));
        panel().VNObjDsp(archive);
    }

    testing::TempDir dir;
    // Optional so a test can build a fresh program in another folder and drop it again.
    std::optional<kodavi::testing::ScopedProgramDatabase> program_;
    testing::ScriptedHost host;
};

TEST_F(WParametros, OpensWithEverySectionTickedAndNothingToChoose) {
    std::string before = param_test::Snapshot(db());
    Open([](Screen& s) {
        EXPECT_EQ(s.Caption(), "Importación de Parámetros");
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), "");
        EXPECT_TRUE(s.Locked(ParamImportPanel::kFile));
        EXPECT_EQ(s.Text(ParamImportPanel::kLog), "");
        for (const auto& c : ParamImportPanel::CheckBoxes()) {
            EXPECT_TRUE(s.Checked(c)) << c;
            // Every section is ticked and none can be changed.
            EXPECT_FALSE(s.Enabled(c)) << c;
        }
        s.UserClick("chkVNVFileactos");  // disabled: no effect
        EXPECT_TRUE(s.Checked("chkVNVFileactos"));
        s.UserKey(keys::Escape);
    });
    // Escape closed the panel itself, so the host never had to.
    EXPECT_TRUE(host.closedByHost.empty());  // Escape closed it
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(param_test::Snapshot(db()), before);
}

TEST_F(WParametros, ImportarWithoutAFileSaysSoAndCloses) {
    std::string before = param_test::Snapshot(db());
    Open([](Screen& s) { s.UserClick(ParamImportPanel::kImport); });
    // Pressing Importar with no file gives only this message and leaves the database as it was.
    EXPECT_EQ(host.MessageTexts(), Strings{param_import::kMsgNoFile});
    EXPECT_TRUE(host.closedByHost.empty());
    EXPECT_EQ(param_test::Snapshot(db()), before);
}

TEST_F(WParametros, ChosenFileIsImportedAndLogged) {
    // A cancelled chooser leaves the file field empty; the second answer fills it.
    host.fileAnswers.push_back(std::nullopt);  // the first dialog is cancelled
    host.fileAnswers.push_back(kSample);
    Open([&](Screen& s) {
        s.UserClick(ParamImportPanel::kSelect);
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), "");
        s.UserClick(ParamImportPanel::kSelect);
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), kSample);
        EXPECT_TRUE(host.messages.empty());
        s.UserClick(ParamImportPanel::kImport);
        // Both buttons are disabled once the import has run.
        EXPECT_FALSE(s.Enabled(ParamImportPanel::kImport));
        EXPECT_FALSE(s.Enabled(ParamImportPanel::kClose));
        const std::string& log = s.Text(ParamImportPanel::kLog);
        EXPECT_EQ(log.rfind(". Extrayendo información de cabecera...\n", 0), 0u);
        EXPECT_NE(log.find(". Tabla de Calles actualizada con éxito...\n"), std::string::npos);
        const std::string last = ". Actualizando fecha y versión de los parametros...\n";
        // The log must end with the date-and-version step.
        EXPECT_TRUE(log.size() > last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0);
    });
    ASSERT_EQ(host.fileRequests.size(), 2u);
    EXPECT_EQ(host.fileRequests[0].title, "Archivos de parametros");
    EXPECT_EQ(host.MessageTexts(), Strings{param_import::kMsgDone});
    EXPECT_TRUE(host.closedByHost.empty());
    EXPECT_EQ(Rows(db(), "SELECT ParametrosParmFecha, ParametrosBuild FROM PARAMETROS"), Strings{"02/01/2026|1.5"});
    // The sample fills the working-days table with 365 days.
    EXPECT_EQ(Rows(db(), "SELECT count(*) FROM DIASLAB"), Strings{"365"});
}

TEST_F(WParametros, ADatabaseLockedByAnotherProgramIsReportedAndThePanelIsNotLeftBusy) {
    // A short wait makes the locked database fail fast instead of stalling the test.
    db().SetBusyTimeout(std::chrono::milliseconds(50));
    std::string before = param_test::Snapshot(db());
    auto other = Database::Open(dir.file("VN_DATA.MDB"), Database::OpenMode::ExistingOnly);
    host.fileAnswers.push_back(kSample);
    Open([&](Screen& s) {
        s.UserClick(ParamImportPanel::kSelect);
        // Another program takes the database before Importar is pressed.
        other->Execute("BEGIN EXCLUSIVE");
        s.UserClick(ParamImportPanel::kImport);
    });
    EXPECT_EQ(host.MessageTexts(), Strings{param_import::kMsgInUse});
    // The panel must not stay busy or loaded after the failure.
    EXPECT_FALSE(panel().IsBusy);
    EXPECT_FALSE(panel().Loaded());

    // Opening the panel while the lock is held: told, closed, never busy.
    host.messages.clear();
    bool shown = false;
    // While locked, the panel is never shown: its script does not run.
    Open([&](Screen&) { shown = true; });
    EXPECT_FALSE(shown);
    EXPECT_EQ(host.MessageTexts(), Strings{param_import::kMsgInUse});
    EXPECT_FALSE(panel().IsBusy);

    // The lock is released before the snapshot is read.
    other->Execute("ROLLBACK");
    EXPECT_EQ(param_test::Snapshot(db()), before);
}

// The stored date matches the sample's, so the import asks first; an empty answer and "F" stop it
// silently, "T" goes on.
TEST_F(WParametros, SameDateQuestionGoesOnOnlyWithAccept) {
    db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?", {Value(*Date::fromYMD(2026, 1, 2))});
    std::string before = param_test::Snapshot(db());
    for (const char* answer : {"", "F"}) {
        SCOPED_TRACE(answer);
        host.messages.clear();
        host.fileAnswers.push_back(kSample);
        host.AnswerDialog(answer);
        Open([](Screen& s) {
            s.UserClick(ParamImportPanel::kSelect);
            s.UserClick(ParamImportPanel::kImport);
        });
        EXPECT_TRUE(host.messages.empty());
        EXPECT_TRUE(host.closedByHost.empty());
        EXPECT_EQ(param_test::Snapshot(db()), before);
    }
    host.fileAnswers.push_back(kSample);
    host.AnswerDialog("T");
    Open([](Screen& s) {
        s.UserClick(ParamImportPanel::kSelect);
        s.UserClick(ParamImportPanel::kImport);
    });
    EXPECT_EQ(host.MessageTexts(), Strings{param_import::kMsgDone});
    EXPECT_EQ(Rows(db(), "SELECT count(*) FROM DIASLAB"), Strings{"365"});
}

TEST_F(WParametros, ChosenArchiveIsUnpackedThenImported) {
    // An upper-case extension is taken as well.
    std::string zip = dir.file("PARAMETROS.ZIP");
    fs::copy_file(kSampleZip, zip);
    host.fileAnswers.push_back(zip);
    // The file is unpacked into a private folder under TMPDIR, never beside
    // the archive.
    std::string tmp = dir.file("tmp");
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    Open([&](Screen& s) {
        s.UserClick(ParamImportPanel::kSelect);
        // After unpacking, the field shows the member's name, not the archive's path.
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), "Parametros.xml");
        EXPECT_FALSE(fs::is_empty(tmp));
        // Unpacked under TMPDIR, never beside the archive.
        EXPECT_FALSE(fs::exists(dir.file("Parametros.xml")));
        s.UserClick(ParamImportPanel::kImport);
    });
    ::unsetenv("TMPDIR");
    // The archive's path comes first, then the finishing message.
    EXPECT_EQ(host.MessageTexts(), (Strings{zip, param_import::kMsgDone}));
    EXPECT_NE(std::find(host.opened.begin(), host.opened.end(), "wMsg"), host.opened.end());
    // Closing the panel removed the unpacked file and its folder.
    EXPECT_TRUE(fs::is_empty(tmp));  // removed with the panel
    EXPECT_EQ(Rows(db(), "SELECT ParametrosParmFecha FROM PARAMETROS"), Strings{"02/01/2026"});
}

TEST_F(WParametros, ChosenArchiveThatCannotBeUnpackedKeepsItsNameAndMeetsTheHeaderCheck) {
    std::string bad = param_test::WriteFile(dir.file("roto.zip"), "no es un zip");
    std::string before = param_test::Snapshot(db());
    // A good archive first: what it unpacked is not taken after the bad one.
    host.fileAnswers.push_back(kSampleZip);
    host.fileAnswers.push_back(bad);
    Open([&](Screen& s) {
        s.UserClick(ParamImportPanel::kSelect);
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), "Parametros.xml");
        s.UserClick(ParamImportPanel::kSelect);
        // The path keeps the archive's name; Importar then finds no header.
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), bad);
        s.UserClick(ParamImportPanel::kImport);
    });
    Strings texts = host.MessageTexts();
    // Both archive paths, the unpacking failure, then the unreadable-file message.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], kSampleZip);
    EXPECT_EQ(texts[1], bad);
    EXPECT_NE(texts[2].find("No se pudo procesar el archivo comprimido"), std::string::npos) << texts[2];
    EXPECT_EQ(texts[3], param_import::kMsgUnreadable);
    EXPECT_EQ(param_test::Snapshot(db()), before);
}

TEST_F(WParametros, GivenArchiveIsImportedWithoutShowingThePanel) {
    std::string archive = kSampleZip;
    panel().VNObjDsp(archive);
    // The caller's archive argument comes back unchanged.
    EXPECT_EQ(archive, kSampleZip);
    // The panel is never shown on this road.
    EXPECT_EQ(std::find(host.opened.begin(), host.opened.end(), "WPARAMETROS"), host.opened.end());
    EXPECT_EQ(host.MessageTexts(), (Strings{param_import::kMsgStarting, param_import::kMsgDone}));
    EXPECT_EQ(Rows(db(), "SELECT ParametrosParmFecha FROM PARAMETROS"), Strings{"02/01/2026"});
}

// The question the import of a given archive asks while the panel starts,
// answered with the user's input arriving in the same breath (typed ahead
// of a busy program): nothing of it starts on the panel or closes it inside
// the import, which then stores and says what the same answer given slowly
// does.
TEST_F(WParametros, InputBehindTheAnswerToTheStartsQuestionStartsNothing) {
    struct Act {
        const char* what;
        std::function<void(Screen&)> act;
    };
    const Act acts[] = {
        {"Enter", [](Screen& s) { s.UserKey(keys::Enter); }},
        {"a click on Importar", [](Screen& s) { s.UserClick(ParamImportPanel::kImport); }},
        {"a click on Cerrar", [](Screen& s) { s.UserClick(ParamImportPanel::kClose); }},
        {"Escape", [](Screen& s) { s.UserKey(keys::Escape); }},
        {"the close box", [](Screen& s) { s.UserClose(); }},
        {"typing", [](Screen& s) { s.UserType(ParamImportPanel::kFile, kSample); }},
        {"a move of the focus", [](Screen& s) { s.UserFocus(ParamImportPanel::kSelect); }},
    };
    // Each run on a database of its own, installed on the sample's date.
    const auto run = [&](const char* answer, const Act* behind) {
        // Each run gets its own folder and program, with the sample's date stored so the import
        // asks its question.
        testing::TempDir runDir;
        program_.emplace(runDir);
        db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion, ParametrosParmFecha) "
                     "VALUES (0, '1.5', ?)",
                     {Value(*Date::fromYMD(2026, 1, 2))});
        testing::ScriptedHost host;
        host.OnScreen("WDIALOGO", [&](Screen& d) {
            // "T" accepts; any other answer cancels.
            d.UserClick(std::string(answer) == "T" ? "Btn_enter" : "Btn_cancel");
            // The act reaches the panel while the dialog's script is still running, before the
            // import carries on.
            if (behind) behind->act(panel());
        });
        std::string archive = kSampleZip;
        panel().VNObjDsp(archive);
        Strings seen = host.MessageTexts();
        for (const auto& q : host.questions) seen.push_back("? " + q.text);
        for (const auto& name : host.opened) seen.push_back("shown " + name);
        // The row counts of three tables record what the import stored.
        for (const char* table : {"ALICUOTASSELLOS", "DIASLAB", "COTIZACIONES"})
            seen.push_back(std::string(table) + " " +
                           Rows(db(), std::string("SELECT count(*) FROM ") + table).front());
        // Released here, before runDir is destroyed at the end of the lambda.
        program_.reset();
        return seen;
    };
    for (const char* answer : {"T", "F"}) {
        SCOPED_TRACE(answer);
        const Strings slowly = run(answer, nullptr);
        // With "T" the sample's nine quotations are stored; with "F" none are.
        EXPECT_EQ(slowly.back(), std::string(answer) == "T" ? "COTIZACIONES 9" : "COTIZACIONES 0");
        for (const Act& a : acts) {
            SCOPED_TRACE(a.what);
            // The record of every hurried run must equal the one answered slowly.
            EXPECT_EQ(run(answer, &a), slowly);
        }
    }
}

TEST_F(WParametros, GivenArchiveThatCannotBeUnpackedOpensThePanel) {
    std::string before = param_test::Snapshot(db());
    // A path that does not exist, so unpacking fails.
    std::string archive = dir.file("falta.zip");
    bool shown = false;
    Open([&](Screen& s) {
        shown = true;
        EXPECT_EQ(s.Text(ParamImportPanel::kFile), "");
        s.UserClick(ParamImportPanel::kClose);
    }, archive);
    EXPECT_TRUE(shown);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("No se pudo procesar el archivo comprimido"), std::string::npos);
    EXPECT_EQ(param_test::Snapshot(db()), before);
}

TEST_F(WParametros, OpensByNameFromTheMenus) {
    RegisterParameterScreens();
    ASSERT_TRUE(IsScreenRegistered("WPARAMETROS"));
    bool shown = false;
    host.OnScreen("WPARAMETROS", [&](Screen&) { shown = true; });
    std::vector<Value> args{Value(std::string())};
    // The screen opens by its registered name with one empty string argument.
    OpenScreen("WPARAMETROS", args);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace kodavi
