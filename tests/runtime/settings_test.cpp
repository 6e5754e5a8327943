// Settings file and program folders.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "runtime/database/program_state.h"
#include "runtime/system/settings.h"
#include "support/test_db.h"

using namespace kodavi;

namespace {

using kodavi::testing::WriteFile;
using kodavi::testing::ReadFile;

}  // namespace

// The settings path swaps any extension of the executable for .INI, or adds .INI when there is
// none: /opt/kodavi/kodavi.bin becomes /opt/kodavi/kodavi.INI.
TEST(Settings, FileNameFollowsTheExecutable) {
    EXPECT_EQ(SettingsFileFor("/opt/kodavi/kodavi"), "/opt/kodavi/kodavi.INI");
    EXPECT_EQ(SettingsFileFor("/opt/kodavi/kodavi.bin"), "/opt/kodavi/kodavi.INI");
}

// Each case rewrites or removes the same file and reloads it, so every folder is checked afresh. A
// folder that is missing, empty or blank falls back to the program folder. A folder that is kept
// has its backslashes turned into slashes and gets a trailing slash.
TEST(Settings, DataAndPictureFoldersTable) {
    kodavi::testing::TempDir dir;
    const std::string ini = dir.file("kodavi.INI");
    // This is expected with a trailing slash, although the load below passes the program folder
    // without one.
    const std::string prog = "/opt/kodavi/";
    struct Case {
        const char* name;
        const char* content;  // nullptr: no settings file at all
        const char* data;
        const char* graph;
    } cases[] = {
        {"missing file", nullptr, "/opt/kodavi/", "/opt/kodavi/"},
        {"both present", "[VNFiles]\nDataPath=/srv/datos/\nGraphPath=/srv/img/\n", "/srv/datos/",
         "/srv/img/"},
        {"no trailing slash", "[VNFiles]\nDataPath=/srv/datos\n", "/srv/datos/", "/opt/kodavi/"},
        {"empty value", "[VNFiles]\nDataPath=\nGraphPath=   \n", "/opt/kodavi/", "/opt/kodavi/"},
        {"backslashes", "[VNFiles]\r\nDataPath=datos\\vn\\\r\nGraphPath=\\srv\\img\r\n", "datos/vn/",
         "/srv/img/"},
        {"missing key", "[VNFiles]\nGraphPath=/g/\n", "/opt/kodavi/", "/g/"},
        {"other section only", "[Otros]\nDataPath=/x/\n", "/opt/kodavi/", "/opt/kodavi/"},
        {"names ignore case, quotes dropped", "[vnfiles]\n  datapath = \"/d d/\"\n", "/d d/",
         "/opt/kodavi/"},
        {"comment lines", "[VNFiles]\n;DataPath=/no/\nDataPath=/si/\n", "/si/", "/opt/kodavi/"},
        {"first occurrence wins", "[VNFiles]\nDataPath=/a/\nDataPath=/b/\n", "/a/", "/opt/kodavi/"},
        {"byte-order mark before the first section",
         "\xEF\xBB\xBF[VNFiles]\r\nDataPath=/srv/datos/\r\n", "/srv/datos/", "/opt/kodavi/"},
    };
    for (const auto& c : cases) {
        // Removing first keeps a nullptr case from seeing the file that the case before it wrote.
        // The result is not checked, since the first pass has no file to remove.
        std::remove(ini.c_str());
        if (c.content) WriteFile(ini, c.content);
        LoadProgramSettings(ini, "/opt/kodavi");
        EXPECT_EQ(Program().ProgramFolder, prog) << c.name;
        EXPECT_EQ(Program().DataFolder, c.data) << c.name;
        EXPECT_EQ(Program().PictureFolder, c.graph) << c.name;
        // The loaded path is remembered even when no file existed there.
        EXPECT_EQ(SettingsFile(), ini) << c.name;
    }
}

