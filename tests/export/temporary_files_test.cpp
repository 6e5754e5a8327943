// The panel that deletes the program's temporary files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "export/temporary_files_panel.h"
#include "export_fixture.h"
#include "runtime/database/program_state.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;
using testing::ExportTest;

// Names like digits_digits.xml or _digits.xml, optionally followed by .zip, and Parametros.xml or
// .zip, in any letter case, must count as temporary. A dot-prefixed copy of such a name followed
// by a six-character letters-and-digits suffix must count too: five characters, a dash, or no
// leading dot all fail.
TEST(TemporaryFiles, OnlyTheProgramsOwnNames) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"501_3.xml", true},      {"501_3.XML", true},        {"501_3.xml.zip", true},
        {"501_3.Xml.ZIP", true},  {"_12.xml", true},          {"_12.xml.zip", true},
        {"Parametros.xml", true}, {"PARAMETROS.ZIP", true},   {"parametros.zip", true},
        {"notas.xml", false},     {"copia.zip", false},       {"501_3.xml.bak", false},
        {"501-3.xml", false},     {"a501_3.xml", false},      {"501_.xml", false},
        {"501_3.zip", false},     {"Parametros.txt", false},  {"xParametros.xml", false},
        // The passing files of an export killed while it wrote.
        {".501_3.xml.AbC123", true},       {"._12.xml.zip.x9Y8z7", true},
        {".notas.xml.AbC123", false},      {".501_3.xml.AbC12", false},
        {".501_3.xml.zip.Ab-123", false},  {"501_3.xml.AbC123", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(temporary_files::IsTemporaryName(c.name), c.temporary) << c.name;
}

class TemporaryFilesTest : public ExportTest {
protected:
    // Clears the replacement remover so that one test's stub does not carry over into the next.
    void TearDown() override {
        temporary_files_testing::SetRemover({});
        ExportTest::TearDown();
    }
    void Touch(const fs::path& p) { testing::WriteFile(p.string(), "x"); }
    // Opens the panel (it returns at once) and confirms it.
    TemporaryFilesPanel& OpenAndConfirm() {
        auto& panel = ScreenInstance<TemporaryFilesPanel>();
        panel.VNObjDsp();
        EXPECT_TRUE(panel.Loaded());
        // All three check boxes must be disabled and unchecked; the confirm click below then runs
        // the deletion and shows its message.
        for (const char* box : {"chkVNVArchivoszip", "chkVNVArchivosaux", "chkVNVArchivosxml"}) {
            EXPECT_FALSE(panel.Enabled(box));
            EXPECT_FALSE(panel.Checked(box));
        }
        panel.UserClick("Btn_enter");
        return panel;
    }
};

TEST_F(TemporaryFilesTest, DeletesOnlyTheProgramsFilesInTheProgramFolder) {
    const fs::path folder = dir.path();
    for (const char* f : {"501_3.xml", "501_3.xml.zip", "_4.XML", "PARAMETROS.ZIP", "Parametros.xml"})
        Touch(folder / f);
    for (const char* f : {"notas.xml", "otro.zip", "VN_DATA.MDB.bak"}) Touch(folder / f);
    // A directory whose name matches the pattern is not a file and must stay.
    fs::create_directory(folder / "7_7.xml");                  // a folder with such a name
    fs::create_directory(folder / "sub");
    Touch(folder / "sub" / "1_1.xml");                         // a subfolder's file
    testing::TempDir outside;
    Touch(outside.path() / "ajeno.xml");
    // A link named like a temporary file: the link itself must survive, and so must the file it
    // points to outside the folder.
    fs::create_symlink(outside.path() / "ajeno.xml", folder / "9_9.xml");  // a link
    // A killed export's passing files go; one another running copy is
    // writing (it holds its lock) stays.
    Touch(folder / ".501_3.xml.AbC123");
    Touch(folder / ".501_3.xml.zip.Zz9Yy8");
    Touch(folder / ".8_8.xml.Writes");
    // The exclusive flock, held until the panel has run, makes this passing file look like one a
    // running copy is still writing, so it must be kept.
    const int writing = ::open((folder / ".8_8.xml.Writes").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    auto& panel = OpenAndConfirm();
    ::close(writing);
    EXPECT_FALSE(fs::exists(folder / ".501_3.xml.AbC123"));
    EXPECT_FALSE(fs::exists(folder / ".501_3.xml.zip.Zz9Yy8"));
    EXPECT_TRUE(fs::exists(folder / ".8_8.xml.Writes"));
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{TemporaryFilesPanel::kMsgDone});
    EXPECT_TRUE(panel.LastSucceeded());
    // After its one message the panel is no longer loaded.
    EXPECT_FALSE(panel.Loaded());  // closed after the message
    for (const char* f : {"501_3.xml", "501_3.xml.zip", "_4.XML", "PARAMETROS.ZIP", "Parametros.xml"})
        EXPECT_FALSE(fs::exists(folder / f)) << f;
    for (const char* f : {"notas.xml", "otro.zip", "VN_DATA.MDB.bak", "7_7.xml", "sub/1_1.xml"})
        EXPECT_TRUE(fs::exists(folder / f)) << f;
    EXPECT_TRUE(fs::is_symlink(folder / "9_9.xml"));
    EXPECT_TRUE(fs::exists(outside.path() / "ajeno.xml"));
}

