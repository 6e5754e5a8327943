// The colour, font, printer, save and picture dialogs and the calculator,
// through the scripted host.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/database/program_state.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/screens/common_dialogs.h"
#include "runtime/screens/pocket_calculator.h"
#include "runtime/system/registry_access.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::ScriptedHost;

// The host's colour answers are used in call order. The first call gets 0x3366CC and returns 1.
// The second call gets a cancel: it returns 0 and sets both the colour and ret to 0, instead of
// leaving 0x3366CC in place.
TEST(CommonDialogs, ColourStartsAtTheDefaultAndCancelGivesZero) {
    ScriptedHost host;
    host.colorAnswers = {0x3366CCu, std::nullopt};
    uint32_t colour = 7;
    int ret = -1;
    // The text argument is the colour the dialog starts at: "255" reaches the host as 255, as
    // colorShown records.
    EXPECT_EQ(common_dialogs::SelectColor(colour, "255", ret), 1);
    EXPECT_EQ(colour, 0x3366CCu);
    EXPECT_EQ(ret, 1);
    // "rojo" is not a number, so the dialog starts at 0. The second entry of colorShown bears this
    // out.
    EXPECT_EQ(common_dialogs::SelectColor(colour, "rojo", ret), 0);
    EXPECT_EQ(colour, 0u);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(host.colorShown, (std::vector<uint32_t>{255u, 0u}));
}

// The style comes back as one letter per flag that is set, in a fixed order: bold, underline and
// strike-out give "BUS". A cancel empties the name and style, zeroes the size and returns 0.
TEST(CommonDialogs, FontGivesNameSizeAndTheStyleLettersInOrder) {
    ScriptedHost host;
    host.fontAnswers = {FontChoice{.name = "Arial", .size = 10.5, .bold = true, .underline = true,
                                   .strikeOut = true},
                        std::nullopt};
    std::string name, style;
    double size = 0;
    int ret = -1;
    EXPECT_EQ(common_dialogs::SelectFont(name, size, style, ret), 1);
    EXPECT_EQ(name, "Arial");
    EXPECT_EQ(size, 10.5);
    EXPECT_EQ(style, "BUS");
    // The second call takes the std::nullopt answer. It clears the Arial result of the first call
    // rather than keeping it.
    EXPECT_EQ(common_dialogs::SelectFont(name, size, style, ret), 0);
    EXPECT_EQ(name, "");
    EXPECT_EQ(size, 0);
    EXPECT_EQ(style, "");
    EXPECT_EQ(ret, 0);
}

// A printer job opened as the documents open theirs (A4 portrait: paper code
// 9, 16838 by 11906 twips), naming no printer; the document as opened.
ReportDocument DocumentJobNamingNoPrinter() {
    int handle = 0, px = 96, py = 96;
    // Only handle is read back afterwards. The job names no printer: the printer strings are
    // empty.
    print_jobs::VnPrInit(&handle, report_destination::kPrinter, &px, &py, 0, "", "", "", 2, 1, 9,
                         16838, 11906, 0, 1, 1, 0, 1, 1);
    // OpenDocument may give null, which yields a default ReportDocument. The document is copied
    // before VnEndPrn ends the job, so the returned value does not depend on the job staying open.
    const ReportDocument* doc = print_jobs::OpenDocument(handle);
    const ReportDocument opened = doc ? *doc : ReportDocument{};
    print_jobs::VnEndPrn(handle, 0);
    return opened;
}

