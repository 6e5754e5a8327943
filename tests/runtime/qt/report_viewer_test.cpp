/*
 * Tests how reports reach the user: a two-page report drawn through ReportBridge goes to a
 * non-modal preview window, to a PDF standing in for the printer, or to a chosen file. SetUp swaps
 * in TestOutput through print_jobs::SetReportOutput, and TearDown closes leftover previews before
 * restoring the previous output. The bridge's IsAlive count is checked to follow the open
 * previews. The remaining tests cover ReportPromptDialog: how it lays out a list and a text field,
 * how it filters typed keys and how it reads answers back, both directly and through AskParameters
 * answered by a queued button click.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QKeyEvent>
#include <QTimer>

#include "runtime/reports/print_jobs.h"
#include "runtime/system/msgbox.h"
#include "runtime/qt/report_prompt_dialog.h"
#include "runtime/qt/report_viewer.h"
#include "runtime/screens/report_prompt.h"
#include "runtime/reports/report_bridge.h"
#include "support/pdf_text.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using testing::PdfText;
using testing::TempDir;


// Types a text key by key, as the keyboard would.
void TypeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // The key code is left 0 and only the text carries the character, so the widget's handling
        // of typed text decides what is kept.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// No text is sent, only the key code, so this suits editing keys such as Backspace.
void PressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The printer and the file dialog replaced by files of a test folder.
class TestOutput : public QtReportOutput {
public:
    std::string printerFile;
    std::string chosenFile;

protected:
    // Keeps the page setup that ConfigurePrinter derives from the document, then sends the output
    // to a PDF at printerFile instead of a device.
    bool OpenPrinter(QPrinter& printer, const ReportDocument& doc) override {
        ConfigurePrinter(printer, doc);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(printerFile));
        return true;
    }
    // An empty chosenFile plays a cancelled dialog, which the cancellation test relies on.
    std::string ChooseFilePath(const ReportDocument&) override { return chosenFile; }
};

class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = print_jobs::SetReportOutput(output_); }
    void TearDown() override {
        // processEvents lets the closes be handled, so the next test starts with no viewer counted
        // as open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QPrintPreviewDialog*>(w)) w->close();
        QApplication::processEvents();
        print_jobs::SetReportOutput(previous_);
    }

    // A two-page report through the bridge, as the program's reports draw.
    static void PrintTwoPages(int destination, const std::string& name) {
        ReportBridge& rv = ReportBridge::Instance();
        rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        int px = 96, py = 96;
        rv.VNPrintInit(destination, px, py, "VNPRN.INI", "", "", 2, 1, 9, 16838, 11906, 0, 1,
                       1, 0, 1, 1);
        // Being inside a void helper, a failing ASSERT leaves only PrintTwoPages, not the calling
        // test.
        ASSERT_NE(rv.VNSetDocName(name), 0);
        for (int page = 1; page <= 2; ++page) {
            rv.VNNewPage();
            rv.VNAttris("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            rv.VnDrawRect(10, 8, 745, 139, 1, 0, 0, 0, 0, 255, 255, 255);
            rv.VNAttris("Times New Roman", 16, 1, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255);
            // The test expects "PAGINA 1 DE 2", so "{{Pages}}" is replaced by the total page count
            // once both pages are drawn.
            rv.VNDrawText("PAGINA " + std::to_string(page) + " DE {{Pages}}", 20, 40, 700, 70,
                          1);
        }
        rv.VNEndPage();
        rv.VNEndDocument();
        rv.VNEndPrinter();
    }

    std::shared_ptr<TestOutput> output_ = std::make_shared<TestOutput>();
    std::shared_ptr<print_jobs::ReportOutput> previous_;
};

TEST_F(ReportViewerTest, ScreenDestinationOpensViewerThatKeepsTheProgramAlive) {
    // IsAlive counts open viewers here: 0 at start, 1 and 2 after each screen report, back to 1
    // after one is closed.
    EXPECT_EQ(ReportBridge::Instance().IsAlive(), 0);
    PrintTwoPages(report_destination::kScreen, "Declaracion Jurada_new");

    QPrintPreviewDialog* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) preview = d;
    ASSERT_NE(preview, nullptr);
    // Non-modal, so the program goes on running while the viewer is up.
    EXPECT_FALSE(preview->isModal());
    EXPECT_NE(preview->windowTitle().indexOf("Declaracion Jurada_new"), -1);
    EXPECT_EQ(ReportBridge::Instance().IsAlive(), 1);

    // A second report opens a second viewer beside the first.
    PrintTwoPages(report_destination::kScreen, "Boleta Ret");
    EXPECT_EQ(ReportBridge::Instance().IsAlive(), 2);

    preview->close();
    // The count only drops once the close event has been handled.
    QApplication::processEvents();
    EXPECT_EQ(ReportBridge::Instance().IsAlive(), 1);
}

TEST_F(ReportViewerTest, PrinterAndFileDestinationsProduceTheSameTwoPages) {
    TempDir dir;
    output_->printerFile = dir.file("impresora.pdf");
    // The file destination appends ".pdf", so the loop below checks chosenFile + ".pdf".
    output_->chosenFile = dir.file("archivo");  // the ".pdf" is added
    PrintTwoPages(report_destination::kPrinter, "BoletaEsc");
    PrintTwoPages(report_destination::kFile, "Compraventa Mutuo");

    for (const std::string& path : {output_->printerFile, output_->chosenFile + ".pdf"}) {
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const std::string text = PdfText(path);
        const std::size_t one = text.find("PAGINA 1 DE 2");
        const std::size_t two = text.find("PAGINA 2 DE 2");
        ASSERT_NE(one, std::string::npos) << text;
        ASSERT_NE(two, std::string::npos) << text;
        // The extracted text separates pages with a form feed, so page 1's text must come before
        // it and page 2's after it.
        EXPECT_LT(one, text.find('\f'));
        EXPECT_LT(text.find('\f'), two);
    }
    // Neither the printer nor the file destination leaves a viewer open.
    EXPECT_EQ(ReportBridge::Instance().IsAlive(), 0);
}

TEST_F(ReportViewerTest, FileDialogCancelledOrUnwritableWritesNothing) {
    TempDir dir;
    std::vector<std::string> messages;
    // Every message is recorded and answered Ok, so no modal box waits for a click.
    auto previous = SetMessageHandler([&](const std::string& text, MsgButtons, MsgIcon,
                                          const std::string&) {
        messages.push_back(text);
        return MsgAnswer::Ok;
    });
    // An empty path means a cancelled dialog: no file is written and no message is shown.
    output_->chosenFile = "";
    PrintTwoPages(report_destination::kFile, "Compraventa Mutuo");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_TRUE(messages.empty());

    // A path under folders that do not exist cannot be written, which brings exactly one message.
    output_->chosenFile = dir.file("no/existe/archivo.pdf");
    PrintTwoPages(report_destination::kFile, "Compraventa Mutuo");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("No se pudo"), std::string::npos);
    SetMessageHandler(previous);
}

TEST(AskDia2Test, DestinationPromptLaysOutListAndReadsBackChoice) {
    report_prompt::AskRequest request;
    request.title = "Compraventa Mutuo";
    request.linkTopic = "VN_ASKComprave1";
    report_prompt::AskField list;
    list.isList = true;
    list.label = "Seleccione destino";
    list.choices = {"Pantalla", "Impresora", "Archivo"};
    list.maxLength = 1;
    list.picture = "!";
    request.fields.push_back(list);
    report_prompt::AskField text;
    text.label = "Nombre";
    text.text = "inicial";
    text.maxLength = 10;
    text.picture = "@!";
    request.fields.push_back(text);

    ReportPromptDialog dialog(request);
    EXPECT_EQ(dialog.windowTitle(), "Compraventa Mutuo");
    EXPECT_EQ(dialog.objectName(), "VN_ASKComprave1");
    // Both AskCombo and AskTBox hold one entry per field, so the list field also has a text box,
    // kept hidden.
    ASSERT_EQ(dialog.AskCombo.size(), 2);
    EXPECT_EQ(dialog.AskCombo[0]->count(), 3);
    EXPECT_EQ(dialog.AskCombo[0]->currentText(), "Pantalla");
    dialog.show();
    EXPECT_TRUE(dialog.AskCombo[0]->isVisible());
    EXPECT_FALSE(dialog.AskTBox[0]->isVisible());
    EXPECT_TRUE(dialog.AskTBox[1]->isVisible());
    EXPECT_EQ(dialog.AskLabel[0]->text(), "Seleccione destino");
    EXPECT_EQ(dialog.AskTBox[1]->text(), "inicial");
    // Fields are laid out from top to bottom in request order, with OK below the last one.
    EXPECT_GT(dialog.AskTBox[1]->y(), dialog.AskCombo[0]->y());
    EXPECT_TRUE(dialog.okButton->isDefault());
    EXPECT_GT(dialog.okButton->y(), dialog.AskTBox[1]->y());

    // Typing in an upper-case text field.
    dialog.AskTBox[1]->setFocus();
    dialog.AskTBox[1]->clear();
    // The "@!" picture turns typed letters to upper case: "perez 1" becomes "PEREZ 1".
    TypeKeys(dialog.AskTBox[1], "perez 1");
    EXPECT_EQ(dialog.AskTBox[1]->text(), "PEREZ 1");

    dialog.AskCombo[0]->setCurrentIndex(2);
    // ReadBack stores the combo index in the field's choice and the box text in its text.
    dialog.ReadBack(request);
    EXPECT_EQ(request.fields[0].choice, 2);
    EXPECT_EQ(request.fields[1].text, "PEREZ 1");
}

TEST(AskDia2Test, NumberFieldDropsLetters) {
    AskTextBox box(report_prompt::kTypeNumber, "", 8);
    box.show();
    box.setFocus();
    // A number box keeps digits, '.' and '-' and drops the rest: "1a2.-x3" becomes "12.-3".
    TypeKeys(&box, "1a2.-x3");
    EXPECT_EQ(box.text(), "12.-3");
    PressKey(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12.-");
}

// The prompt through AskParameters, answered by clicking one of its buttons.
std::string AskDestination(bool ok, bool& cancelled, int choose = -1) {
    // SetAskHandler(nullptr) below undoes this, so later prompts do not open the dialog.
    InstallAskDia2();
    // A zero-delay timer fires inside the modal loop of AskParameters, when the dialog is the
    // active modal widget; an ASSERT here leaves only the lambda.
    QTimer::singleShot(0, [ok, choose] {
        auto* dialog = qobject_cast<ReportPromptDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (choose >= 0) dialog->AskCombo[0]->setCurrentIndex(choose);
        (ok ? dialog->okButton : dialog->cancelButton)->click();
    });
    int n = 1;
    std::string title = "Compraventa Mutuo";
    std::vector<int> types{2}, lengths{1}, kinds{1};
    // One label holds the prompt and its choices, separated by '|'.
    std::vector<std::string> labels{"Seleccione destino|Pantalla|Impresora|Archivo"};
    std::vector<std::string> values{"N"}, pictures{"!"};
    report_prompt::AskParameters(n, title, types, lengths, labels, values, pictures, kinds,
                               cancelled);
    report_prompt::SetAskHandler(nullptr);
    // values[0] is both the starting value and the answer written back.
    return values[0];
}

TEST(AskDia2Test, OkWithoutTouchingTheListAnswersScreenAndCancelKeepsValue) {
    bool cancelled = true;
    // The start value "N" matches no choice, and OK on the untouched list answers the first
    // choice, "SCR".
    EXPECT_EQ(AskDestination(true, cancelled), "SCR");
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(AskDestination(true, cancelled, 1), "PRN");
    EXPECT_FALSE(cancelled);
    // Cancel keeps "N" and sets cancelled, even though index 2 was chosen.
    EXPECT_EQ(AskDestination(false, cancelled, 2), "N");
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace kodavi
