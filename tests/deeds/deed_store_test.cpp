/*
 * Tests for saving, loading, deleting, annulling and searching for duplicates of stamp
 * declarations. Each test gets its own fresh database with rate tables and party references
 * loaded. A Messages recorder captures every message box so the tests can check the exact refusal
 * or failure text. Working tables are filled through the fixtures, stored with deed_save, and the
 * stored rows are compared as Picture snapshots. A save hook can throw at a chosen save point, and
 * the fixture's destructor clears it so no hook outlives its test.
 */
#include "deeds/deed_store.h"

#include <gtest/gtest.h>

#include "deeds/deed_fixtures.h"
#include "deeds/control_sum.h"
#include "runtime/system/msgbox.h"
#include "support/calc_fixtures.h"
#include "support/test_db.h"

namespace kodavi {
namespace {

using namespace deed_fixtures;
using deed_store_testing::SavePoint;

// Records every message box shown while it lives.
class Messages {
  public:
    // Installs a handler that records each text and always answers Ok, and keeps the handler it
    // replaced. The handler captures `this`, so a Messages must stay where it was built for as
    // long as it is installed.
    Messages() {
        previous_ = SetMessageHandler(
            [this](const std::string& text, MsgButtons, MsgIcon, const std::string&) {
                texts.push_back(text);
                return MsgAnswer::Ok;
            });
    }
    // Puts the earlier handler back, so handlers nest in the order the recorders were built.
    ~Messages() { SetMessageHandler(previous_); }
    std::vector<std::string> texts;

  private:
    MessageHandler previous_;
};

// The columns a re-saved declaration gets afresh.
const std::vector<std::string> kResetColumns = {"DecJurEscribanosSellosMarca",
                                                "DecJurEscribanosSellosEnviado",
                                                "DecJurEscribanosSellosFEnvio",
                                                "DecJurEscribanosSellosMulta",
                                                "MonedaCotizId",
                                                "DecJurEscribanosSellosTramite"};

// Member order matters: messages_ is destroyed before fresh_, so the handler is restored while the
// database still exists. The destructor body runs before both and clears any save hook a test left
// set.
class DeedStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::LoadRateTables(db());
        AddPartyReferences(db());
    }
    ~DeedStoreTest() override { deed_store_testing::SetSaveHook({}); }
    Database& db() { return fresh_.db(); }

    // The same key goes in as both the in/out key and the declaration to replace. With the default
    // empty Money the call stores a new declaration and returns its new key. On a refusal, the
    // expectation prints the last message shown.
    Money Save(const DeclarationHeader& h, Money replaces = Money()) {
        Money key = replaces;
        std::string answer;
        deed_save::Execute(db(), key, h, answer, replaces);
        EXPECT_EQ(answer, "T") << (messages_.texts.empty() ? "" : messages_.texts.back());
        return key;
    }
    // Marks the stored declaration as sent and ticked, as the export does.
    void MarkSent(Money key) {
        // Sets the four columns an export would set, all of them listed in kResetColumns, so a
        // later Picture that leaves those columns out can still match.
        db().Execute(
            "UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = 1, "
            "DecJurEscribanosSellosEnviado = 1, DecJurEscribanosSellosFEnvio = 45000, "
            "MonedaCotizId = 3 WHERE DecJurEscribanosSellosid = ?",
            {Value(Value(key).toInt())});
    }

    testing::FreshDatabase fresh_;
    Messages messages_;
};