// ChosenPrinter() returns process-wide state by reference. It is saved first and written back at
// the end so that later tests find it as it was.
TEST(CommonDialogs, ThePrinterChosenIsWhereJobsThatNameNoneGo) {
    ScriptedHost host;
    auto saved = print_jobs::ChosenPrinter();
    host.printerAnswers = {PrinterChoice{.name = "Oficina", .copies = 3, .color = false, .duplex = 2,
                                         .colorModes = {1, 2}, .duplexModes = {1, 2, 3}},
                           std::nullopt};
    std::string selected;
    int ret = -1;
    EXPECT_EQ(common_dialogs::SelectPrinter(selected, ret), 1);
    EXPECT_EQ(selected, "Oficina");

    // A job that names no printer takes the chosen one's settings. With copies 3, color false and
    // duplex 2, the job gets copies 3, color 1 and duplex 2. A colour answer of true gives 2, as
    // the last row of the copies test shows.
    const ReportPrintSettings settings = DocumentJobNamingNoPrinter().settings;
    EXPECT_EQ(settings.printerName, "Oficina");
    EXPECT_EQ(settings.copies, 3);
    EXPECT_EQ(settings.color, 1);
    EXPECT_EQ(settings.duplex, 2);

    // Cancelled: the printer stays the one chosen before.
    EXPECT_EQ(common_dialogs::SelectPrinter(selected, ret), 0);
    EXPECT_EQ(selected, "");
    EXPECT_EQ(print_jobs::ChosenPrinter().name, "Oficina");
    print_jobs::ChosenPrinter() = saved;
}

// The paper size, bin, quality and orientation go with the printer only where
// it takes them; a job that names no printer takes its bin and quality, but
// keeps the A4 portrait it was opened with.
TEST(CommonDialogs, APrinterKeepsOnlyWhatItTakesAndAJobKeepsItsA4Portrait) {
    ScriptedHost host;
    const auto saved = print_jobs::ChosenPrinter();
    // In the first answer each value is in its list: paper 8 in {9, 8}, bin 2 in {1, 2} and
    // quality 600 in {300, 600}. All are kept, and landscape becomes orientation 2. The second
    // answer lists none of its values and does not take orientation.
    host.printerAnswers = {
        PrinterChoice{.name = "Oficina", .landscape = true, .paperSize = 8, .paperBin = 2,
                      .quality = 600, .paperSizes = {9, 8}, .paperBins = {1, 2},
                      .qualities = {300, 600}},
        PrinterChoice{.name = "Recibos", .landscape = false, .paperSize = 1, .paperBin = 4,
                      .quality = 1200, .paperSizes = {9}, .paperBins = {1}, .qualities = {300},
                      .takesOrientation = false}};
    std::string selected;
    int ret = -1;
    ASSERT_EQ(common_dialogs::SelectPrinter(selected, ret), 1);
    // The reference stays bound to the shared settings, so after the second SelectPrinter it shows
    // the new name with the old paper, bin, quality and orientation.
    const print_jobs::PrinterSettings& chosen = print_jobs::ChosenPrinter();
    EXPECT_EQ(chosen.paperSize, 8);
    EXPECT_EQ(chosen.paperBin, 2);
    EXPECT_EQ(chosen.quality, 600);
    EXPECT_EQ(chosen.orientation, 2);

    const ReportDocument job = DocumentJobNamingNoPrinter();
    EXPECT_EQ(job.settings.printerName, "Oficina");
    // The job was opened as A4 portrait (orientation 1, paper 9), and it keeps both even though
    // the printer was chosen as landscape on paper 8.
    EXPECT_EQ(job.settings.orientation, 1);
    EXPECT_EQ(job.settings.paperSize, 9);
    EXPECT_LT(job.pageWidth, job.pageHeight);
    EXPECT_EQ(job.settings.defaultSource, 2);
    EXPECT_EQ(job.settings.quality, 600);

    // A printer that takes none of them: the earlier values stay.
    ASSERT_EQ(common_dialogs::SelectPrinter(selected, ret), 1);
    EXPECT_EQ(chosen.name, "Recibos");
    EXPECT_EQ(chosen.paperSize, 8);
    EXPECT_EQ(chosen.paperBin, 2);
    EXPECT_EQ(chosen.quality, 600);
    EXPECT_EQ(chosen.orientation, 2);
    print_jobs::ChosenPrinter() = saved;
}