TEST_F(TemporaryFilesTest, NamesTheFilesItCouldNotDeleteAndDeletesTheRest) {
    const fs::path folder = dir.path();
    for (const char* f : {"501_3.xml", "501_3.xml.zip", "Parametros.zip"}) Touch(folder / f);
    // The stub fails only for 501_3.xml.zip and really removes every other file. The message must
    // be kMsgFailed followed by that one name, while the other two files are deleted.
    temporary_files_testing::SetRemover([](const fs::path& p) {
        if (p.filename() == "501_3.xml.zip") return false;
        return fs::remove(p);
    });
    auto& panel = OpenAndConfirm();
    EXPECT_FALSE(panel.LastSucceeded());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, std::string(TemporaryFilesPanel::kMsgFailed) + "501_3.xml.zip");
    EXPECT_TRUE(fs::exists(folder / "501_3.xml.zip"));
    EXPECT_FALSE(fs::exists(folder / "501_3.xml"));
    EXPECT_FALSE(fs::exists(folder / "Parametros.zip"));
}

// The program folder points at a plain file, so it cannot be listed. The message must start with
// kMsgFailed and contain that path.
TEST_F(TemporaryFilesTest, AFolderThatCannotBeReadIsNoSuccess) {
    Touch(dir.path() / "no_carpeta");
    Program().ProgramFolder = (dir.path() / "no_carpeta").string() + "/";
    auto& panel = OpenAndConfirm();
    EXPECT_FALSE(panel.LastSucceeded());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind(TemporaryFilesPanel::kMsgFailed, 0), 0u);
    EXPECT_NE(host.messages[0].text.find("no_carpeta"), std::string::npos);
}

TEST_F(TemporaryFilesTest, NothingToDeleteStillSucceedsAndCancelDeletesNothing) {
    // The folder holds no matching file, and the run still reports the done message.
    OpenAndConfirm();
    EXPECT_EQ(host.MessageTexts(), std::vector<std::string>{TemporaryFilesPanel::kMsgDone});

    Touch(dir.path() / "501_3.xml");
    auto& panel = ScreenInstance<TemporaryFilesPanel>();
    panel.VNObjDsp();
    // host.opened counts WBORRATEMP twice: once for the run above and once for the first call
    // here. The repeated call must not open it again.
    panel.VNObjDsp();  // already open: nothing changes
    EXPECT_EQ(std::count(host.opened.begin(), host.opened.end(), "WBORRATEMP"), 2);
    // Escape closes the panel without deleting, so the new 501_3.xml is still there.
    panel.UserKey(keys::Escape);
    EXPECT_FALSE(panel.Loaded());
    EXPECT_TRUE(fs::exists(dir.path() / "501_3.xml"));
}

}  // namespace
}  // namespace kodavi
