/*
 * Sends a finished report to a printer, an on-screen preview or a PDF file, as chosen by the
 * document's destination in Deliver. ConfigurePrinter applies the report's print settings to a
 * QPrinter before painting with PaintReport. Previews are kept as guarded pointers so that IsAlive
 * can count those still showing. Failures are reported to the user with MsgBox and yield 0, while
 * success yields 1.
 */
#include "runtime/qt/report_viewer.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "runtime/qt/window_placement.h"
#include "runtime/system/msgbox.h"
#include "runtime/reports/report_render.h"

namespace kodavi {

void QtReportOutput::ConfigurePrinter(QPrinter& printer, const ReportDocument& doc) {
    const ReportPrintSettings& s = doc.settings;
    // A named printer is selected only if the system knows it; otherwise the printer's default
    // stays.
    if (!s.printerName.empty()) {
        const QString name = QString::fromStdString(s.printerName);
        if (!QPrinterInfo::printerInfo(name).isNull()) printer.setPrinterName(name);
    }
    // Report coordinates are measured from the paper's corner.
    printer.setFullPage(true);
    printer.setPageLayout(ReportPageLayout(doc));
    printer.setDocName(QString::fromStdString(doc.name));
    // A copy count of zero or below becomes 1. Colour is used only for color 2, and duplex only
    // for 2 (long side) and 3 (short side).
    printer.setCopyCount(s.copies > 0 ? s.copies : 1);
    printer.setColorMode(s.color == 2 ? QPrinter::Color : QPrinter::GrayScale);
    switch (s.duplex) {
        case 2: printer.setDuplex(QPrinter::DuplexLongSide); break;
        case 3: printer.setDuplex(QPrinter::DuplexShortSide); break;
        default: printer.setDuplex(QPrinter::DuplexNone); break;
    }
}

bool QtReportOutput::PrintReport(const ReportDocument& doc, QPrinter& printer) {
    return PaintReport(doc, printer);
}

QPrintPreviewDialog* QtReportOutput::ShowPreview(const ReportDocument& doc) {
    // The document is copied into a shared pointer held by the paint lambda, so repaints after the
    // caller returns still have it.
    auto shown = std::make_shared<const ReportDocument>(doc);
    auto* printer = new QPrinter(QPrinter::HighResolution);
    ConfigurePrinter(*printer, doc);
    // A window of its own, so that it outlives the screen that printed.
    auto* dialog = new QPrintPreviewDialog(printer, nullptr, Qt::Window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(QStringLiteral("Vista previa - ") + QString::fromStdString(doc.name));
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [shown](QPrinter* target) { PrintReport(*shown, *target); });
    // The printer is deleted once the dialog is destroyed, which WA_DeleteOnClose brings about
    // when the preview closes.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // As large as a page wants, its whole frame on the screen.
    FitOnScreen(dialog, QSize(900, 1000));
    previews_.append(QPointer<QPrintPreviewDialog>(dialog));
    dialog->show();
    return dialog;
}

// Erases entries whose dialog has been deleted, then counts the previews still visible; a hidden
// but living preview is kept but not counted.
int QtReportOutput::IsAlive() {
    int open = 0;
    for (auto it = previews_.begin(); it != previews_.end();) {
        if (it->isNull()) {
            it = previews_.erase(it);
            continue;
        }
        if ((*it)->isVisible()) ++open;
        ++it;
    }
    return open;
}

bool QtReportOutput::OpenPrinter(QPrinter& printer, const ReportDocument& doc) {
    // When no printer is installed, the user is told and nothing is printed.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        MsgBox("No hay ninguna impresora instalada. El documento \"" + doc.name +
                   "\" no se imprimió.",
               MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    ConfigurePrinter(printer, doc);
    return true;
}

std::string QtReportOutput::ChooseFilePath(const ReportDocument& doc) {
    // Suggests a unique PDF name in the documents folder, or in the home folder when that location
    // is unknown; a cancelled dialog returns an empty path.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString suggested =
        QString::fromStdString(print_jobs::UniquePdfPath(folder.toStdString(), doc.name));
    const QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QStringLiteral("Guardar documento"), suggested,
        QStringLiteral("Documento PDF (*.pdf)"));
    return path.toStdString();
}

int QtReportOutput::PrintToPrinter(const ReportDocument& doc) {
    QPrinter printer(QPrinter::HighResolution);
    if (!OpenPrinter(printer, doc)) return 0;
    if (!PrintReport(doc, printer)) {
        MsgBox("No se pudo imprimir el documento \"" + doc.name + "\".", MsgButtons::Ok,
               MsgIcon::Exclamation);
        return 0;
    }
    return 1;
}

int QtReportOutput::SaveToFile(const ReportDocument& doc) {
    std::string path = ChooseFilePath(doc);
    if (path.empty()) return 0;
    // A path without a suffix gets one: 'informe' becomes 'informe.pdf', while 'informe.txt' is
    // kept as typed.
    if (QFileInfo(QString::fromStdString(path)).suffix().isEmpty()) path += ".pdf";
    std::string error;
    if (!WriteReportPdf(doc, path, &error)) {
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation);
        return 0;
    }
    return 1;
}

int QtReportOutput::Deliver(const ReportDocument& doc) {
    switch (doc.destination) {
        case report_destination::kPrinter: return PrintToPrinter(doc);
        case report_destination::kScreen: return ShowPreview(doc) ? 1 : 0;
        // Any destination other than printer or screen is saved to a file.
        default: return SaveToFile(doc);
    }
}

void InstallQtReportOutput() {
    print_jobs::SetReportOutput(std::make_shared<QtReportOutput>());
}

}  // namespace kodavi