// The copies, colour and sides too go with the printer only where it takes
// them: one copy every printer takes, more only one that makes copies.
TEST(CommonDialogs, APrinterKeepsOnlyTheCopiesColourAndSidesItTakes) {
    // Each answer changes only what its printer takes, so values carry over between rows.
    // Receipts: it takes no copies, so 3 stays. Its colorModes {1} and duplexModes {1} refuse
    // colour 2 and sides 2, so 1 and 3 stay. ReceiptsOnce: one copy is always taken, giving 1, 1,
    // 1. ColourOffice: colour true gives 2, and sides 4 is not offered, so the earlier 1 stays.
    ScriptedHost host;
    const auto saved = print_jobs::ChosenPrinter();
    const PrinterChoice office{.name = "Oficina", .copies = 3, .color = false, .duplex = 3,
                               .colorModes = {1, 2}, .duplexModes = {1, 2, 3}};
    const PrinterChoice receipts{.name = "Recibos", .copies = 2, .color = true, .duplex = 2,
                                 .takesCopies = false, .colorModes = {1}, .duplexModes = {1}};
    PrinterChoice receiptsOnce = receipts;
    receiptsOnce.copies = 1;
    receiptsOnce.color = false;
    receiptsOnce.duplex = 1;
    PrinterChoice colourOffice = office;
    colourOffice.color = true;
    colourOffice.duplex = 4;  // no such sides
    host.printerAnswers = {office, receipts, receiptsOnce, colourOffice};
    struct Expected {
        const char* printer;
        int copies, color, duplex;
    };
    // The reference is read after each call, so each row sees the state left by the rows before
    // it.
    const print_jobs::PrinterSettings& chosen = print_jobs::ChosenPrinter();
    for (const Expected& e : {Expected{"Oficina", 3, 1, 3}, Expected{"Recibos", 3, 1, 3},
                              Expected{"Recibos", 1, 1, 1}, Expected{"Oficina", 3, 2, 1}}) {
        std::string selected;
        int ret = -1;
        ASSERT_EQ(common_dialogs::SelectPrinter(selected, ret), 1);
        EXPECT_EQ(selected, e.printer);
        EXPECT_EQ(chosen.copies, e.copies) << e.printer;
        EXPECT_EQ(chosen.color, e.color) << e.printer;
        EXPECT_EQ(chosen.duplex, e.duplex) << e.printer;
        // Each row also checks that a job naming no printer gets the same copies, colour and
        // sides.
        const ReportPrintSettings job = DocumentJobNamingNoPrinter().settings;
        EXPECT_EQ(job.copies, e.copies) << e.printer;
        EXPECT_EQ(job.color, e.color) << e.printer;
        EXPECT_EQ(job.duplex, e.duplex) << e.printer;
    }
    print_jobs::ChosenPrinter() = saved;
}

TEST(CommonDialogs, SaveProposesTheNameAndPictureOpensNothing) {
    ScriptedHost host;
    testing::TempDir dir;
    // The third answer is never used. Its presence shows that SelectPicture takes no file answer
    // from the host.
    host.fileAnswers = {dir.file("lista.htm"), std::nullopt, dir.file("logo.jpg")};
    std::string selected;
    int ret = -1;
    // The proposed name is empty, so the host is offered NONAME.EXT. The extension "htm" becomes
    // the filter pattern "*.htm".
    EXPECT_EQ(common_dialogs::SaveFile(selected, dir.path().string(), "", "htm", "Guardar", ret), 1);
    EXPECT_EQ(selected, dir.file("lista.htm"));
    // The std::nullopt answer makes this call return 0. Its request still carried "lista.htm" as
    // the proposed name.
    EXPECT_EQ(common_dialogs::SaveFile(selected, "", "lista.htm", "", "", ret), 0);
    ASSERT_EQ(host.fileRequests.size(), 2u);
    EXPECT_TRUE(host.fileRequests[0].save);
    EXPECT_FALSE(host.fileRequests[0].mustExist);
    EXPECT_EQ(host.fileRequests[0].proposedName, "NONAME.EXT");
    EXPECT_EQ(host.fileRequests[0].filters[0].patterns, std::vector<std::string>{"*.htm"});
    EXPECT_EQ(host.fileRequests[1].proposedName, "lista.htm");

    // The picture choice returns at once, empty, without asking the host.
    selected = "logo.jpg";
    ret = -1;
    // SelectPicture empties the selection, sets ret to 0 and returns 0. The host's request and
    // answer counts are unchanged.
    EXPECT_EQ(common_dialogs::SelectPicture(selected, "", "Imagen", "", ret), 0);
    EXPECT_EQ(selected, "");
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(host.fileRequests.size(), 2u);
    EXPECT_EQ(host.fileAnswers.size(), 1u);
}