TEST(Settings, NamedValuesReadAndWrittenKeepingTheRest) {
    kodavi::testing::TempDir dir;
    const std::string ini = dir.file("kodavi.INI");
    // Points Setting and SaveSetting at the temporary file, where no file exists yet.
    SetSettingsFile(ini);

    // No file yet: defaults, and the first write creates it.
    EXPECT_EQ(Setting("Kodavi", "EsperaBloqueo", "2000"), "2000");
    ASSERT_TRUE(SaveSetting("Kodavi", "EsperaBloqueo", "5000"));
    EXPECT_EQ(Setting("Kodavi", "EsperaBloqueo", "2000"), "5000");

    // The file has CRLF lines, a comment and three sections. The expected text below shows that a
    // rewrite keeps them byte for byte and replaces a key where it stands, using the caller's
    // spelling. It also appends a new key at the end of its section, before the blank line, and
    // adds a new section after one blank line.
    WriteFile(ini,
              "; configuracion\r\n[VNFiles]\r\nDataPath=C:\\datos\\\r\n\r\n[Kodavi]\r\n"
              "Provincia=12\r\n\r\n[Otra]\r\nx=1\r\n");
    ASSERT_TRUE(SaveSetting("kodavi", "PROVINCIA", "14"));  // replace, any case
    ASSERT_TRUE(SaveSetting("Kodavi", "PaginaWeb", "https://example.org/a?b=c"));  // add to section
    ASSERT_TRUE(SaveSetting("Nueva", "Clave", "valor con blancos"));  // new section
    EXPECT_EQ(ReadFile(ini),
              "; configuracion\r\n[VNFiles]\r\nDataPath=C:\\datos\\\r\n\r\n[Kodavi]\r\n"
              "PROVINCIA=14\r\nPaginaWeb=https://example.org/a?b=c\r\n\r\n[Otra]\r\nx=1\r\n"
              "\r\n[Nueva]\r\nClave=valor con blancos\r\n");
    EXPECT_EQ(Setting("Kodavi", "Provincia"), "14");
    EXPECT_EQ(Setting("Kodavi", "PaginaWeb"), "https://example.org/a?b=c");
    EXPECT_EQ(Setting("Nueva", "Clave"), "valor con blancos");
    EXPECT_EQ(Setting("Otra", "x"), "1");
    EXPECT_EQ(Setting("Otra", "falta", "def"), "def");

    // A line break would let a value write further keys: refused, file untouched.
    std::string before = ReadFile(ini);
    // Each of three saves is refused before anything is written: a value holding CRLF, a key
    // holding '=', and an empty section name.
    EXPECT_FALSE(SaveSetting("Kodavi", "Provincia", "1\r\n[VNFiles]\r\nDataPath=/x/"));
    EXPECT_FALSE(SaveSetting("Kodavi", "a=b", "1"));
    EXPECT_FALSE(SaveSetting("", "a", "1"));
    EXPECT_EQ(ReadFile(ini), before);

    // A folder that cannot be written: false, nothing created.
    EXPECT_FALSE(WriteSetting(dir.file("no/such/folder.INI"), "A", "b", "c"));
}

// A file that starts with the UTF-8 byte-order mark keeps the mark when rewritten. The mark does
// not hide the first section header from the reader.
TEST(Settings, RewriteKeepsTheByteOrderMark) {
    kodavi::testing::TempDir dir;
    const std::string ini = dir.file("kodavi.INI");
    WriteFile(ini, "\xEF\xBB\xBF[VNFiles]\r\nDataPath=/a/\r\n");
    ASSERT_TRUE(WriteSetting(ini, "VNFiles", "GraphPath", "/g/"));
    EXPECT_EQ(ReadFile(ini), "\xEF\xBB\xBF[VNFiles]\r\nDataPath=/a/\r\nGraphPath=/g/\r\n");
    EXPECT_EQ(ReadSetting(ini, "VNFiles", "DataPath"), "/a/");
}
