#include "printing/report_kit.h"

#include <gtest/gtest.h>

#include "documents_fixture.h"
#include "runtime/reports/report_bridge.h"

namespace kodavi {
namespace {

// What FittedWords draws for an address in a box of the declaration (347 to
// 620, no room beside it) and of the college slip (214 to 379, room up to
// 389, a second line from under its label at 163, 109): the face's size
// when it fits, smaller letters down to 6 points, the room of the row, and
// last two lines of 6 points broken at a blank.
TEST(ReportKit, AnAddressIsPrintedWholeInItsBox) {
    struct Line {
        std::string text;
        int size, top, right, left = 0;  // 0: the box's left
    };
    struct Case {
        std::string address;
        int right, roomRight;
        std::vector<Line> lines;
    };
    const std::string s70 = "GENERAL JUAN MANUEL DE ROSAS 1234 PISO 10 DEPTO 7 -PUERTO LENAR-VALDOR";
    const std::string word(60, 'X');
    const std::vector<Case> cases = {
        {"SAN MARTIN 55   ", 620, 620, {{"SAN MARTIN 55", 9, 100, 620}}},
        {std::string(40, 'A'), 620, 620, {{std::string(40, 'A'), 8, 100, 620}}},
        {std::string(56, 'A'), 620, 620, {{std::string(56, 'A'), 6, 100, 620}}},
        {s70, 620, 620,
         {{"GENERAL JUAN MANUEL DE ROSAS 1234 PISO 10 DEPTO 7", 6, 100, 620},
          {"-PUERTO LENAR-VALDOR", 6, 108, 620}}},
        {word + " UNO", 620, 620, {{word.substr(0, 56), 6, 100, 620}, {"XXXX UNO", 6, 108, 620}}},
        {std::string(35, 'B'), 379, 389, {{std::string(35, 'B'), 6, 100, 389}}},
        {s70, 379, 389,
         {{"GENERAL JUAN MANUEL DE ROSAS 1234", 6, 100, 389},
          {"PISO 10 DEPTO 7 -PUERTO LENAR-VALDOR", 6, 108, 389}}},
        // No blank within the first line leaves a rest short enough for
        // the box: the rest starts under the label.
        {"AVENIDA PRESIDENTE JUAN DOMINGO PERON 1234 PISO 1 -PUERTO LENAR-VALDOR", 379, 389,
         {{"AVENIDA PRESIDENTE JUAN DOMINGO", 6, 100, 389},
          {"PERON 1234 PISO 1 -PUERTO LENAR-VALDOR", 6, 109, 389, 163}}},
        // A rest too long even from the label is broken where the first
        // line is full.
        {"AVENIDA " + word, 379, 389,
         {{"AVENIDA " + word.substr(0, 28), 6, 100, 389}, {word.substr(28), 6, 108, 389}}},
    };
    const int left[] = {347, 214};
    testing::ScriptedHost host;
    auto output = std::make_shared<testing::CaptureOutput>();
    auto previous = print_jobs::SetReportOutput(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const int l = c.right == 620 ? left[0] : left[1];
        ASSERT_NE(report_kit::OpenJob("Domicilio"), 0);
        ReportBridge::Instance().VNNewPage();
        std::optional<report_kit::Wrapback> wrapback;
        if (l == left[1]) wrapback = report_kit::Wrapback{163, 109};
        report_kit::FittedWords(report_kit::kValue, c.address, l, 100, c.right, 114, c.roomRight,
                                true, wrapback);
        EXPECT_EQ(ReportBridge::Instance().Font().size, report_kit::kValue.size);
        report_kit::CloseJob();
        ASSERT_FALSE(output->documents.empty());
        const auto& items = output->documents.back().pages.at(0).items;
        ASSERT_EQ(items.size(), c.lines.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].text, c.lines[i].text);
            EXPECT_EQ(items[i].font.size, c.lines[i].size);
            EXPECT_EQ(items[i].top, c.lines[i].top);
            EXPECT_EQ(items[i].left, c.lines[i].left ? c.lines[i].left : l);
            EXPECT_EQ(items[i].right, c.lines[i].right);
        }
    }
    print_jobs::SetReportOutput(previous);
}

