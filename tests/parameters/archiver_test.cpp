#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "param_test_util.h"
#include "parameters/archiver.h"
#include "parameters/param_import.h"
#include "parameters/pcomprime_mod.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using param_test::Rows;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;
constexpr std::size_t kLimit = 1024 * 1024;

class Archiver : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(archiver::kDefaultSevenZipPath)) GTEST_SKIP() << "7z is not installed";
    }
    void TearDown() override {
        archiver::OverrideSevenZipPath("");
        ::unsetenv("TMPDIR");
    }

    std::string Script(const std::string& name, const std::string& body) {
        std::string path = param_test::WriteFile(dir.file(name), "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0700);
        return path;
    }
    std::string Zip(const std::string& name, const std::vector<std::string>& files) {
        std::string archive = dir.file(name);
        for (const auto& f : files) EXPECT_TRUE(archiver::AddFile(archive, f, "").ok());
        return archive;
    }

    testing::TempDir dir;
    param_test::MessageCapture messages;
};

TEST_F(Archiver, ExtractsOnlyTheMemberIntoAPrivateFolderThatGoesAwayWithIt) {
    std::string xml = param_test::WriteFile(dir.file("Parametros.xml"), "<a/>");
    std::string other = param_test::WriteFile(dir.file("otro.txt"), "x");
    std::string archive = Zip("p.zip", {xml, other});
    std::unique_ptr<archiver::ExtractedFile> file;
    auto out = archiver::ExtractMember(archive, "Parametros.xml", file, kLimit);
    ASSERT_TRUE(out.ok()) << out.detail;
    ASSERT_TRUE(file);
    std::string folder = file->folder();
    EXPECT_NE(folder, dir.path().string());
    EXPECT_EQ(fs::path(file->path()).filename(), "Parametros.xml");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    file.reset();
    EXPECT_FALSE(fs::exists(folder));

    // An archive made where letter case does not count may spell the name
    // otherwise; a file of that name in a subfolder is not taken.
    fs::create_directory(dir.file("upper"));
    std::string upper = param_test::WriteFile(dir.file("upper/PARAMETROS.XML"), "<b/>");
    std::string upperArchive = Zip("upper.zip", {upper});
    ASSERT_TRUE(archiver::ExtractMember(upperArchive, "Parametros.xml", file, kLimit).ok());
    EXPECT_EQ(fs::path(file->path()).filename(), "Parametros.xml");
    EXPECT_EQ(param_test::ReadFile(file->path()), "<b/>");
    fs::create_directory(dir.file("deep"));
    param_test::WriteFile(dir.file("deep/Parametros.xml"), "<c/>");
    std::string deepArchive = dir.file("deep.zip");
    ASSERT_TRUE(archiver::Run({"a", "--", deepArchive, dir.file("deep")}).ok());
    EXPECT_EQ(archiver::ExtractMember(deepArchive, "Parametros.xml", file, kLimit).status, archiver::Status::NoMember);
}