// Loading a stored declaration and saving it over itself gives a new key. The old header is gone,
// and every other value matches the first save.
TEST_F(DeedStoreTest, SaveLoadSaveGivesTheSameDeclaration) {
    FillWorkingDeed(db(), 3, 3, 4);
    const Money first = Save(SampleHeader());
    MarkSent(first);
    // The reset columns are left out because MarkSent changed them here and the re-save gives them
    // their fresh values.
    const Snapshot before = Picture(db(), first, kResetColumns);

    ASSERT_EQ(deed_load::Execute(db(), first),
              deed_load::LoadResult::Loaded);
    LoadedHeader h;
    ASSERT_TRUE(deed_header::Execute(db(), first, h));
    const Money second = Save(h, first);

    EXPECT_NE(second, first);
    EXPECT_EQ(Picture(db(), first).at("DECJURESCRIBANOSSELLOS").size(), 0u);
    EXPECT_EQ(Picture(db(), second, kResetColumns), before);
    // The export marks are dropped, and the declaration is sealed again.
    auto q = db().Select(
        "SELECT DecJurEscribanosSellosMarca, DecJurEscribanosSellosEnviado, "
        "DecJurEscribanosSellosChk FROM DECJURESCRIBANOSSELLOS");
    // The Marca and Enviado columns read 0 again after the re-save, though MarkSent had set both
    // to 1.
    EXPECT_EQ(q->Get(0).toInt(), 0);
    EXPECT_EQ(q->Get(1).toInt(), 0);
    Money sum;
    // The control sum is recomputed from the stored rows and must be non-zero and equal to the Chk
    // column the save wrote.
    control_sum::Execute(db(), second, sum);
    EXPECT_NE(sum, Money());
    EXPECT_DOUBLE_EQ(q->Get(2).toDouble(), sum.toDouble());
    EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOSLINEAAC1"), 6);
}

TEST_F(DeedStoreTest, LoadBringsBackEveryStoredValue) {
    FillWorkingDeed(db(), 2, 2, 2);
    const Money key = Save(SampleHeader());
    // An act with a share on a property whose shares carry a stored book and
    // control number, and its own interest.
    ASSERT_EQ(deed_load::Execute(db(), key),
              deed_load::LoadResult::Loaded);
    EXPECT_EQ(Count(db(), "TMPCONTRATANTES"), 2);
    EXPECT_EQ(Count(db(), "TMPINMUEBLES"), 2);
    EXPECT_EQ(Count(db(), "TMPIMPUESTOS"), 2);
    // With FillWorkingDeed(2, 2, 2) the load brings back three share rows in both TMPINMUEBLESIMP
    // and TMPINMUEBLESTAS.
    EXPECT_EQ(Count(db(), "TMPINMUEBLESIMP"), 3);
    EXPECT_EQ(Count(db(), "TMPINMUEBLESTAS"), 3);

    auto p = db().Select(
        "SELECT tmpInmueblesNControl, tmpInmueblesCertLib FROM TMPINMUEBLES "
        "ORDER BY tmpInmueblesId");
    EXPECT_EQ(p->Get(0).toMoney(), Money::fromInt(4001));
    EXPECT_EQ(p->Get(1).toMoney(), Money::fromInt(3001));
    auto a = db().Select(
        "SELECT tmpImpuestosActoNro, tmpImpuestosInteresesA, tmpImpuestosInteresesT, "
        "tmpimpuestosExActoPorc, tmpImpuestosExTasaPorc, tmpImpuestosActoDetalle, "
        "tmpImpuestosActoPorc, tmpImpuestosExActoDet FROM TMPIMPUESTOS "
        "ORDER BY tmpImpuestosId");
    EXPECT_EQ(a->Get(0).toInt(), 1);
    EXPECT_EQ(a->Get(1).toMoney(), SampleAct(1, 100).interesesA);
    EXPECT_EQ(a->Get(2).toMoney(), SampleAct(1, 100).interesesT);
    EXPECT_EQ(a->Get(3).toMoney(), Money::fromInt(12));
    EXPECT_EQ(a->Get(4).toMoney(), Money::fromInt(14));
    EXPECT_EQ(a->Get(5).toText(), "COMPRAVENTA");        // looked up again
    EXPECT_EQ(a->Get(6).toMoney(), Money::fromInt(10));  // rate of line 1 of act 100
    EXPECT_EQ(a->Get(7).toText(), "EXENCION VIVIENDA");
    auto s = db().Select(
        "SELECT tmpInmueblesTasCertLib, tmpInmueblesTasNControl, tmpInmueblesTasActo, "
        "tmpInmueblesTasDecJur FROM TMPINMUEBLESTAS ORDER BY tmpInmueblesTasId");
    EXPECT_EQ(s->Get(0).toMoney(), Money::fromInt(3001));
    EXPECT_EQ(s->Get(1).toMoney(), Money::fromInt(4001));
    EXPECT_EQ(s->Get(2).toInt(), 1);
    EXPECT_EQ(s->Get(3).toMoney(), key);
    auto c = db().Select(
        "SELECT MIN(tmpContratantesCerrado), MIN(tmpContratantesCiOpt), "
        "MAX(tmpContratantesCiCont) FROM TMPCONTRATANTES");
    // A MIN of 1 means every reloaded party comes back closed.
    EXPECT_EQ(c->Get(0).toInt(), 1);
    EXPECT_EQ(c->Get(2).toInt(), 2);

    LoadedHeader h;
    ASSERT_TRUE(deed_header::Execute(db(), key, h));
    EXPECT_EQ(h.vanInm, 1);
    EXPECT_EQ(h.monedaDescripcion, "PESOS");
    EXPECT_EQ(h.responsableNombre, "ESCRIBANO 1");
    EXPECT_EQ(h.responsableInscripcion, Money::fromInt(501));
    // SampleHeader names no foreign agent, so the loaded name is empty and its number is the zero
    // Money.
    EXPECT_EQ(h.foraneoNombre, "");
    EXPECT_EQ(h.foraneoCuit, Money());
    EXPECT_EQ(h.observacion, "OBSERVACION");
    EXPECT_EQ(h.fechaCer, SampleHeader().fechaCer);
}

