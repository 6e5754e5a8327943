#pragma once
// The reader shared by the act and fee rate sections: each record is one
// dated rate line together with the type it belongs to; a type with three
// lines comes as three consecutive records with the same "Id".
#include <memory>
#include <string>

#include "parameters/param_reader.h"
#include "runtime/database/dao.h"

namespace kodavi::rate_section_reader {

struct Layout {
    const char* section;        // "Actos"
    const char* record;         // "Acto"
    const char* typeTable;      // ALICUOTASSELLOS
    const char* lineTable;      // ALICUOTASSELLOSLINEAACTOS
    const char* typeId;         // AlicuotasSellosId (also the lines' first key)
    const char* typeDetail;     // AlicuotasSellosDetalle
    const char* typeCompare;    // AlicuotasSellosCompara
    const char* typeWithFee;    // AlicuotasSellosConTasa; nullptr for fees
    const char* typeReqCancel;  // AlicuotasSellosReqCancel
    const char* lineId;         // AlicuotasSellosLineaId
    const char* linePercent;    // AlicuotasSellosLineaPorcentaje
    const char* lineFixed;      // AlicuotasSellosLineaFijo
    const char* lineDate;       // AlicuotasSellosLineaFecha
    const char* lineInterest;   // AlicuotasSellosLineaInteres
};

extern const Layout kActs;
extern const Layout kFees;

// Empties the line table, then the type table, and fills both from the
// section. False, touching nothing, when the document lacks the section.
bool Read(Database& db, const std::shared_ptr<const ParamDocument>& doc, const Layout& layout);

}  // namespace kodavi::rate_section_reader