// The callback runs when the screen named Calc opens. It checks that the display starts at "0",
// then clicks Off, which closes the screen. After that VnCalculator returns 1 and sets ret to 1.
TEST(CommonDialogs, TheCalculatorIsTheProgramsOwn) {
    ScriptedHost host;
    host.OnScreen("Calc", [](Screen& s) {
        EXPECT_EQ(s.Text(PocketCalculator::kDisplay), "0");
        s.UserClick(PocketCalculator::kOff);
    });
    int ret = 0;
    EXPECT_EQ(common_dialogs::VnCalculator(ret), 1);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(host.opened, std::vector<std::string>{"Calc"});
}

// Values live in the given ini file. The root name matches in any case, but the path below it is
// case-sensitive, which is why SOFTWARE reads "". Numbers read back as text, for example 42 as
// "42". A second RegistryAccess on the same file sees what the first one wrote.
TEST(RegistryAccess, ValuesByTheirFullPathInTheProgramsOwnStore) {
    testing::TempDir dir;
    RegistryAccess reg(dir.file("registro.ini"));
    EXPECT_EQ(reg.WriteRegKey("HKEY_CURRENT_USER\\Software\\Kodavi\\Ultimo", Value("A:\\")), 0);
    EXPECT_EQ(reg.WriteRegKey("hkey_current_user\\Software\\Kodavi\\Veces", Value(42)), 0);
    EXPECT_EQ(reg.WriteRegKey("HKEY_USERS\\Raiz", Value("arriba")), 0);
    EXPECT_EQ(reg.ReadRegKey("HKEY_CURRENT_USER\\SOFTWARE\\Kodavi\\Ultimo"), "");  // keys keep their case
    EXPECT_EQ(reg.ReadRegKey("Hkey_Current_User\\Software\\Kodavi\\Ultimo"), "A:\\");
    EXPECT_EQ(reg.ReadRegKey("HKEY_CURRENT_USER\\Software\\Kodavi\\Veces"), "42");
    EXPECT_EQ(reg.ReadRegKey("HKEY_USERS\\Raiz"), "arriba");
    EXPECT_EQ(reg.ReadRegKey("HKEY_LOCAL_MACHINE\\Software\\Kodavi\\Ultimo"), "");
    EXPECT_EQ(RegistryAccess(dir.file("registro.ini")).ReadRegKey("HKEY_CURRENT_USER\\Software\\Kodavi\\Veces"),
              "42");  // kept for the next run

    // Each of these paths is refused on write and create with kInvalidParameter and reads as "":
    // an unknown root, no root, an empty key, a trailing backslash, a slash inside a name, and an
    // empty segment.
    for (const std::string& bad : {std::string("HKEY_NADA\\Software\\X"), std::string("Software\\X"),
                                   std::string("HKEY_CURRENT_USER\\"), std::string("HKEY_CURRENT_USER\\A\\"),
                                   std::string("HKEY_CURRENT_USER\\A/B\\C"),
                                   std::string("HKEY_CURRENT_USER\\A\\\\C")}) {
        EXPECT_EQ(reg.WriteRegKey(bad, Value("x")), RegistryAccess::kInvalidParameter) << bad;
        EXPECT_EQ(reg.ReadRegKey(bad), "") << bad;
        EXPECT_EQ(reg.CreateRegKey(bad), RegistryAccess::kInvalidParameter) << bad;
    }
    // 1 << 40 is 1099511627776, which is beyond any 32-bit integer, and the write is refused.
    EXPECT_EQ(reg.WriteRegKey("HKEY_CURRENT_USER\\A\\B", Value(int64_t{1} << 40)),
              RegistryAccess::kInvalidParameter);
    int handle = 0;
    // CreateRegKeyNoCl returns 0 and sets handle to 1. CreateRegKey on the same path then also
    // returns 0.
    EXPECT_EQ(reg.CreateRegKeyNoCl("HKEY_CLASSES_ROOT\\Kodavi\\Nuevo", handle), 0);
    EXPECT_EQ(handle, 1);
    EXPECT_EQ(reg.CreateRegKey("HKEY_CLASSES_ROOT\\Kodavi\\Nuevo"), 0);
}

}  // namespace
}  // namespace kodavi
