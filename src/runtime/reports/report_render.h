#pragma once
// Painting the page model with QPainter: onto any paged device (the PDF
// writer here, the printer and the preview in the widgets library).
#include <string>

#include <QFont>

#include "runtime/reports/report_document.h"

class QPainter;
class QPagedPaintDevice;
class QPageLayout;

namespace kodavi {

// Makes sure a QGuiApplication exists, so that fonts can be used: creates
// an off-screen one when the program has no Qt application at all. False
// when a non-GUI Qt application is already running.
bool EnsureGuiApplication();

// The Qt font that stands in for a report font (sizes in points).
QFont ReportQFont(const ReportFont& font);

// The Qt text flags of a text item's alignment (report_align).
int ReportTextFlags(int align);

// Paper size and orientation of the document, no margins.
QPageLayout ReportPageLayout(const ReportDocument& doc);

// Where the marks of every page of the document fall, in report units as
// the report drew them: lines and box borders with their pen, and the ink of
// the texts (the boxes of the texts when no fonts can be used).
ReportExtent ReportMarksExtent(const ReportDocument& doc);

// The placement that keeps every mark of the document at least
// kReportSheetMarginMm from each edge of its paper.
ReportPlacement ReportSheetPlacement(const ReportDocument& doc);

// Paints one page where the document's placement puts it. The painter's
// origin must be the paper's top-left corner, in device pixels.
void RenderReportPage(QPainter& painter, const ReportDocument& doc, std::size_t page);

// Paints every page on a paged device whose page layout is already set,
// starting a device page for each page after the first. False when the
// painter cannot start on the device.
bool PaintReport(const ReportDocument& doc, QPagedPaintDevice& device);

// Writes the document as a PDF file. On failure answers false with a
// Spanish explanation in *error.
bool WriteReportPdf(const ReportDocument& doc, const std::string& path,
                    std::string* error = nullptr);

}  // namespace kodavi
