#pragma once
// A small set of stored declarations for the export tests and benchmark:
// two agents with their persons, localities, streets and document types,
// foreign currency, shares on both sides, an annulled declaration, a type-3
// one, a declaration of a foreign agent's deed and one that is not ticked.
#include <string>
#include <vector>

#include "../deeds/deed_fixtures.h"
#include "deeds/deed_store.h"
#include "runtime/database/dao.h"

namespace kodavi::export_fixtures {

using deed_fixtures::M;

inline void AddReferences(Database& db) {
    deed_fixtures::AddPartyReferences(db);
    db.Execute("INSERT INTO MONEDASELLOS (MonedaDescripcion) VALUES ('DOLAR ESTADOUNIDENSE')");
    db.Execute("INSERT INTO DOCUMENTO (DocCod, Docdescripcion) VALUES (1, 'DNI'), (80, 'CUIT')");
    db.Execute("INSERT INTO PROVINCIAS (ProCod, ProDenominacion, CodProv) VALUES (12, 'VALDORRA', 'V'), "
               "(3, 'CORVANIA', 'C')");
    db.Execute("INSERT INTO PROVINCIASLOCALIDADES (ProCod, LocCod, LocDescripcion, LocCPost) VALUES "
               "(12, 68, 'PUERTO LENAR', 3600), (12, 70, 'ALTO RIBERA', 3610), (3, 5, 'SAN CORVO', 2000)");
    db.Execute("INSERT INTO PROVINCIASLOCALIDADESCALLES (ProCod, LocCod, CalCod, CalDescripcion) VALUES "
               "(12, 68, 7, 'AV. COSTANERA'), (12, 70, 2, 'CALLE 2 & 3 <NORTE>')");
    for (int code : {100, 101, 102, 201}) {
        db.Execute("INSERT INTO ALICUOTASSELLOS (AlicuotasSellosId, AlicuotasSellosDetalle, AlicuotasSellosCompara) "
                   "VALUES (?, ?, 'M')",
                   {Value(int64_t{code}), Value("ACTO " + std::to_string(code))});
        db.Execute("INSERT INTO ALICUOTASSELLOSLINEAACTOS (AlicuotasSellosId, AlicuotasSellosLineaId, "
                   "AlicuotasSellosLineaPorcentaje, AlicuotasSellosLineaFijo) VALUES (?, 1, ?, ?)",
                   {Value(int64_t{code}), Value(M(12, 5000)), Value(M(150))});
    }
    db.Execute("INSERT INTO TASASSELLOS (TasasSellosId, TasasSellosDetalle, TasasSellosCompara) VALUES "
               "(10, 'TASA RETRIBUTIVA', 'F')");
    db.Execute("INSERT INTO TASASSELLOSLINEA (TasasSellosId, TasasSellosLineaId, TasasSellosLineaPorc, "
               "TasasSellosLineaFijo) VALUES (10, 2, ?, ?)",
               {Value(M(2)), Value(M(35, 2500))});
    // The agents' persons and their own data.
    db.Execute("UPDATE CONTRIBUYENTESSELLOS SET ProCod = 12, LocCod = 68, CalCod = 7, DocCod = 1, "
               "ContribuyentesSellosNroDoc = ?, ContribuyentesSellosDomicilio = 'SAN MARTIN 120' "
               "WHERE ContribuyentesSellosid = 1",
               {Value(Money::fromInt(17345678))});
    db.Execute("UPDATE CONTRIBUYENTESSELLOS SET ProCod = 3, LocCod = 5, DocCod = 80, "
               "ContribuyentesSellosNroDoc = ?, ContribuyentesSellosDomicilio = 'BELGRANO 9' "
               "WHERE ContribuyentesSellosid = 2",
               {Value(Money::fromInt(20111111112))});
    db.Execute("UPDATE AGENTESSELLOS SET AgentesSellosTelefono = '0343-4221100', AgentesSellosEstado = ?, "
               "AgentesSellosRegNotarial = 15 WHERE AgentessellosId = ?",
               {Value(Money::fromInt(0)), Value(Money::fromInt(1))});
    db.Execute("UPDATE AGENTESSELLOS SET AgentesSellosTelefono = '0341-155', AgentesSellosEstado = ?, "
               "AgentesSellosRegNotarial = 123456 WHERE AgentessellosId = ?",
               {Value(Money::fromInt(4)), Value(Money::fromInt(2))});
}

// Stores the declaration of the working tables; returns its key.
inline Money Store(Database& db, const DeclarationHeader& h) {
    Money key;
    std::string answer;
    deed_save::Execute(db, key, h, answer);
    if (answer != "T") throw std::runtime_error("declaration not stored");
    return key;
}

inline void Tick(Database& db, Money key, int tick = 1) {
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosMarca = ? WHERE DecJurEscribanosSellosid = ?",
               {Value(int64_t{tick}), Value(key.raw() / Money::kScale)});
}

