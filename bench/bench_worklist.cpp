// Opening a work-with list over 5,000 and 50,000 rows: the time to fill the
// subfile (the paged opening, and for comparison a fill of every row), the
// time the model takes to read the first page, and the time until the view
// has shown it. The paged opening and the first page should not grow with
// the number of rows; only the full fill does. The same opening from a bound
// SQL query (a join, an ordering) is measured side by side with the table
// source, in interleaved runs.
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

#include "runtime/dao.h"
#include "runtime/qt/subfile_view.h"
#include "runtime/subfile.h"
#include "runtime/tempdb.h"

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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double pagedFill, firstPageRead, firstPageShown, fullFill, firstPageAfterFull;
    int pagedRows, pagesRead;
};

Figures Measure(Database& base, int reps) {
    std::vector<double> paged, read, shown, full, readFull;
    Figures f{};
    for (int i = 0; i < reps; ++i) {
        // The list opens: work table, cursor, first page loaded.
        auto t0 = Clk::now();
        SubfileGrid grid(Columns());
        grid.Create();
        TableRowSource rows(base, "ARTICULO", "IARTICULO", {"ArtCod", "ArtDesc", "ArtMonto", "ArtFecha"});
        grid.SetSource(&rows);
        grid.Load(SubfileGrid::kFullReload, -1);
        paged.push_back(Ms(t0));
        f.pagedRows = grid.RowCount();

        // The model reads the first page of the work table.
        t0 = Clk::now();
        {
            SubfileModel model(grid);
            for (int r = 0; r < SubfileGrid::kPageSize; ++r)
                for (int c = 0; c < model.columnCount(); ++c) model.data(model.index(r, c));
        }
        read.push_back(Ms(t0));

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
            shown.push_back(Ms(t0));
            f.pagesRead = model.PagesRead();
        }

        // For comparison: every row copied in one pass, then the first page.
        t0 = Clk::now();
        grid.LoadAll();
        full.push_back(Ms(t0));
        t0 = Clk::now();
        {
            SubfileModel model(grid);
            for (int r = 0; r < SubfileGrid::kPageSize; ++r)
                for (int c = 0; c < model.columnCount(); ++c) model.data(model.index(r, c));
        }
        readFull.push_back(Ms(t0));
        grid.Close();
    }
    f.pagedFill = Median(paged);
    f.firstPageRead = Median(read);
    f.firstPageShown = Median(shown);
    f.fullFill = Median(full);
    f.firstPageAfterFull = Median(readFull);
    return f;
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
    f.table = Median(table);
    f.sql = Median(sql);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    auto dir = std::filesystem::temp_directory_path() / ("kodavi-bench-wl-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("TEMP", dir.string().c_str(), 1);

    std::printf("Work-with list opening (median of %d runs, milliseconds)\n", reps);
    std::printf("%8s %14s %16s %17s %14s %20s\n", "rows", "paged fill", "first page read",
                "first page shown", "full fill", "first page (full)");
    std::vector<std::pair<int, SourceFigures>> sources;
    for (int n : {5000, 50000}) {
        auto base = Database::OpenScratch((dir / ("base" + std::to_string(n) + ".db")).string());
        base->CreateTable(ArticleTable());
        {
            Transaction tx(*base);
            for (int i = 1; i <= n; ++i)
                base->Execute("INSERT INTO ARTICULO (ArtCod, ArtDesc, ArtMonto, ArtFecha) VALUES (?, ?, ?, ?)",
                              {Value(i), Value("ARTICULO NUMERO " + std::to_string(i)),
                               Value(Money::fromInt(i)), Value(Date::fromSerial(45000 + i % 365))});
            tx.Commit();
        }
        {
            TableDef g;
            g.name = "GRUPO";
            g.fields = {{"GruCod", FieldType::Int32, 0}, {"GruDesc", FieldType::Text, 20}};
            g.indexes = {{"IGRUPO", {{"GruCod"}}, true, true}};
            base->CreateTable(g);
            for (int i = 0; i < 10; ++i)
                base->Execute("INSERT INTO GRUPO (GruCod, GruDesc) VALUES (?, ?)",
                              {Value(i), Value("GRUPO " + std::to_string(i))});
        }
        Figures f = Measure(*base, reps);
        std::printf("%8d %14.2f %16.2f %17.2f %14.2f %20.2f   (rows at opening %d, pages read %d)\n", n,
                    f.pagedFill, f.firstPageRead, f.firstPageShown, f.fullFill, f.firstPageAfterFull,
                    f.pagedRows, f.pagesRead);
        sources.emplace_back(n, CompareSources(*base, reps));
    }
    std::printf("\nPaged opening by source (median of %d interleaved runs, milliseconds)\n", reps);
    std::printf("%8s %14s %14s %8s\n", "rows", "table source", "SQL source", "ratio");
    for (const auto& [n, s] : sources)
        std::printf("%8d %14.2f %14.2f %8.2f   (rows at opening %d / %d)\n", n, s.table, s.sql,
                    s.table > 0 ? s.sql / s.table : 0.0, s.tableRows, s.sqlRows);
    vn_stdfu_mod::TempDatabase(0);
    std::filesystem::remove_all(dir);
    return 0;
}