TEST_F(Archiver, FailuresAreToldApartAndLeaveNothingBehind) {
    std::string tmp = dir.file("tmp");
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    std::string other = param_test::WriteFile(dir.file("otro.txt"), "x");
    std::string noMember = Zip("sin.zip", {other});
    std::string garbage = param_test::WriteFile(dir.file("roto.zip"), "esto no es un zip");
    struct Case {
        const char* name;
        std::string program;  // "" : the real one
        std::string archive;
        archiver::Status status;
        const char* messagePart;
    } cases[] = {
        {"no archiver", dir.file("no-existe/7z"), noMember, archiver::Status::NotFound, "No se encuentra la utilidad"},
        {"relative path", "7z", noMember, archiver::Status::NotFound, "No se encuentra la utilidad"},
        {"failing archiver", Script("7z-falla", "echo 'ERROR: disco lleno' >&2; exit 2"), noMember,
         archiver::Status::Failed, "disco lleno"},
        {"broken archive", "", garbage, archiver::Status::Failed, "código 2"},
        {"no member", "", noMember, archiver::Status::NoMember, "no contiene el archivo Parametros.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        archiver::OverrideSevenZipPath(c.program);
        std::unique_ptr<archiver::ExtractedFile> file;
        auto out = archiver::ExtractMember(c.archive, "Parametros.xml", file, kLimit);
        EXPECT_EQ(out.status, c.status);
        EXPECT_FALSE(file);
        std::string text = archiver::DescribeFailure(out, c.archive, "Parametros.xml");
        EXPECT_NE(text.find(c.messagePart), std::string::npos) << text;
    }
    // No temporary folder is left over.
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(Archiver, TheExactNameWinsAndTwoOtherSpellingsAreRefusedByName) {
    std::string tmp = dir.file("tmp");
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    auto fileIn = [&](const std::string& folder, const std::string& name, const std::string& text) {
        fs::create_directories(dir.file(folder));
        return param_test::WriteFile(dir.file(folder + "/" + name), text);
    };
    // The directory order puts the other spelling first.
    std::string both = Zip("both.zip", {fileIn("a", "PARAMETROS.XML", "<upper/>"),
                                        fileIn("b", "Parametros.xml", "<exact/>")});
    std::unique_ptr<archiver::ExtractedFile> file;
    ASSERT_TRUE(archiver::ExtractMember(both, "Parametros.xml", file, kLimit).ok());
    EXPECT_EQ(param_test::ReadFile(file->path()), "<exact/>");
    file.reset();

    std::string twoOther = Zip("two.zip", {fileIn("c", "PARAMETROS.XML", "<upper/>"),
                                           fileIn("d", "parametros.xml", "<lower/>")});
    auto out = archiver::ExtractMember(twoOther, "Parametros.xml", file, kLimit);
    EXPECT_EQ(out.status, archiver::Status::Ambiguous);
    EXPECT_FALSE(file);
    std::string text = archiver::DescribeFailure(out, twoOther, "Parametros.xml");
    EXPECT_NE(text.find("PARAMETROS.XML"), std::string::npos) << text;
    EXPECT_NE(text.find("parametros.xml"), std::string::npos) << text;
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(Archiver, AMemberPastTheLimitIsRefusedWithoutFillingTheDisk) {
    std::string tmp = dir.file("tmp");
    fs::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // Eight times the limit of zeros packs into a few kilobytes.
    fs::create_directory(dir.file("big"));
    std::string big = dir.file("big/Parametros.xml");
    {
        std::ofstream out(big, std::ios::binary);
        std::string zeros(kLimit, '\0');
        for (int i = 0; i < 8; ++i) out << zeros;
    }
    std::string archive = Zip("bomba.zip", {big});
    ASSERT_LT(fs::file_size(archive), kLimit / 8);
    std::unique_ptr<archiver::ExtractedFile> file;
    auto out = archiver::ExtractMember(archive, "Parametros.xml", file, kLimit);
    EXPECT_EQ(out.status, archiver::Status::TooLarge);
    EXPECT_FALSE(file);
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_NE(archiver::DescribeFailure(out, archive, "Parametros.xml").find("1 MB"), std::string::npos);

    // A directory that understates the size: the unpacking stops at the
    // limit all the same, and what it wrote goes away.
    std::string liar = Script("7z-miente",
                              "case \"$1\" in\n"
                              "  l) printf -- '--\\nPath = x.zip\\n\\n----------\\nPath = Parametros.xml\\n"
                              "Folder = -\\nSize = 10\\n\\n' ;;\n"
                              "  e) head -c 3000000 /dev/zero ;;\n"
                              "esac");
    archiver::OverrideSevenZipPath(liar);
    out = archiver::ExtractMember(archive, "Parametros.xml", file, kLimit);
    EXPECT_EQ(out.status, archiver::Status::TooLarge);
    EXPECT_FALSE(file);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(Archiver, PacksWithAPasswordAndTellsFailuresToTheCaller) {
    std::string xml = param_test::WriteFile(dir.file("export.xml"), "<DDJJ/>");
    std::string archive = xml + ".zip";
    std::string password = "20123456";
    int16_t mode = 1, result = -1;
    PCOMPRIME_MOD::Execute(archive, xml, mode, password, result);
    EXPECT_EQ(result, 0);
    // Without the password the member cannot be read.
    std::unique_ptr<archiver::ExtractedFile> file;
    EXPECT_EQ(archiver::ExtractMember(archive, "export.xml", file, kLimit).status, archiver::Status::Failed);
    auto listed = archiver::Run({"x", "-y", "-p" + password, "-o" + dir.file("out"), "--", archive});
    EXPECT_TRUE(listed.ok()) << listed.detail;
    EXPECT_TRUE(fs::exists(dir.file("out/export.xml")));

    archiver::OverrideSevenZipPath(dir.file("falta/7z"));
    PCOMPRIME_MOD::Execute(archive, xml, mode, password, result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0].rfind("No se encuentra la utilidad de compresión de archivos 7z", 0), 0u);

    archiver::OverrideSevenZipPath(Script("7z-falla", "exit 7"));
    PCOMPRIME_MOD::Execute(archive, xml, mode, password, result);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(messages.texts.size(), 1u);  // the caller reports it
}

TEST_F(Archiver, TheArchiveRoadImportsTheSampleAndNeverReadsAStaleFile) {
    testing::FreshDatabase fresh;
    Database& db = fresh.db();
    db.Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
    param_import::Ui ui;
    std::vector<std::string> log;
    ui.log = [&](const std::string& l) { log.push_back(l); };

    std::string sample = std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.zip";
    auto r = param_import::ImportArchive(db, sample, ui);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, param_import::Result::Imported);
    EXPECT_EQ(messages.texts, (Strings{param_import::kMsgStarting, param_import::kMsgDone}));
    EXPECT_EQ(Rows(db, "SELECT ParametrosParmFecha FROM PARAMETROS"), Strings{"02/01/2026"});

    // An archive without the member: refused, even with a Parametros.xml
    // lying in the current folder.
    messages.texts.clear();
    std::string before = param_test::Snapshot(db);
    std::string other = param_test::WriteFile(dir.file("otro.txt"), "x");
    std::string noMember = Zip("sin.zip", {other});
    fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    fs::copy_file(std::string(KODAVI_SOURCE_DIR) + "/samples/Parametros.xml", dir.file("Parametros.xml"));
    auto stale = param_import::ImportArchive(db, noMember, ui);
    fs::current_path(cwd);
    EXPECT_FALSE(stale);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("no contiene el archivo Parametros.xml"), std::string::npos);
    EXPECT_EQ(param_test::Snapshot(db), before);

    // The archive road checks the stored version like the panel does.
    messages.texts.clear();
    db.Execute("UPDATE PARAMETROS SET ParametrosVersion = '2', ParametrosParmFecha = ?", {Value(Date::empty())});
    EXPECT_EQ(param_import::ImportArchive(db, sample, ui), param_import::Result::LowerVersion);
    EXPECT_EQ(messages.texts, (Strings{param_import::kMsgStarting, param_import::kMsgLowerVersion}));
}

}  // namespace
}  // namespace kodavi
