#pragma once
// One person of the registry CONTRIBUYENTESSELLOS as the person procedures
// write it, and what a write of the store came to.
#include <cstdint>
#include <string>

#include "runtime/values/money.h"

namespace kodavi {

// The twelve data fields of a person (the key and ContribuyentesSellosBaja
// are not among them: the database assigns the one, nothing writes the
// other). A person carries a CUIT (document number 0) or a document number
// (CUIT 0).
struct PersonRecord {
    std::string name;       // ContribuyentesSellosNombreRs (70)
    int16_t docType = 0;    // DocCod
    Money docNumber;        // ContribuyentesSellosNroDoc
    Money cuit;             // ContribuyentesSellosCUIT
    int16_t province = 0;   // ProCod
    int16_t locality = 0;   // LocCod
    int16_t street = 0;     // CalCod
    int16_t door = 0;       // ContribuyentesSellosNroPuerta
    int16_t floor = 0;      // ContribuyentesSellosPiso
    std::string flat;       // ContribuyentesSellosDto (5)
    std::string address;    // ContribuyentesSellosDomicilio (70)
    int16_t vat = 0;        // ContribuyentesSellosTipoIva (1 to 5)
};

// What a write of the person store did. The procedures show nothing: the
// caller tells the user (a failure through the error translation with
// `error` and `text`).
struct StoreOutcome {
    enum Kind { Written, NotFound, Failed };
    Kind kind = Failed;
    int error = 0;      // the database error of a failure
    std::string text;   // its description
    bool ok() const { return kind == Written; }
    static StoreOutcome Of(Kind kind) { return {kind, 0, {}}; }
};

}  // namespace kodavi
