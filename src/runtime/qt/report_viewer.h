#pragma once
// Where finished reports go in the desktop program: the screen viewer (a
// print preview window that stays open beside the program), the printer,
// or a PDF file the user names.
#include <string>

#include <QList>
#include <QPointer>

#include "runtime/reports/print_jobs.h"

class QPrinter;
class QPrintPreviewDialog;

namespace kodavi {

class QtReportOutput : public print_jobs::ReportOutput {
public:
    int Deliver(const ReportDocument& doc) override;
    // Number of viewer windows still open.
    int IsAlive() override;

    // Paper, full-page origin, copies, colour, duplex and printer of the
    // document's job.
    static void ConfigurePrinter(QPrinter& printer, const ReportDocument& doc);
    // Prints every page on a configured printer.
    static bool PrintReport(const ReportDocument& doc, QPrinter& printer);

    // Opens a viewer window on the document and returns at once.
    QPrintPreviewDialog* ShowPreview(const ReportDocument& doc);

protected:
    // Prepares the printer for the printer destination; false (after
    // telling the user) when there is none.
    virtual bool OpenPrinter(QPrinter& printer, const ReportDocument& doc);
    // The file for the file destination; empty when the user gave none.
    virtual std::string ChooseFilePath(const ReportDocument& doc);

private:
    int PrintToPrinter(const ReportDocument& doc);
    int SaveToFile(const ReportDocument& doc);

    QList<QPointer<QPrintPreviewDialog>> previews_;
};

// Makes QtReportOutput the report library's output.
void InstallQtReportOutput();

}  // namespace kodavi
