// The sworn declaration of a saved 20-act deed with its annex, from the
// database to a PDF file, side by side with QPdfWriter drawing the same
// texts, lines and boxes straight from a list prepared beforehand (no
// database, no report bridge, no page model). Runs are interleaved; the
// figures are medians.
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/deeds/deed_fixtures.h"
#include "bench_report.h"
#include "deeds/deed_store.h"
#include "printing/sworn_declaration_report.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/system/msgbox.h"
#include "runtime/reports/report_render.h"
#include "support/calc_fixtures.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;

namespace {

double Ms(Clk::time_point a) {
    return std::chrono::duration<double, std::milli>(Clk::now() - a).count();
}

// The baseline: every item of every page painted with QPainter on a
// QPdfWriter, fonts and boxes as the documents use them.
void DrawDirect(const ReportDocument& doc, const std::string& path) {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(96);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter p(&writer);
    for (std::size_t page = 0; page < doc.pages.size(); ++page) {
        if (page > 0) writer.newPage();
        for (const ReportItem& item : doc.pages[page].items) {
            switch (item.kind) {
                case ReportItemKind::Line:
                    p.drawLine(item.left, item.top, item.right, item.bottom);
                    break;
                case ReportItemKind::Rect:
                    p.drawRect(QRect(QPoint(item.left, item.top), QPoint(item.right, item.bottom)));
                    break;
                case ReportItemKind::Text: {
                    QFont f(QString::fromStdString(ReportFontFamily(item.font.name)));
                    f.setPointSize(item.font.size ? item.font.size : 10);
                    f.setBold(item.font.bold);
                    p.setFont(f);
                    int flags = (item.align & 3) == 1   ? Qt::AlignHCenter
                                : (item.align & 3) == 2 ? Qt::AlignRight
                                                        : Qt::AlignLeft;
                    if (item.align & 16) flags |= Qt::TextWordWrap;
                    p.drawText(QRect(QPoint(item.left, item.top), QPoint(item.right, item.bottom)),
                               flags, QString::fromStdString(item.text));
                    break;
                }
            }
        }
    }
}

}  // namespace

int main() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kodavi_bench_ddjj_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    SetMessageHandler([](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgAnswer::Ok;
    });
    EnsureGuiApplication();

    auto db = Database::Open((dir / "VN_DATA.MDB").string());
    testing::LoadRateTables(*db);
    deed_fixtures::AddPartyReferences(*db);
    deed_fixtures::FillWorkingDeed(*db, 10, 10, 20);
    Money key;
    std::string answer;
    deed_save::Execute(*db, key, deed_fixtures::SampleHeader(), answer);
    if (answer != "T") {
        std::fprintf(stderr, "the deed could not be saved\n");
        return 1;
    }

    auto output = std::make_shared<print_jobs::HeadlessOutput>();
    print_jobs::SetReportOutput(output);
    auto report = [&](const std::string& path) {
        Money k = key;
        std::string version;
        sworn_declaration_report::Execute(*db, k, version);
        const ReportDocument* doc = print_jobs::LastDocument();
        std::string error;
        if (!doc || !WriteReportPdf(*doc, path, &error)) {
            std::fprintf(stderr, "no PDF: %s\n", error.c_str());
            std::exit(1);
        }
    };
    report((dir / "warm.pdf").string());
    const ReportDocument prepared = *print_jobs::LastDocument();
    DrawDirect(prepared, (dir / "warm_direct.pdf").string());

    const int runs = 15;
    std::vector<double> viaReport, direct;
    for (int i = 0; i < runs; ++i) {
        auto t = Clk::now();
        report((dir / "run.pdf").string());
        viaReport.push_back(Ms(t));
        t = Clk::now();
        DrawDirect(prepared, (dir / "run_direct.pdf").string());
        direct.push_back(Ms(t));
    }
    const double r = bench::Median(viaReport), d = bench::Median(direct);
    std::printf("sworn declaration, 20 acts, 10 parties, annex: %zu pages, %zu items on page 1\n",
                prepared.pages.size(), prepared.pages[0].items.size());
    std::printf("%-40s %10.2f ms\n", "report from the database to PDF", r);
    std::printf("%-40s %10.2f ms\n", "QPdfWriter drawing the same items", d);
    std::printf("%-40s %10.2f\n", "ratio (direct / report)", d / r);
    bench::PrintRatio("bench_sworn_declaration", "direct QPdfWriter / report to PDF", d / r, runs,
                      "report within 2x of direct drawing");
    db.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