// The declaration being edited lives in the connection's scratch copies of
// the working tables: loading, viewing and editing neither write the file
// (its change counter stays) nor touch the file's own working tables, and
// saving reads the scratch copies. A fall-back to the file's tables fails.
TEST_F(DeedStoreTest, LoadingAndEditingLeaveTheFilesWorkingTablesUntouched) {
    const char* tables[] = {"TMPCONTRATANTES", "TMPINMUEBLES", "TMPIMPUESTOS", "TMPINMUEBLESIMP",
                            "TMPINMUEBLESTAS"};
    // One blank row goes into each of the file's own working tables (the main schema), so the
    // snapshot at 285 holds exactly five rows to watch.
    for (const char* t : tables) db().Execute(std::string("INSERT INTO main.") + t + " DEFAULT VALUES");
    // Reads every row of the main-schema tables, bypassing the connection's scratch copies.
    auto fileRows = [&] {
        std::vector<std::vector<Value>> rows;
        for (const char* t : tables) {
            auto q = db().Select(std::string("SELECT * FROM main.") + t);
            for (; !q->Eof(); q->MoveNext()) {
                rows.emplace_back();
                for (int i = 0; i < q->FieldCount(); ++i) rows.back().push_back(q->Get(i));
            }
        }
        return rows;
    };
    // In the SQLite file header, the four bytes at offset 24 are the file change counter, so
    // unchanged bytes mean nothing was written to the file.
    auto changeCounter = [&] {
        const std::string file = testing::ReadFile(fresh_.path());
        return file.substr(24, 4);
    };
    FillWorkingDeed(db(), 2, 2, 3);
    const Money stored = Save(SampleHeader());
    const auto before = fileRows();
    ASSERT_EQ(before.size(), 5u);
    // Taken after the save, so only the load and the edit that follow must leave the counter
    // alone.
    const std::string counter = changeCounter();

    ASSERT_EQ(deed_load::Execute(db(), stored), deed_load::LoadResult::Loaded);
    EXPECT_EQ(Count(db(), "TMPIMPUESTOS"), 3);
    const Money firstAct = db().Select("SELECT MIN(tmpImpuestosId) FROM TMPIMPUESTOS")->Get(0).toMoney();
    ASSERT_TRUE(working_act_delete::Execute(db(), stored, firstAct, 0, 0));
    AddProperty(db(), 3);
    AddAct(db(), 105, {3, 1});
    EXPECT_EQ(Count(db(), "TMPIMPUESTOS"), 3);
    EXPECT_EQ(Count(db(), "TMPINMUEBLES"), 3);
    EXPECT_EQ(changeCounter(), counter);
    EXPECT_EQ(fileRows(), before);

    // The replacing save stores three properties, the two loaded plus the one added at 293. This
    // shows it read the scratch copies and not the blank rows in the file's tables.
    const Money saved = Save(SampleHeader(), stored);
    EXPECT_EQ(db().Select("SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOSINMUEBLE WHERE DecJurEscribanosSellosid = ?",
                          {Value(saved)})
                  ->Get(0)
                  .toInt(),
              3);
    EXPECT_EQ(fileRows(), before);
    // Clearing the working tables empties only the scratch copies, and the file's blank rows stay.
    ASSERT_TRUE(working_tables_clear::Execute(db()));
    EXPECT_EQ(fileRows(), before);
}