// What WrappedText draws for a text in a box 451 units wide: its own lines
// (at "\n" or "\r\n"), each broken at blanks as wide as the box, each
// centred, at 9 points when they fit the box's height, else smaller down to
// 6; lines too many even then are printed as one run of words.
TEST(ReportKit, AWrappedTextIsPrintedWholeInItsBox) {
    struct Case {
        std::string text;
        int bottom;  // the box's, from a top of 100
        int size;
        std::vector<std::string> lines;
    };
    const std::string said =
        "SE DEJA CONSTANCIA QUE EL INMUEBLE SE ENCUENTRA LIBRE DE GRAVAMENES E INHIBICIONES "
        "SEGUN CERTIFICADOS 4512 Y 4513 DEL RP";
    const std::vector<Case> cases = {
        {"  OBSERVACION ", 278, 9, {"OBSERVACION"}},
        {said, 278, 9,
         {"SE DEJA CONSTANCIA QUE EL INMUEBLE SE ENCUENTRA LIBRE DE",
          "GRAVAMENES E INHIBICIONES SEGUN CERTIFICADOS 4512 Y 4513 DEL", "RP"}},
        // Three lines of 9 points, or two of 8, are taller than the box.
        {said, 124, 7,
         {"SE DEJA CONSTANCIA QUE EL INMUEBLE SE ENCUENTRA LIBRE DE GRAVAMENES E",
          "INHIBICIONES SEGUN CERTIFICADOS 4512 Y 4513 DEL RP"}},
        {std::string(70, 'X') + " FIN", 278, 9, {std::string(62, 'X'), std::string(8, 'X') + " FIN"}},
        {"VENTA CON POSESION\nSALDO HIPOTECARIO\nTERCERA LINEA", 278, 9,
         {"VENTA CON POSESION", "SALDO HIPOTECARIO", "TERCERA LINEA"}},
        // Blanks about each line and the breaks before and after the text
        // go; a blank line between two keeps its place.
        {"\r\nVENTA CON POSESION  \r\n  SALDO HIPOTECARIO\r\n\r\nFIN\r\n", 278, 9,
         {"VENTA CON POSESION", "SALDO HIPOTECARIO", "", "FIN"}},
        {"PAGO\n" + said, 278, 9,
         {"PAGO", "SE DEJA CONSTANCIA QUE EL INMUEBLE SE ENCUENTRA LIBRE DE",
          "GRAVAMENES E INHIBICIONES SEGUN CERTIFICADOS 4512 Y 4513 DEL", "RP"}},
        // Thirteen lines of 9 points are taller than the box, of 8 not.
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13", 278, 8,
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}},
        // Twenty lines, even of 6 points, are: one run of words.
        {"A\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nK\nL\nM\nN\nO\nP\nQ\nR\n\nS", 278, 9,
         {"A B C D E F G H I J K L M N O P Q R S"}},
    };
    testing::ScriptedHost host;
    auto output = std::make_shared<testing::CaptureOutput>();
    auto previous = print_jobs::SetReportOutput(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_NE(report_kit::OpenJob("Observaciones"), 0);
        ReportBridge::Instance().VNNewPage();
        report_kit::WrappedText(report_kit::kValue, c.text, 11, 100, 462, c.bottom, 1);
        EXPECT_EQ(ReportBridge::Instance().Font().size, report_kit::kValue.size);
        report_kit::CloseJob();
        ASSERT_FALSE(output->documents.empty());
        const auto& items = output->documents.back().pages.at(0).items;
        ASSERT_EQ(items.size(), c.lines.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].text, c.lines[i]);
            EXPECT_EQ(items[i].font.size, c.size);
            EXPECT_EQ(items[i].align, 1);
            EXPECT_LE(items[i].bottom, c.bottom);
            if (i > 0) {
                EXPECT_GE(items[i].top, items[i - 1].bottom);
            }
        }
    }
    print_jobs::SetReportOutput(previous);
}

}  // namespace
}  // namespace kodavi
