// Opening a work-with list over 5,000 and 50,000 rows: the time to fill the
// subfile (the paged opening, and for comparison a fill of every row), the
// time the model takes to read the first page, and the time until the view
// has shown it. The paged opening and the first page should not grow with
// the number of rows; only the full fill does. The same opening from a bound
// SQL query (a join, an ordering) is measured side by side with the table
// source.
//
//   bench_worklist [runs]
//
// Every pair is measured turn about, after one warm-up round that is not
// counted; the closing ratios are the medians at 50,000 rows over the medians
// at 5,000 (1.0: flat in the row count), and the SQL source over the table
// source.
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_report.h"
#include "runtime/database/dao.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/screens/subfile.h"
#include "runtime/database/tempdb.h"

using namespace kodavi;
using Clk = std::chrono::steady_clock;

namespace {

TableDef ArticleTable() {
    TableDef t;
    t.name = "ARTICULO";
    t.fields = {{"ArtCod", FieldType::Int32, 0},
                {"ArtDesc", FieldType::Text, 40},
                {"ArtMonto", FieldType::Currency, 0},
                {"ArtFecha", FieldType::Date, 0}};
    t.indexes = {{"IARTICULO", {{"ArtCod"}}, true, true}};
    return t;
}

std::vector<GridColumn> Columns() {
    return {{.field = "ArtCod", .type = FieldType::Int32, .caption = "Código", .picture = "###0;-##0"},
            {.field = "ArtDesc", .type = FieldType::Text, .size = 40, .caption = "Descripción"},
            {.field = "ArtMonto", .type = FieldType::Currency, .caption = "Monto", .picture = "#,##0.00"},
            {.field = "ArtFecha", .type = FieldType::Date, .caption = "Fecha"}};
}

double Ms(Clk::time_point a) { return std::chrono::duration<double, std::milli>(Clk::now() - a).count(); }

struct Series {
    std::vector<double> paged, read, shown, full, readFull;
    int pagedRows = 0, pagesRead = 0;
};

// One round of every measurement on one list.
void Measure(Database& base, Series& s) {
    {
        // The list opens: work table, cursor, first page loaded.
        auto t0 = Clk::now();
        SubfileGrid grid(Columns());
        grid.Create();
        TableRowSource rows(base, "ARTICULO", "IARTICULO", {"ArtCod", "ArtDesc", "ArtMonto", "ArtFecha"});
        grid.SetSource(&rows);
        grid.Load(SubfileGrid::kFullReload, -1);
        s.paged.push_back(Ms(t0));
        s.pagedRows = grid.RowCount();

        // The model reads the first page of the work table.
        t0 = Clk::now();
        {
            SubfileModel model(grid);
            for (int r = 0; r < SubfileGrid::kPageSize; ++r)
                for (int c = 0; c < model.columnCount(); ++c) model.data(model.index(r, c));
        }
        s.read.push_back(Ms(t0));

        // The view is shown and painted.
        t0 = Clk::now();
        {
            QTableView view;
            SubfileModel model(grid);
            view.setModel(&model);
            view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            view.resize(800, 600);
            view.show();
            QApplication::processEvents();
            view.repaint();
            s.shown.push_back(Ms(t0));
            s.pagesRead = model.PagesRead();
        }

        // For comparison: every row copied in one pass, then the first page.
        t0 = Clk::now();
        grid.LoadAll();
        s.full.push_back(Ms(t0));
        t0 = Clk::now();
        {
            SubfileModel model(grid);
            for (int r = 0; r < SubfileGrid::kPageSize; ++r)
                for (int c = 0; c < model.columnCount(); ++c) model.data(model.index(r, c));
        }
        s.readFull.push_back(Ms(t0));
        grid.Close();
    }
}

// Drops the warm-up round.
void DropFirst(Series& s) {
    for (auto* v : {&s.paged, &s.read, &s.shown, &s.full, &s.readFull})
        if (!v->empty()) v->erase(v->begin());
}

// The paged opening from the table cursor and from a joined query, one
// after the other in every run.
struct SourceFigures {
    double table, sql;
    int tableRows, sqlRows;
};

double PagedOpening(GridRowSource& rows, int& loaded) {
    auto t0 = Clk::now();
    SubfileGrid grid(Columns());
    grid.Create();
    grid.SetSource(&rows);
    grid.Load(SubfileGrid::kFullReload, -1);
    const double ms = Ms(t0);
    loaded = grid.RowCount();
    grid.Close();
    return ms;
}

SourceFigures CompareSources(Database& base, int reps) {
    std::vector<double> table, sql;
    SourceFigures f{};
    for (int i = 0; i < reps; ++i) {
        {
            TableRowSource rows(base, "ARTICULO", "IARTICULO", {"ArtCod", "ArtDesc", "ArtMonto", "ArtFecha"});
            table.push_back(PagedOpening(rows, f.tableRows));
        }
        {
            SqlRowSource rows(base,
                              "SELECT A.ArtCod, A.ArtDesc || ' ' || G.GruDesc AS ArtDesc, A.ArtMonto, A.ArtFecha "
                              "FROM ARTICULO A JOIN GRUPO G ON G.GruCod = A.ArtCod % 10 "
                              "WHERE A.ArtCod >= ? ORDER BY A.ArtCod");
            rows.parameters = [] { return std::vector<Value>{Value(0)}; };
            sql.push_back(PagedOpening(rows, f.sqlRows));
        }
    }
    f.table = bench::Median(table);
    f.sql = bench::Median(sql);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    auto dir = std::filesystem::temp_directory_path() / ("kodavi-bench-wl-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("TEMP", dir.string().c_str(), 1);

    const int sizes[] = {5000, 50000};
    std::unique_ptr<Database> bases[2];
    for (int k = 0; k < 2; ++k) {
        const int n = sizes[k];
        bases[k] = Database::OpenScratch((dir / ("base" + std::to_string(n) + ".db")).string());
        Database& base = *bases[k];
        base.CreateTable(ArticleTable());
        Transaction tx(base);
        for (int i = 1; i <= n; ++i)
            base.Execute("INSERT INTO ARTICULO (ArtCod, ArtDesc, ArtMonto, ArtFecha) VALUES (?, ?, ?, ?)",
                         {Value(i), Value("ARTICULO NUMERO " + std::to_string(i)),
                          Value(Money::fromInt(i)), Value(Date::fromSerial(45000 + i % 365))});
        TableDef g;
        g.name = "GRUPO";
        g.fields = {{"GruCod", FieldType::Int32, 0}, {"GruDesc", FieldType::Text, 20}};
        g.indexes = {{"IGRUPO", {{"GruCod"}}, true, true}};
        base.CreateTable(g);
        for (int i = 0; i < 10; ++i)
            base.Execute("INSERT INTO GRUPO (GruCod, GruDesc) VALUES (?, ?)",
                         {Value(i), Value("GRUPO " + std::to_string(i))});
        tx.Commit();
    }
    Series series[2];
    for (int r = -1; r < reps; ++r) {  // round -1 warms up
        const int first = r % 2 ? 1 : 0;
        Measure(*bases[first], series[first]);
        Measure(*bases[1 - first], series[1 - first]);
    }
    using bench::Median;
    std::printf("Work-with list opening (median of %d runs, milliseconds)\n", reps);
    std::printf("%8s %14s %16s %17s %14s %20s\n", "rows", "paged fill", "first page read",
                "first page shown", "full fill", "first page (full)");
    for (int k = 0; k < 2; ++k) {
        Series& f = series[k];
        DropFirst(f);
        std::printf("%8d %14.2f %16.2f %17.2f %14.2f %20.2f   (rows at opening %d, pages read %d)\n", sizes[k],
                    Median(f.paged), Median(f.read), Median(f.shown), Median(f.full), Median(f.readFull),
                    f.pagedRows, f.pagesRead);
    }
    std::vector<std::pair<int, SourceFigures>> sources;
    for (int k = 0; k < 2; ++k) sources.emplace_back(sizes[k], CompareSources(*bases[k], reps));
    std::printf("\nPaged opening by source (median of %d interleaved runs, milliseconds)\n", reps);
    std::printf("%8s %14s %14s %8s\n", "rows", "table source", "SQL source", "ratio");
    for (const auto& [n, src] : sources)
        std::printf("%8d %14.2f %14.2f %8.2f   (rows at opening %d / %d)\n", n, src.table, src.sql,
                    src.table > 0 ? src.sql / src.table : 0.0, src.tableRows, src.sqlRows);
    const Series &small = series[0], &large = series[1];
    bench::PrintRatio("bench_worklist", "paged opening, 50,000 / 5,000 rows",
                      Median(large.paged) / Median(small.paged), reps, "about 1 (flat)");
    bench::PrintRatio("bench_worklist", "first page shown, 50,000 / 5,000 rows",
                      Median(large.shown) / Median(small.shown), reps, "about 1 (flat)");
    bench::PrintRatio("bench_worklist", "full fill, 50,000 / 5,000 rows (for scale)",
                      Median(large.full) / Median(small.full), reps, "grows with rows");
    const SourceFigures& big = sources.back().second;
    bench::PrintRatio("bench_worklist", "SQL source / table source, 50,000 rows",
                      big.table > 0 ? big.sql / big.table : 0.0, reps, "for scale");
    bases[0].reset();
    bases[1].reset();
    temp_database::TempDatabase(0);
    std::filesystem::remove_all(dir);
    return 0;
}
