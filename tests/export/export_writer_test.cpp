/*
 * Tests the XML export of declarations. export_file::Execute writes every ticked declaration to
 * one file and sets `written` to 1 when a declaration went out, or 0 when none did or the file
 * could not be written. It also hands back the header's year and month. Full files are compared
 * byte for byte with golden files. Other tests pin how values are rendered under the regional
 * settings, that the real-number form ignores the process C locale, how derived values and missing
 * lookup rows appear, and how AppendEscaped treats characters XML forbids. The regional settings
 * are process-wide, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "export/export_state.h"
#include "export/export_xml_writer.h"
#include "export/export_file.h"
#include "export_fixtures.h"
#include "runtime/values/clock.h"
#include "runtime/values/regional.h"
#include "support/comma_locale.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

namespace fs = std::filesystem;

// Golden files are read from the source tree, so an update run rewrites the checked-in copies
// rather than build-directory ones.
const std::string kGoldenDir = std::string(KODAVI_SOURCE_DIR) + "/tests/export/golden/";

// Compares the file with the golden one byte for byte. With
// KODAVI_UPDATE_GOLDEN=1 in the environment the golden file is written
// instead (review the difference before committing it).
void ExpectGolden(const std::string& file, const std::string& golden) {
    const std::string actual = testing::ReadFile(file);
    if (std::getenv("KODAVI_UPDATE_GOLDEN")) {
        testing::WriteFile(kGoldenDir + golden, actual);
        return;
    }
    const std::string expected = testing::ReadFile(kGoldenDir + golden);
    // An empty expected text stands for an absent or unreadable golden file, so a missing file
    // cannot pass as a match with an empty output.
    ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
    // On a mismatch the whole actual file is printed, ready to compare with the golden one.
    EXPECT_TRUE(actual == expected) << "differs from " << golden << ":\n" << actual;
}

class ExportWriter : public ::testing::Test {
protected:
    void SetUp() override {
        // A default RegionalSettings gives the comma decimal form that the golden files and
        // DerivedValuesAndMissingLookups expect.
        SetRegional(RegionalSettings{});
        export_fixtures::AddReferences(db());
        // Row 0 supplies the version text of the header. NothingTicked deletes it to show an empty
        // Version element.
        db().Execute("INSERT INTO PARAMETROS (ParametrosId, ParametrosVersion) VALUES (0, '1.5')");
    }
    void TearDown() override { SetRegional(RegionalSettings{}); }
    Database& db() { return fresh.db(); }

    // One run; returns `written`.
    int16_t Export(const std::string& path, int16_t type, int16_t& year, int16_t& month) {
        // Starting at -1 makes a run that never assigns `written` visible in the assertion.
        int16_t written = -1;
        export_file::Execute(db(), path, "999999", written, type, year, month);
        return written;
    }

    testing::FreshDatabase fresh;
    testing::TempDir dir;
    // The header's Vn_date and Vn_time come from this clock, which is why the header-only file
    // reads 09:05:07.
    FixedClock clock{Date::fromYMDHMS(2026, 12, 12, 9, 5, 7)};
};

TEST_F(ExportWriter, WritesEveryTickedDeclarationOfAnyAgentAsTheGoldenFile) {
    std::vector<Money> keys = export_fixtures::AddDeclarations(db());
    // A certification exported from a window opened for deeds: type 1, so
    // year and month are 0 whatever the caller held.
    std::string path = dir.file("501_7.xml");
    // Earlier content under the target name must be replaced, not extended, or the golden
    // comparison fails.
    testing::WriteFile(path, "an older file of that name");
    int16_t year = 2020, month = 5;
    EXPECT_EQ(Export(path, 1, year, month), 1);
    EXPECT_EQ(year, 0);
    EXPECT_EQ(month, 0);
    ExpectGolden(path, "deeds.xml");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A single directory entry shows the export leaves no temporary or partial file beside the
    // target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // Certifications: only the type-3 declaration ticked, today's year and
    // month in the header and handed back.
    for (size_t i : {0u, 2u, 3u}) export_fixtures::Tick(db(), keys[i], 0);
    path = dir.file("501_8.xml");
    // With type 3 the exporter fills year and month from the clock and hands them back, replacing
    // the zeros left by the previous run.
    EXPECT_EQ(Export(path, 3, year, month), 1);
    EXPECT_EQ(year, 2026);
    EXPECT_EQ(month, 12);
    ExpectGolden(path, "certifications.xml");
}

TEST_F(ExportWriter, NothingTickedWritesTheHeaderAndAnswersZero) {
    export_fixtures::AddDeclarations(db());
    // Unticking everything and emptying PARAMETROS covers both empty cases in one file: the group
    // element is written empty, and Version has no row to read.
    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 0");
    db().Execute("DELETE FROM PARAMETROS");
    std::string path = dir.file("_1.xml");
    int16_t year = 1, month = 1;
    // A file holding only the header still answers 0, because no declaration was written.
    EXPECT_EQ(Export(path, 1, year, month), 0);
    EXPECT_EQ(testing::ReadFile(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<DATA>\n"
              "  <Programa>8</Programa>\n"
              "  <Version></Version>\n"
              "  <Vn_date>12/12/2026</Vn_date>\n"
              "  <Vn_time>09:05:07</Vn_time>\n"
              "  <Anio>0</Anio>\n"
              "  <Mes>0</Mes>\n"
              "  <DECJURESCRIBANOSSELLOS_Group></DECJURESCRIBANOSSELLOS_Group>\n"
              "</DATA>\n");
}

TEST_F(ExportWriter, AFileThatCannotBeWrittenAnswersZeroAndLeavesNothing) {
    export_fixtures::AddDeclarations(db());
    int16_t year = 0, month = 0;
    // A path inside a directory that does not exist cannot be opened, and the exporter answers 0.
    EXPECT_EQ(Export(dir.file("no-existe/501_1.xml"), 1, year, month), 0);
    fs::create_directory(dir.file("ro"));
    ::chmod(dir.file("ro").c_str(), 0500);
    if (::access(dir.file("ro").c_str(), W_OK) != 0) {  // root writes anyway
        EXPECT_EQ(Export(dir.file("ro/501_1.xml"), 1, year, month), 0);
        // The refused write must not leave a temporary file in the directory either.
        EXPECT_TRUE(fs::is_empty(dir.file("ro")));
    }
    ::chmod(dir.file("ro").c_str(), 0700);
}

// Under the "." decimal setting and another short-date form, each value form.
TEST_F(ExportWriter, ValueFormsFollowTheRegionalSettings) {
    RegionalSettings r;
    r.decimalSeparator = ".";
    r.thousandsSeparator = ",";
    // The pattern d/M/yyyy has no leading zeros, which the date cases below show.
    r.shortDate = "d/M/yyyy";
    SetRegional(r);
    std::vector<Money> keys = export_fixtures::AddDeclarations(db());
    std::string path = dir.file("x.xml");
    int16_t year = 0, month = 0;
    ASSERT_EQ(Export(path, 1, year, month), 1);
    const std::string xml = testing::ReadFile(path);
    const struct {
        const char* element;  // the first occurrence is checked
        const char* text;
    } cases[] = {
        {"MonedaCotizacion", "350.5"},                           // amount with a fraction
        {"DecJurEscribanosSellosEscritur", "123"},               // whole amount
        {"StAgenteResponsableCUIT", "20111111111"},              // no grouping
        {"DecJurEscribanosSellosFecha", "1/3/2024"},              // date
        {"DecJurEscribanosSellosFecACtaT", "1/1/0100"},           // the empty date
        {"Vn_date", "12/12/2026"},
        {"DecJurEscribanosSellosTAFn", "1000"},                   // derived, exact
        {"ActoInmuebleValorIND", "250000.5"},                     // 500001 x 50 / 100
        {"StAgenteForaneoRegNotarial", "680015"},                 // 68 x 10000 + 15
        {"LocCPost", "3600"},                                     // the agent's, for every party
        {"ContratantesLocalidad", "ALTO RIBERA"},
        {"ContratantesCalle", "CALLE 2 &amp; 3 &lt;NORTE&gt;"},
        {"ContratantesDomicilio", "CALLE 2 N45 \"A\" &amp; &lt;B&gt;"},  // control character dropped
        {"DecJurEscribanosSellosObservac", "PRIMERA\nLINEA\tDOS"},
    };
    // Each element's text is taken from its first opening tag up to the next "</". This works
    // because these elements hold no child elements.
    for (const auto& c : cases) {
        const std::string open = std::string("<") + c.element + ">";
        size_t at = xml.find(open);
        ASSERT_NE(at, std::string::npos) << c.element;
        size_t end = xml.find("</", at);
        EXPECT_EQ(xml.substr(at + open.size(), end - at - open.size()), c.text) << c.element;
    }
    // The double of the control sum and a negative amount.
    EXPECT_NE(xml.find("<DecJurEscribanosSellosTAF>-11.75</DecJurEscribanosSellosTAF>"), std::string::npos);
    // 0.1 + 0.2 is not exactly 0.3 as a double, yet RealText prints 0.3, so representation noise
    // is rounded away.
    EXPECT_EQ(regional::RealText(0.1 + 0.2, r), "0.3");
}

// The control sum (a double) follows the regional settings, whatever the
// process locale says about the decimal point.
TEST_F(ExportWriter, TheRealFormFollowsTheRegionalSettingsNotTheProcessLocale) {
    // Without a comma-decimal locale the test is skipped, because the check below would prove
    // nothing.
    testing::TempDir locales;
    if (!testing::UseCommaNumericLocale(locales)) GTEST_SKIP() << "no locale with a decimal comma";
    // Puts the C locale back when the test ends, so the comma locale does not reach later tests.
    testing::RestoreCLocale restore;
    // Shows that the process locale really uses a comma, so every "." result below comes from the
    // regional settings.
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
    RegionalSettings r;
    r.decimalSeparator = ".";
    r.thousandsSeparator = ",";
    const struct {
        double value;
        const char* text;
    } cases[] = {{70602.5, "70602.5"}, {-0.25, "-0.25"}, {0.1 + 0.2, "0.3"}, {1e15, "1E+15"},
                 {1.5e-7, "1.5E-07"}, {123456789012345.6, "123456789012346"}};
    // Very large and very small magnitudes switch to exponent form. The last case shows the output
    // is limited to 15 significant digits, with the .6 rounded up.
    for (const auto& c : cases) EXPECT_EQ(regional::RealText(c.value, r), c.text) << c.value;
    r.decimalSeparator = ",";
    // Only the regional separator decides the decimal mark in the output.
    EXPECT_EQ(regional::RealText(70602.5, r), "70602,5");

    // Resets to the defaults and then changes only the decimal separator, so grouping and the date
    // form stay at their defaults for the export.
    SetRegional(r = RegionalSettings{});
    r.decimalSeparator = ".";
    SetRegional(r);
    std::vector<Money> keys = export_fixtures::AddDeclarations(db());
    // keys[0].raw() / Money::kScale turns the Money key into the whole-number id for the WHERE
    // clause.
    db().Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosChk = 70602.5 "
                 "WHERE DecJurEscribanosSellosid = ?",
                 {Value(keys[0].raw() / Money::kScale)});
    std::string path = dir.file("x.xml");
    int16_t year = 0, month = 0;
    ASSERT_EQ(Export(path, 1, year, month), 1);
    // The stored control sum reaches the file through the same regional real form, with "."
    // despite the process locale.
    EXPECT_NE(testing::ReadFile(path).find("<DecJurEscribanosSellosChk>70602.5</DecJurEscribanosSellosChk>"),
              std::string::npos);
}

TEST_F(ExportWriter, DerivedValuesAndMissingLookups) {
    std::vector<Money> keys = export_fixtures::AddDeclarations(db());
    // The responsible agent of the second written declaration (agent 2) loses
    // its agent row: its register element counts 0 for the registry, never
    // the first declaration's. A missing currency gives an empty text.
    db().Execute("DELETE FROM AGENTESSELLOS WHERE AgentessellosId = ?", {Value(Money::fromInt(2))});
    // The first written declaration uses currency 2, so its MonedaDescripcion becomes empty while
    // the other three still read PESOS.
    db().Execute("DELETE FROM MONEDASELLOS WHERE MonedaId = 2");
    // Share rows of an act number that no act has are not written.
    db().Execute("UPDATE DECJURESCRIBANOSSELLOSLINEAAC1 SET ActoInmuebleValuacion = ?, ActoInmuebleParteIndivisa = ? "
                 "WHERE DecJurEscribanosSellosid = ? AND ActosId = 1",
                 {Value(deed_fixtures::M(1000, 100)), Value(deed_fixtures::M(33, 3330)), Value(keys[0])});
    // No act of keys[0] has act number 99, so this share row must not appear in the file. The last
    // assertion checks this.
    db().Execute("INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC2 (DecJurEscribanosSellosid, ActosId, TasaInmuebleId) "
                 "VALUES (?, 99, 1)", {Value(keys[0])});
    std::string path = dir.file("x.xml");
    int16_t year = 0, month = 0;
    ASSERT_EQ(Export(path, 1, year, month), 1);
    const std::string xml = testing::ReadFile(path);
    // Collects the text of every occurrence of an element in document order, using the same
    // first-"</" rule as the single-element check.
    auto all = [&](const std::string& element) {
        std::vector<std::string> found;
        const std::string open = "<" + element + ">";
        for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
            size_t end = xml.find("</", at);
            found.push_back(xml.substr(at + open.size(), end - at - open.size()));
        }
        return found;
    };
    using S = std::vector<std::string>;
    // Only the second entry differs, because its agent row is gone, and it does not take the
    // 680015 that the neighbouring declarations show.
    EXPECT_EQ(all("StAgenteForaneoRegNotarial"), (S{"680015", "50000", "680015", "680015"}));
    EXPECT_EQ(all("MonedaDescripcion"), (S{"", "PESOS", "PESOS", "PESOS"}));
    // The comma comes from the default regional settings that SetUp restored.
    EXPECT_EQ(all("ActoInmuebleValorIND")[0], "333,3333");  // 1000,01 x 33,333 / 100
    EXPECT_EQ(all("DecJurEscribanosSellosMarca"), (S{"1", "1", "1", "1"}));
    EXPECT_EQ(all("RegistroNotarial"), (S{"0", "0", "0", "0"}));
    EXPECT_EQ(all("AgenteResponsableCodPosLoc"), (S{"", "", "", ""}));
    // The share row of act 99 would appear as these two adjacent tags, so not finding them shows
    // the row was skipped.
    EXPECT_EQ(xml.find("<TasaInmuebleId>1</TasaInmuebleId>\n          <TasaInmuebleIdInm>0<"), std::string::npos);
}

// Tab and line feed pass through, while carriage return becomes a character reference. NUL and the
// other control characters listed are dropped. Bytes that do not form valid UTF-8 are removed, and
// valid multi-byte characters are kept as they are.
TEST(ExportXmlEscaping, DropsWhatXmlForbidsAndEscapesTheRest) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"a&b<c>d", "a&amp;b&lt;c&gt;d"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr&#13;"},
        {std::string("nul\0x", 5), "nulx"},
        {"\x01\x08\x0b\x0c\x1f" "ok", "ok"},
        {"ñandú €", "ñandú €"},
        {"broken \xC3 utf8 \xFF\xFE", "broken  utf8 "},
        {"overlong \xC0\xAF", "overlong "},
        {"surrogate \xED\xA0\x80", "surrogate "},
        {"nonchar \xEF\xBF\xBE", "nonchar "},
        {"emoji \xF0\x9F\x98\x80", "emoji \xF0\x9F\x98\x80"},
    };
    // AppendEscaped appends, so each case starts from a fresh string to keep the cases from
    // mixing.
    for (const auto& c : cases) {
        std::string out;
        export_xml::AppendEscaped(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

}  // namespace
}  // namespace kodavi