// A key that was never stored is answered NotStored without any message. The working tables are
// still emptied, so no earlier edit remains.
TEST_F(DeedStoreTest, LoadOfAMissingKeyEmptiesTheWorkingTables) {
    FillWorkingDeed(db(), 1, 1, 1);
    EXPECT_EQ(deed_load::Execute(db(), Money::fromInt(99)),
              deed_load::LoadResult::NotStored);
    for (const char* t :
         {"TMPCONTRATANTES", "TMPINMUEBLES", "TMPIMPUESTOS", "TMPINMUEBLESIMP", "TMPINMUEBLESTAS"})
        EXPECT_EQ(Count(db(), t), 0) << t;
    LoadedHeader h;
    // A preset value shows that the failed header read leaves the output untouched.
    h.observacion = "SIN CAMBIO";
    EXPECT_FALSE(deed_header::Execute(db(), Money::fromInt(99), h));
    EXPECT_EQ(h.observacion, "SIN CAMBIO");
    EXPECT_TRUE(messages_.texts.empty());
}

TEST_F(DeedStoreTest, ALoadThatFailsIsReportedAndLeavesNothingToEdit) {
    FillWorkingDeed(db(), 2, 2, 3);
    const Money key = Save(SampleHeader());
    // The trigger aborts the load partway through, after the earlier tables have been filled.
    db().Execute(
        "CREATE TRIGGER fail_load BEFORE INSERT ON TMPINMUEBLESTAS "
        "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The failure is reported with one message, and the tables filled before the abort are emptied
    // again.
    EXPECT_EQ(deed_load::Execute(db(), key),
              deed_load::LoadResult::Failed);
    ASSERT_EQ(messages_.texts.size(), 1u);
    EXPECT_NE(messages_.texts[0].find("No se pudo leer la declaración"), std::string::npos);
    for (const char* t : {"TMPCONTRATANTES", "TMPINMUEBLES", "TMPIMPUESTOS", "TMPINMUEBLESIMP"})
        EXPECT_EQ(Count(db(), t), 0) << t;
}

TEST_F(DeedStoreTest, AFailedOverwriteKeepsTheStoredDeclaration) {
    FillWorkingDeed(db(), 2, 2, 3);
    const Money stored = Save(SampleHeader());
    const Snapshot before = Picture(db(), stored);
    // The user edits the declaration: one more act.
    ASSERT_EQ(deed_load::Execute(db(), stored),
              deed_load::LoadResult::Loaded);
    AddAct(db(), 104, {1, 2});

    for (SavePoint point :
         {SavePoint::OldDeleted, SavePoint::HeaderWritten, SavePoint::LinesWritten,
          SavePoint::SharesWritten, SavePoint::BeforeCommit}) {
        SCOPED_TRACE(static_cast<int>(point));
        // The hook throws at exactly one save point per pass, so each step of the save is
        // interrupted in turn.
        deed_store_testing::SetSaveHook([point](SavePoint p) {
            if (p == point) throw DaoError(daoerr::kGeneric, "fallo de disco");
        });
        // Cleared so the single message counted below belongs to this attempt.
        messages_.texts.clear();
        Money key = stored;
        std::string answer;
        deed_save::Execute(db(), key, SampleHeader(), answer, stored);
        EXPECT_EQ(answer, "F");
        // On failure the key keeps the stored declaration's value and no new key is handed out.
        EXPECT_EQ(key, stored);
        ASSERT_EQ(messages_.texts.size(), 1u);
        EXPECT_NE(messages_.texts[0].find("queda sin cambios"), std::string::npos);
        EXPECT_EQ(Picture(db(), stored), before);
        EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOS"), 1);
        EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOSLINEAACT"), 3);
        // Four acts: the three loaded plus act 104 added at 346, so the user can save again.
        EXPECT_EQ(Count(db(), "TMPIMPUESTOS"), 4);  // the edit is still there to retry
    }
    // Clears the hook so the trigger case below fails only through the database.
    deed_store_testing::SetSaveHook({});

    // A refusal of the database itself in the middle of the share lines.
    db().Execute(
        "CREATE TRIGGER fail_save BEFORE INSERT ON DECJURESCRIBANOSSELLOSLINEAAC2 "
        "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    Money key = stored;
    std::string answer;
    deed_save::Execute(db(), key, SampleHeader(), answer, stored);
    EXPECT_EQ(answer, "F");
    EXPECT_EQ(Picture(db(), stored), before);
    db().Execute("DROP TRIGGER fail_save");

    // Once the trigger is dropped the same edit saves, leaving one header and the four acts of the
    // edit.
    const Money replaced = Save(SampleHeader(), stored);
    EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOS"), 1);
    EXPECT_EQ(Picture(db(), replaced).at("DECJURESCRIBANOSSELLOSLINEAACT").size(), 4u);
}

// An over-long legal reference is shortened to fit, not refused.
TEST_F(DeedStoreTest, ALongActObservationIsStoredCutToItsColumn) {
    FillWorkingDeed(db(), 1, 1, 0);
    WorkingAct a = SampleAct(1, 102);
    a.actoLey = "DECRETO 1234/2024 ARTICULO 15";  // 29 characters; the line keeps 20
    ASSERT_TRUE(working_act_add::Execute(db(), a));
    Save(SampleHeader());
    EXPECT_EQ(
        db().Select("SELECT AlicuotasLey FROM DECJURESCRIBANOSSELLOSLINEAACT")->Get(0).toText(),
        "DECRETO 1234/2024 AR");
}

TEST_F(DeedStoreTest, RefusalsComeBeforeAnyWrite) {
    struct Case {
        int parties, acts;
        void (*edit)(DeclarationHeader&);
        const char* message;
    };
    // The order of the cases follows the order of the checks. With no parties and no acts, the
    // missing acts are reported, and an empty date with a zero year gives the date message, not
    // the year message.
    const Case cases[] = {
        {0, 0, [](DeclarationHeader&) {}, "No ha ingresado Impuestos"},
        {1, 0, [](DeclarationHeader&) {}, "No ha ingresado Impuestos"},
        {0, 1, [](DeclarationHeader&) {},
         "No ha ingresado suficientes Contratantes (Debe ingresar 1 como mínimo)"},
        {1, 1,
         [](DeclarationHeader& h) {
             h.fecha = Date::empty();
             h.anio = 0;
         },
         "Verifique ingreso de la fecha"},
        {1, 1, [](DeclarationHeader& h) { h.anio = 0; }, "Verifique ingreso del Año"},
        {1, 1, [](DeclarationHeader& h) { h.fechaEsc = Date::empty(); },
         "Verifique ingreso de la fecha de escritura"},
        {1, 1, [](DeclarationHeader& h) { h.monedaCotizacion = Money(); },
         "Verifique ingreso de la Cotización (tiene valor cero)"},
        {1, 1,
         [](DeclarationHeader& h) {
             h.escritura = Money();
             h.tipoTr = 3;
         },
         "No ha ingresado número de escritura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        FillWorkingDeed(db(), c.parties, 1, c.acts);
        DeclarationHeader h = SampleHeader();
        c.edit(h);
        messages_.texts.clear();
        // The key starts at 0 and must come back equal to the empty Money, so a refusal hands out
        // no key.
        Money key = Money::fromInt(0);
        std::string answer;
        deed_save::Execute(db(), key, h, answer);
        EXPECT_EQ(answer, "F");
        EXPECT_EQ(key, Money());
        // Exactly one message, the expected one, so no later check runs after a refusal.
        EXPECT_EQ(messages_.texts, std::vector<std::string>{c.message});
        // No header row, so every refusal happens before anything is written.
        EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOS"), 0);
    }
    // A negative exchange rate passes.
    FillWorkingDeed(db(), 1, 1, 1);
    DeclarationHeader h = SampleHeader();
    h.monedaCotizacion = Money::fromInt(-1);
    // Save expects "T", so only a zero rate is refused for the exchange rate.
    Save(h);
}

// Deleting an act renumbers the acts that remain, and each share must follow its act to the new
// number.
TEST_F(DeedStoreTest, DeletingAnActKeepsTheSharesOnTheirActs) {
    working_tables_clear::Execute(db());
    AddProperty(db(), 1);
    AddProperty(db(), 2);
    int16_t closed = 0;
    working_party_add::Execute(db(), Money::fromInt(1), "A", 3, "TESTIGO", 1, 0, closed);
    AddAct(db(), 100, {1});
    AddAct(db(), 101, {2});
    AddAct(db(), 102, {1, 2});
    const Money firstRow =
        db().Select("SELECT MIN(tmpImpuestosId) FROM TMPIMPUESTOS")->Get(0).toMoney();
    ASSERT_TRUE(working_act_delete::Execute(db(), Money(), firstRow, 100, 10));
    // After act 100 is deleted, acts 101 and 102 become numbers 1 and 2, so the new act 103 gets
    // number 3, as the pairs at 474 show.
    EXPECT_EQ(AddAct(db(), 103, {2}), 3);
    const Money key = Save(SampleHeader());

    // Every share line names the code of the act line it hangs from.
    auto q = db().Select(
        "SELECT s.ActosId, s.ActoInmuebleIdInm, l.AlicuotasSellosId FROM "
        "DECJURESCRIBANOSSELLOSLINEAAC1 s "
        "LEFT JOIN DECJURESCRIBANOSSELLOSLINEAACT l ON l.DecJurEscribanosSellosid = "
        "s.DecJurEscribanosSellosid "
        "AND l.ActosId = s.ActosId ORDER BY s.ActoInmuebleID");
    std::vector<std::pair<int64_t, int64_t>> seen;
    for (; !q->Eof(); q->MoveNext()) {
        // The LEFT JOIN yields null for a share whose act number has no act line, so a share left
        // on a stale number fails here.
        EXPECT_EQ(q->Get(1).toInt(), q->Get(2).toInt());
        seen.emplace_back(q->Get(0).toInt(), q->Get(1).toInt());
    }
    EXPECT_EQ(seen,
              (std::vector<std::pair<int64_t, int64_t>>{{1, 101}, {2, 102}, {2, 102}, {3, 103}}));
    auto f = db().Select(
        "SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOSLINEAAC2 s "
        "JOIN DECJURESCRIBANOSSELLOSLINEAACT l ON l.DecJurEscribanosSellosid = "
        "s.DecJurEscribanosSellosid AND l.ActosId = s.ActosId");
    // Every one of the four AC2 rows finds an act line with the same declaration and act number.
    EXPECT_EQ(f->Get(0).toInt(), 4);
    EXPECT_EQ(Picture(db(), key).at("DECJURESCRIBANOSSELLOSLINEAACT").size(), 3u);
}

TEST_F(DeedStoreTest, DuplicateSearch) {
    // Declarations: type 1 by agent 1 (501) 2024/123; type 2 by agent 1 with
    // foreign agent 2 2024/124; type 2 by agent 1 with foreign agent 9 (no
    // agent row) 2024/125. Foreign agents are registered with number 0: a
    // foreign deed is told apart by its foreign agent's id.
    db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosNroInscripcion = 0, AgentesSellosEstado = 4 "
                 "WHERE AgentessellosId = 2");
    FillWorkingDeed(db(), 1, 1, 1);
    Save(SampleHeader());
    DeclarationHeader h = SampleHeader();
    h.tipoTr = 2;
    h.escritura = Money::fromInt(124);
    h.agenteForaneo = Money::fromInt(2);
    Save(h);
    h.escritura = Money::fromInt(125);
    h.agenteForaneo = Money::fromInt(9);
    Save(h);

    struct Case {
        int resp, foreign, number, year, type;
        const char* answer;
    };
    // For type 2, the foreign agent must match too. Number 124 was stored with foreign agent 2, so
    // asking with 9 or 0 gives "F", and the reverse holds for 125.
    const Case cases[] = {
        {501, 0, 123, 2024, 1, "T"}, {501, 777, 123, 2024, 1, "T"},  // foreign plays no part
        {502, 0, 123, 2024, 1, "F"}, {501, 0, 123, 2023, 1, "F"}, {501, 0, 123, 2024, 3, "F"},
        {501, 0, 122, 2024, 1, "F"}, {501, 2, 124, 2024, 2, "T"}, {501, 9, 124, 2024, 2, "F"},
        {501, 0, 124, 2024, 2, "F"}, {501, 9, 125, 2024, 2, "T"}, {501, 2, 125, 2024, 2, "F"},
    };
    for (const Case& c : cases) {
        // Preset to "?" so each case proves the call wrote its answer.
        std::string answer = "?";
        deed_duplicates::Execute(db(), Money::fromInt(c.resp), Money::fromInt(c.foreign),
                                       Money::fromInt(c.number), static_cast<int16_t>(c.year),
                                       static_cast<int16_t>(c.type), answer);
        EXPECT_EQ(answer, c.answer)
            << c.resp << " " << c.foreign << " " << c.number << " " << c.year << " " << c.type;
    }
    // A database with no declarations answers "F".
    testing::FreshDatabase empty;
    std::string answer;
    deed_duplicates::Execute(empty.db(), Money::fromInt(501), Money(), Money::fromInt(123),
                                   2024, 1, answer);
    EXPECT_EQ(answer, "F");
}

TEST_F(DeedStoreTest, DeleteRemovesTheWholeDeclarationAndNothingElse) {
    std::vector<Money> keys;
    for (int i = 0; i < 3; ++i) {
        FillWorkingDeed(db(), 2, 2, 2 + i);
        keys.push_back(Save(SampleHeader()));
    }
    // A share line of the middle declaration whose act number has no act line.
    db().Execute(
        "INSERT INTO DECJURESCRIBANOSSELLOSLINEAAC1 (DecJurEscribanosSellosid, ActosId, "
        "ActoInmuebleID) VALUES (?, 9, 99)",
        {Value(keys[1])});
    const Snapshot first = Picture(db(), keys[0]);
    const Snapshot last = Picture(db(), keys[2]);

    EXPECT_TRUE(deed_delete::Execute(db(), keys[1]));
    for (const auto& [table, rows] : Picture(db(), keys[1])) EXPECT_TRUE(rows.empty()) << table;
    EXPECT_EQ(Picture(db(), keys[0]), first);
    EXPECT_EQ(Picture(db(), keys[2]), last);
    // A second delete of the same key reports false and still leaves the other declarations as
    // they were.
    EXPECT_FALSE(deed_delete::Execute(db(), keys[1]));
    EXPECT_EQ(Picture(db(), keys[2]), last);
}

TEST_F(DeedStoreTest, AnnulmentZeroesThreeTotalsAndKeepsTheRest) {
    FillWorkingDeed(db(), 2, 2, 2);
    const Money key = Save(SampleHeader());
    const std::vector<std::string> changed = {
        "DecJurEscribanosSellosObservac", "DecJurEscribanosSellosTGF", "DecJurEscribanosSellosADep",
        "DecJurEscribanosSellosCEF"};
    // Snapshot without the observation and the three totals, the only columns the annulment may
    // change.
    const Snapshot rest = Picture(db(), key, changed);

    ASSERT_TRUE(deed_annul::Execute(db(), key));
    // Annulling again still succeeds.
    EXPECT_TRUE(deed_annul::Execute(db(), key));
    EXPECT_EQ(Picture(db(), key, changed), rest);  // totals, lines and control sum kept
    LoadedHeader h;
    ASSERT_TRUE(deed_header::Execute(db(), key, h));
    EXPECT_EQ(h.observacion, "--- NO PASO ---");
    EXPECT_EQ(h.tgf, Money());
    EXPECT_EQ(h.aDep, Money());
    EXPECT_EQ(h.cef, Money());
    EXPECT_EQ(h.taf, SampleHeader().taf);

    EXPECT_FALSE(deed_annul::Execute(db(), Money::fromInt(99)));
    // A write the database refuses is reported.
    db().Execute(
        "CREATE TRIGGER no_edit BEFORE UPDATE ON DECJURESCRIBANOSSELLOS "
        "BEGIN SELECT RAISE(ABORT, 'solo lectura'); END");
    // With updates to the header refused, the annulment reports false.
    EXPECT_FALSE(deed_annul::Execute(db(), key));
    // Sealing the new declaration fails too: the save is refused as a whole.
    FillWorkingDeed(db(), 1, 1, 1);
    Money other;
    std::string answer;
    // The same trigger also blocks the update that seals a new declaration. The whole save is
    // undone, so the header count stays at 1 and the key stays empty.
    deed_save::Execute(db(), other, SampleHeader(), answer);
    EXPECT_EQ(answer, "F");
    EXPECT_EQ(other, Money());
    EXPECT_EQ(Count(db(), "DECJURESCRIBANOSSELLOS"), 1);
}

}  // namespace
}  // namespace kodavi