// The declarations, in key order: (1) agent 1, foreign currency, parties in
// two localities, two properties, two acts, the second shared on both; (2)
// agent 1, not ticked; (3) agent 2 for a foreign agent's deed (type 2); (4)
// agent 1, annulled, already sent; (5) agent 1, "Otros Trámites" (type 3).
// Returns their keys.
inline std::vector<Money> AddDeclarations(Database& db) {
    std::vector<Money> keys;
    deed_fixtures::FillWorkingDeed(db, 2, 2, 2);
    // The first party lives in another locality, on a known street; a text
    // with a control character and reserved characters.
    db.Execute("UPDATE CONTRIBUYENTESSELLOS SET ProCod = 12, LocCod = 70, CalCod = 2, DocCod = 1, "
               "ContribuyentesSellosNroPuerta = 45, ContribuyentesSellosPiso = 3, ContribuyentesSellosDto = 'B', "
               "ContribuyentesSellosDomicilio = ? WHERE ContribuyentesSellosNombreRs = 'PARTE 1'",
               {Value(std::string("CALLE 2 N\x01" "45 \"A\" & <B>"))});
    DeclarationHeader h = deed_fixtures::SampleHeader();
    h.monedaId = Money::fromInt(2);
    h.monedaCotizacion = M(350, 5000);
    h.fechaCer = Date::serialOf(2026, 11, 20);
    h.observacion = "PRIMERA\nLINEA\tDOS";
    keys.push_back(Store(db, h));

    deed_fixtures::FillWorkingDeed(db, 1, 1, 1);
    h = deed_fixtures::SampleHeader();
    h.escritura = Money::fromInt(124);
    keys.push_back(Store(db, h));

    deed_fixtures::FillWorkingDeed(db, 1, 0, 1);
    h = deed_fixtures::SampleHeader();
    h.tipoTr = 2;
    h.agenteResponsable = Money::fromInt(2);
    h.agenteForaneo = Money::fromInt(1);
    h.escritura = Money::fromInt(9);
    h.taf = M(-12, 2500);
    keys.push_back(Store(db, h));

    deed_fixtures::FillWorkingDeed(db, 1, 1, 1);
    h = deed_fixtures::SampleHeader();
    h.escritura = Money::fromInt(130);
    keys.push_back(Store(db, h));
    deed_annul::Execute(db, keys.back());
    db.Execute("UPDATE DECJURESCRIBANOSSELLOS SET DecJurEscribanosSellosEnviado = 1, "
               "DecJurEscribanosSellosFEnvio = ? WHERE DecJurEscribanosSellosid = ?",
               {Value(Date::serialOf(2026, 10, 1)), Value(keys.back().raw() / Money::kScale)});

    deed_fixtures::FillWorkingDeed(db, 1, 0, 0);
    deed_fixtures::AddAct(db, 201, {});
    h = deed_fixtures::SampleHeader();
    h.tipoTr = 3;
    h.escritura = Money::fromInt(55);
    h.fechaCer = Date::serialOf(2026, 11, 3);
    keys.push_back(Store(db, h));

    for (size_t i : {0u, 2u, 3u, 4u}) Tick(db, keys[i]);
    return keys;
}

}  // namespace kodavi::export_fixtures
