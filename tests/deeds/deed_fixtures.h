#pragma once
// A declaration in the working tables, built through the working-table
// procedures as the deed panel would, and a comparable picture of a stored
// declaration. Used by the deed store tests and the deed store benchmark (no
// test framework here).
#include <map>
#include <string>
#include <vector>

#include "acts/working_tables.h"
#include "deeds/deed_store.h"
#include "runtime/database/dao.h"

namespace kodavi::deed_fixtures {

// Capacities 1 "VENDEDOR" (counterpart 2) and 2 "COMPRADOR" (counterpart 1),
// 3 "TESTIGO" (optional); currency 1 "PESOS"; exemptions 1 and 2; agent 1
// (person 1, registration 501) and agent 2 (person 2, registration 502).
inline void AddPartyReferences(Database& db) {
    auto ci = db.OpenTable("CARACTERINVESTIDO");
    const struct {
        int id;
        const char* det;
        int counter;
        int opt;
    } chars[] = {{1, "VENDEDOR", 2, 0}, {2, "COMPRADOR", 1, 0}, {3, "TESTIGO", 0, 1}};
    for (const auto& c : chars) {
        ci->AddNew();
        ci->Set("CaracterInvestidoId", c.id);
        ci->Set("CaracterInvestidoDet", c.det);
        ci->Set("CaracterInvestidoContraparte", c.counter);
        ci->Set("CaracterInvestidoOpcional", c.opt);
        ci->Update();
    }
    auto mon = db.OpenTable("MONEDASELLOS");
    mon->AddNew();
    mon->Set("MonedaDescripcion", "PESOS");
    mon->Update();
    auto ex = db.OpenTable("EXENSIONESSELLOS");
    for (const char* det : {"EXENCION VIVIENDA", "EXENCION TASA"}) {
        ex->AddNew();
        ex->Set("ExensionesSellosDetalle", det);
        ex->Update();
    }
    auto people = db.OpenTable("CONTRIBUYENTESSELLOS");
    auto agents = db.OpenTable("AGENTESSELLOS");
    for (int i = 1; i <= 2; ++i) {
        people->AddNew();
        people->Set("ContribuyentesSellosNombreRs", "ESCRIBANO " + std::to_string(i));
        people->Set("ContribuyentesSellosCUIT", Money::fromInt(20111111110 + i));
        people->Update();
        agents->AddNew();
        agents->Set("AgentessellosId", Money::fromInt(i));
        agents->Set("AgentesSellosNroInscripcion", Money::fromInt(500 + i));
        agents->Update();
    }
}

// A new person; returns its key.
inline Money AddPerson(Database& db, const std::string& name) {
    auto people = db.OpenTable("CONTRIBUYENTESSELLOS");
    people->AddNew();
    people->Set("ContribuyentesSellosNombreRs", name);
    people->Set("ContribuyentesSellosCUIT", Money::fromInt(27000000000));
    people->Update();
    people->SetBookmark(*people->LastModified());
    return people->Get("ContribuyentesSellosid").toMoney();
}

inline Money M(int64_t whole, int64_t tenThousandths = 0) {
    return Money::fromRaw(whole * Money::kScale + tenThousandths);
}

// A rate of currency 2 for the day.
inline void AddDollarRate(Database& db, Date day, Money amount) {
    auto r = db.OpenTable("COTIZACIONES");
    r->AddNew();
    r->Set("MonedaId", Money::fromInt(2));
    r->Set("CotizacionesFecha", day);
    r->Set("CotizacionesImporte", amount);
    r->Update();
}

struct DayRate {
    Date day;
    Money amount;
};

// Currency 2 "DOLAR", after the pesos of AddPartyReferences, with its rates
// added in the order given.
inline void AddDollar(Database& db, const std::vector<DayRate>& rates) {
    auto mon = db.OpenTable("MONEDASELLOS");
    mon->AddNew();
    mon->Set("MonedaDescripcion", "DOLAR");
    mon->Update();
    for (const DayRate& r : rates) AddDollarRate(db, r.day, r.amount);
}

// The act that the act panel would hand back for act `number` with that
// code (fee 10), every amount distinct.
inline WorkingAct SampleAct(int number, int16_t code, int16_t fee = 10) {
    WorkingAct a;
    a.actoId = code;
    a.actoDetalle = "ACTO " + std::to_string(code);
    a.actoLineaId = 1;
    a.actoPorc = M(12);
    a.exActoId = number % 2 ? 1 : 0;
    a.exActoValor = M(10 + number);
    a.tasaId = fee;
    a.tasaLineaId = 2;
    a.exTasaId = number % 3 ? 0 : 2;
    a.exTasaValor = M(3, number);
    a.totalImpuesto = M(1000 + number, 1234);
    a.totTasa = M(100 + number, 5000);
    a.total = a.totalImpuesto + a.totTasa;
    a.actoLey = "LEY " + std::to_string(number);
    a.tasaLey = "DEC " + std::to_string(number);
    a.moa = M(100000 + number);
    a.mca = M(90000 + number);
    a.mia = M(80000 + number);
    a.interesesA = M(7 + number, 2500);
    a.interesesT = M(1 + number, 7500);
    a.mot = M(50000 + number);
    a.mct = M(40000 + number);
    a.mit = M(30000 + number);
    a.actoNro = Money::fromInt(number);
    a.exActoPorc = M(12, 5000);  // stored as 12
    a.exTasaPorc = M(13, 5000);  // stored as 14
    a.alicInteres = 1;
    a.tasaInteres = number % 2;
    return a;
}

// Writes the shares of act `number` (code, fee) on the given properties, on
// both sides, as the share grid does.
inline void ShareAct(Database& db, int number, int16_t code, int16_t fee,
                     const std::vector<int>& properties) {
    for (int p : properties) {
        WorkingShare s;
        s.code = code;
        s.partida = Money::fromInt(1000 + p);
        s.certificado = Money::fromInt(2000 + p);
        s.valuacion = M(500000 + p);
        s.parteIndivisa = M(50);
        s.actoNro = Money::fromInt(number);
        s.certLib = Money::fromInt(3000 + p);
        s.nControl = Money::fromInt(4000 + p);
        s.impuesto = M(1000 + number, 1234);
        s.side = "I";
        working_share_add::Execute(db, s);
        s.side = "T";
        s.code = fee;
        s.porcTasa = M(100 / static_cast<int64_t>(properties.size()));
        s.tasa = M(10 * p + number);
        working_share_add::Execute(db, s);
    }
}

// Adds one act as the deed panel does: the next number, its shares, the act.
inline int AddAct(Database& db, int16_t code, const std::vector<int>& properties,
                  int16_t fee = 10) {
    Money next;
    next_act_number::Execute(db, next);
    const int number = static_cast<int>(Value(next).toInt());
    ShareAct(db, number, code, fee, properties);
    working_act_add::Execute(db, SampleAct(number, code, fee));
    return number;
}

inline void AddProperty(Database& db, int p) {
    working_property_add::Execute(db, Money::fromInt(1000 + p), Money::fromInt(2000 + p),
                                     Money::fromInt(3000 + p), M(500000 + p),
                                     Money::fromInt(4000 + p));
}

// A declaration of `parties` parties (sellers and buyers), `properties`
// properties and `acts` acts, each act shared among one or two properties.
inline void FillWorkingDeed(Database& db, int parties, int properties, int acts) {
    working_tables_clear::Execute(db);
    for (int i = 1; i <= parties; ++i) {
        const Money person = AddPerson(db, "PARTE " + std::to_string(i));
        int16_t closed = 0;
        const int16_t ch = i % 2 ? 1 : 2;
        working_party_add::Execute(db, person, "PARTE " + std::to_string(i), ch,
                                           ch == 1 ? "VENDEDOR" : "COMPRADOR", 0,
                                           static_cast<int16_t>(ch == 1 ? 2 : 1), closed);
    }
    for (int p = 1; p <= properties; ++p) AddProperty(db, p);
    for (int a = 1; a <= acts; ++a) {
        std::vector<int> on;
        if (properties > 0) {
            on.push_back((a - 1) % properties + 1);
            if (properties > 1 && a % 2 == 0) on.push_back(a % properties + 1);
        }
        AddAct(db, static_cast<int16_t>(100 + (a - 1) % 7), on);
    }
}

inline DeclarationHeader SampleHeader() {
    DeclarationHeader h;
    h.fecha = Date::serialOf(2024, 3, 1);
    h.monedaId = Money::fromInt(1);
    h.monedaCotizacion = Money::fromInt(1);
    h.anio = 2024;
    h.escritura = Money::fromInt(123);
    h.rectific = 0;
    h.nroBoleta = Money::fromInt(77);
    h.fechaEsc = Date::serialOf(2024, 2, 20);
    h.vencimiento = Date::serialOf(2024, 3, 5);
    h.vtoPres = Date::serialOf(2024, 3, 10);
    h.agenteResponsable = Money::fromInt(1);
    h.interesA = M(12, 3400);
    h.interesT = M(1, 2000);
    h.adicional = M(5);
    h.aCtaAlic = M(100);
    h.detPCtaA = "PAGO A CUENTA";
    h.aCtaTas = M(10);
    h.detPCtaT = "PAGO TASA";
    h.observacion = "OBSERVACION";
    h.cef = M(200);
    h.taf = M(3000);
    h.tafi = M(2000);
    h.ttf = M(300);
    h.ttfi = M(100);
    h.tgf = M(3313, 3400);
    h.aDep = M(3113, 3400);
    h.nroDec = 1;
    h.fecACtaA = Date::serialOf(2024, 2, 25);
    h.tFojasI = M(15);
    h.tFojasT = M(5);
    h.vanInm = 1;
    h.tipoTr = 1;
    h.fechaCer = Date::serialOf(2024, 2, 21);
    return h;
}

// Every stored row of the declaration, as text, without the columns named
// in `skip` (the key column is always skipped), table by table in key order.
using Snapshot = std::map<std::string, std::vector<std::string>>;
inline Snapshot Picture(Database& db, Money key, const std::vector<std::string>& skip = {}) {
    Snapshot s;
    const struct {
        const char* table;
        const char* order;
        bool header;
    } tables[] = {{"DECJURESCRIBANOSSELLOS", "DecJurEscribanosSellosid", true},
                  {"DECJURESCRIBANOSSELLOSCONTRATA", "DecJurEscribanosSellosContrId", false},
                  {"DECJURESCRIBANOSSELLOSINMUEBLE", "InmueblesId", false},
                  {"DECJURESCRIBANOSSELLOSLINEAACT", "ActosId", false},
                  {"DECJURESCRIBANOSSELLOSLINEAAC1", "ActosId, ActoInmuebleID", false},
                  {"DECJURESCRIBANOSSELLOSLINEAAC2", "ActosId, TasaInmuebleId", false}};
    for (const auto& t : tables) {
        const Value k = t.header ? Value(Value(key).toInt()) : Value(key);
        auto q = db.Select(std::string("SELECT * FROM ") + t.table +
                               " WHERE DecJurEscribanosSellosid = ? ORDER BY " + t.order,
                           {k});
        auto& rows = s[t.table];
        for (; !q->Eof(); q->MoveNext()) {
            std::string row;
            for (int i = 0; i < q->FieldCount(); ++i) {
                const std::string name = q->FieldName(i);
                if (NameEquals(name, "DecJurEscribanosSellosid")) continue;
                bool skipped = false;
                for (const auto& sk : skip) skipped = skipped || NameEquals(sk, name);
                if (skipped) continue;
                row += name + "=" + q->Get(i).toText() + ";";
            }
            rows.push_back(row);
        }
    }
    return s;
}

inline int64_t Count(Database& db, const std::string& table) {
    return db.Select("SELECT COUNT(*) FROM " + table)->Get(0).toInt();
}

}  // namespace kodavi::deed_fixtures
