// The sworn declaration of a saved 20-act deed with its annex, from the
// database to a PDF file, side by side with the project's own painter
// writing the same document, prepared beforehand, to a PDF file: the ratio
// is what building the document from the database costs on top of painting
// it. Runs are interleaved, the first side turning about, after a warm-up
// round that is not counted; the figures are medians.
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
    auto paint = [&](const std::string& path) {
        std::string error;
        if (!WriteReportPdf(prepared, path, &error)) {
            std::fprintf(stderr, "no PDF: %s\n", error.c_str());
            std::exit(1);
        }
    };

    const int runs = 15;
    std::vector<double> viaReport, painted;
    for (int i = 0; i <= runs; ++i) {  // round 0 warms up
        for (int side = 0; side < 2; ++side) {
            const bool reportNow = (side == 0) == (i % 2 == 0);
            const auto t = Clk::now();
            if (reportNow)
                report((dir / "run.pdf").string());
            else
                paint((dir / "run_painted.pdf").string());
            if (i > 0) (reportNow ? viaReport : painted).push_back(Ms(t));
        }
    }
    std::error_code ec;
    const auto reportSize = std::filesystem::file_size(dir / "run.pdf", ec);
    const auto paintedSize = std::filesystem::file_size(dir / "run_painted.pdf", ec);
    const double r = bench::Median(viaReport), p = bench::Median(painted);
    std::printf("sworn declaration, 20 acts, 10 parties, annex: %zu pages, %zu items on page 1\n",
                prepared.pages.size(), prepared.pages[0].items.size());
    std::printf("%-44s %10.2f ms (%ju bytes)\n", "report from the database to PDF", r,
                static_cast<uintmax_t>(reportSize));
    std::printf("%-44s %10.2f ms (%ju bytes)\n", "painting the prepared document to PDF", p,
                static_cast<uintmax_t>(paintedSize));
    std::printf("%-44s %10.2f ms\n", "building the document", r - p);
    bench::PrintRatio("bench_sworn_declaration", "report to PDF / painting the prepared document", r / p,
                      runs, "-");
    db.reset();
    std::filesystem::remove_all(dir);
    return 0;
}
