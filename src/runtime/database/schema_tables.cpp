// The tables of VN_DATA.MDB, one initializer per table: its fields in column
// order with type and size, then its indexes (the primary one first).
#include "runtime/database/schema.h"

#include <initializer_list>

namespace kodavi {
namespace {

// Int16 holds most codes and line numbers, such as ProCod, LocCod and ActosId. The same name can
// take another type where the value is assigned: RegimenesSellosId is AutoNumber in
// REGIMENESSELLOS but Int16 in AGENTESSELLOSLINEA.
constexpr FieldType I16 = FieldType::Int16;
// Int32 appears only once in the schema, for AgentesSellosRegNotarial in AGENTESSELLOS.
constexpr FieldType I32 = FieldType::Int32;
// Currency is the most common type here. Besides amounts it holds identifiers and numbers such as
// BoletaEscribanosCUIT and DecJurEscribanosSellosNroBolet. DecJurEscribanosSellosid and MonedaId
// are AutoNumber in the table that assigns them and Currency in every table here that refers to
// them.
constexpr FieldType Cur = FieldType::Currency;  // money and percentages too
// Only three fields use Double: DecJurEscribanosSellosChk, TasasInteresTasa and TasasSellosCheck.
constexpr FieldType Dbl = FieldType::Double;
// Date serves both plain days, such as DiasLabFecha, and date-time values, such as
// ParametrosFechaHora.
constexpr FieldType Dt = FieldType::Date;  // date-time too
// Text sizes are maximum characters. Examples are 1 for AgentesSellosActivo and CodProv, 70 for
// many names and details, 254 for ParametrosParmCheck, and kPasswordHash for ParametrosPwdAdmin
// and AgentesSellosClave. Fields of other types get size 0 from FieldDef's default.
constexpr FieldType Tx = FieldType::Text;  // size 0: length not fixed
// Every table with an AutoNumber field has exactly one. It is the first column and the only field
// of the primary index, so autoNumberField and primaryIndex name the same column. Tables such as
// PROVINCIAS and TASASSELLOS have none and are keyed by Int16 codes.
constexpr FieldType Auto = FieldType::AutoNumber;
// Flag is used by fields such as DecJurEscribanosSellosMarca, DecJurEscribanosSellosEnviado,
// AlicuotasSellosLineaInteres and TasasSellosLineaInteres. AgentesSellosActivo is Text and
// ContribuyentesSellosBaja is Int16, so check the type here before writing a value.
constexpr FieldType Flg = FieldType::Flag;

// Room for an Argon2id hash string (crypto_pwhash_STRBYTES).
constexpr int kPasswordHash = 128;

// Every field comes out ascending, and unique is set equal to primary. So no index built through
// Index() is unique or descending. One that needs either, like FECHAINV in DIASLAB, is written as
// a literal IndexDef.
IndexDef MakeIndex(const char* name, std::initializer_list<const char*> fields, bool primary) {
    IndexDef ix;
    ix.name = name;
    // The fields are kept in the order given, which is the key order:
    // Primary("IPROVINCIASLOCALIDADES", {"ProCod", "LocCod"}) orders by ProCod first, then LocCod.
    for (const char* f : fields) ix.fields.push_back(IndexField{f, false});
    // primaryIndex looks for this flag, not for a position, so that lookup does not depend on
    // where the index sits in the list.
    ix.primary = primary;
    // A primary index is unique without a second argument, and for indexes made here the two flags
    // never differ.
    ix.unique = primary;
    return ix;
}

// Each table's list starts with exactly one Primary index. Composite ones make their fields unique
// only together. For example, IDECJURESCRIBANOSSELLOSLINEAA6 allows many rows per
// DecJurEscribanosSellosid but one per pair of ActosId and ActoInmuebleID within it.
IndexDef Primary(const char* name, std::initializer_list<const char*> fields) {
    return MakeIndex(name, fields, true);
}

// Index builds a secondary index that allows duplicate values. The ones here cover referencing
// columns such as MonedaId, StAgenteResponsableId and RegimenesSellosId.
IndexDef Index(const char* name, std::initializer_list<const char*> fields) {
    // Multi-field secondary indexes mirror another table's primary key. For example,
    // IDECJURESCRIBANOSSELLOSLINEAA3 is on TasasSellosId and TasasSellosLineaId, the key of
    // TASASSELLOSLINEA, and IDECJURESCRIBANOSSELLOSLINEAA4 is on the key of
    // ALICUOTASSELLOSLINEAACTOS.
    return MakeIndex(name, fields, false);
}

// Each braced entry is a TableDef aggregate: its name, its fields in column order, then its
// indexes. fieldIndex returns positions in that order, so inserting a field shifts the position of
// every later one. Mixed case such as AgentessellosId beside AgentesSellosNroInscripcion, or
// tmpimpuestosExActoPorc, still matches because every lookup goes through NameEquals. The five TMP
// tables here must stay in step with the list in IsWorkingTable, which does not read this vector.
std::vector<TableDef> BuildTables() {
    // Table order here is the order seen by callers that iterate SchemaTables, and FindSchemaTable
    // returns the first name that matches. Some names are shortened and must be used exactly as
    // written. Examples are DecJurEscribanosSellosEscritur and IDECJURESCRIBANOSSELLOSCONTRAT,
    // each 30 characters.
    return {
        // Stored sworn declarations and their lines.
        {"DECJURESCRIBANOSSELLOS",
         {
             {"DecJurEscribanosSellosid", Auto},
             {"DecJurEscribanosSellosFecha", Dt},
             {"MonedaId", Cur},
             {"DecJurEscribanosSellosAnio", I16},
             {"DecJurEscribanosSellosEscritur", Cur},
             {"DecJurEscribanosSellosRectific", I16},
             {"DecJurEscribanosSellosNroBolet", Cur},
             {"DecJurEscribanosSellosFechaEsc", Dt},
             {"DecJurEscribanosSellosVencimie", Dt},
             {"DecJurEscribanosSellosChk", Dbl},
             {"DecJurEscribanosSellosAdiciona", Cur},
             {"DecJurEscribanosSellosACtaAlic", Cur},
             {"DecJurEscribanosSellosDetPCtaA", Tx, 0},
             {"DecJurEscribanosSellosACtaTas", Cur},
             {"DecJurEscribanosSellosDetPCtaT", Tx, 0},
             {"DecJurEscribanosSellosObservac", Tx, 120},
             {"DecJurEscribanosSellosCEF", Cur},
             {"DecJurEscribanosSellosTAF", Cur},
             {"DecJurEscribanosSellosTTF", Cur},
             {"DecJurEscribanosSellosTGF", Cur},
             {"DecJurEscribanosSellosNroDec", I16},
             {"DecJurEscribanosSellosInteresA", Cur},
             {"DecJurEscribanosSellosInteresT", Cur},
             {"DecJurEscribanosSellosFecACtaA", Dt},
             {"DecJurEscribanosSellosFecACtaT", Dt},
             {"DecJurEscribanosSellosTFojasI", Cur},
             {"DecJurEscribanosSellosTFojasT", Cur},
             {"DecJurEscribanosSellosVanInm", I16},
             {"MonedaCotizacion", Cur},
             {"DecJurEscribanosSellosTTFi", Cur},
             {"DecJurEscribanosSellosVtoPres", Dt},
             {"DecJurEscribanosSellosADep", Cur},
             {"DecJurEscribanosSellosTAFi", Cur},
             {"DecJurEscribanosSellosTramite", I16},
             {"DecJurEscribanosSellosFechaCer", Dt},
             {"DecJurEscribanosSellosTipoTr", I16},
             {"StAgenteResponsableId", Cur},
             {"StAgenteForaneoId", Cur},
             {"DecJurEscribanosSellosMulta", Cur},
             {"DecJurEscribanosSellosMarca", Flg},
             {"DecJurEscribanosSellosEnviado", Flg},
             {"DecJurEscribanosSellosFEnvio", Dt},
             {"MonedaCotizId", I16},
         },
         {
             Primary("IDECJURESCRIBANOSSELLOS", {"DecJurEscribanosSellosid"}),
             Index("IDECJURESCRIBANOSSELLOS2", {"StAgenteResponsableId"}),
             Index("IDECJURESCRIBANOSSELLOS4", {"MonedaId"}),
             Index("IDECJURESCRIBANOSSELLOS5", {"StAgenteForaneoId"}),
         }},
        {"DECJURESCRIBANOSSELLOSCONTRATA",
         {
             {"DecJurEscribanosSellosid", Cur},
             {"DecJurEscribanosSellosContrId", Cur},
             {"ContratantesId", Cur},
             {"CaracterInvestidoId", I16},
         },
         {
             Primary("IDECJURESCRIBANOSSELLOSCONTRAT", {"DecJurEscribanosSellosid", "DecJurEscribanosSellosContrId"}),
             Index("IDECJURESCRIBANOSSELLOSCONTRA2", {"CaracterInvestidoId"}),
             Index("IDECJURESCRIBANOSSELLOSCONTRA4", {"ContratantesId"}),
         }},
        {"DECJURESCRIBANOSSELLOSINMUEBLE",
         {
             {"DecJurEscribanosSellosid", Cur},
             {"InmueblesId", I16},
             {"DecJurEscribanosSellosPartida", Cur},
             {"DecJurEscribanosSellosVEsp", Cur},
             {"DecJurEscribanosSellosMOP", Cur},
             {"DecJurEscribanosSellosCertific", Cur},
             {"DecJurEscribanosSellosCertLib", Cur},
             {"DecJurEscribanosSellosInmNCont", Cur},
         },
         {
             Primary("IDECJURESCRIBANOSSELLOSINMUEBL", {"DecJurEscribanosSellosid", "InmueblesId"}),
         }},
        {"DECJURESCRIBANOSSELLOSLINEAACT",
         {
             {"DecJurEscribanosSellosid", Cur},
             {"ActosId", I16},
             {"AlicuotasSellosId", I16},
             {"AlicuotasSellosLineaId", I16},
             {"ExAlicuotaId", I16},
             {"ExencionAlicValor", Cur},
             {"TotalAlicuotas", Cur},
             {"TasasSellosId", I16},
             {"TasasSellosLineaId", I16},
             {"ExTasaId", I16},
             {"ExencionTasaValor", Cur},
             {"TotalTasas", Cur},
             {"TotalActoTasa", Cur},
             {"AlicuotasLey", Tx, 20},
             {"TasasLey", Tx, 20},
             {"DecJurEscribanosSellosMOA", Cur},
             {"DecJurEscribanosSellosMCA", Cur},
             {"DecJurEscribanosSellosMIA", Cur},
             {"DecJurEscribanosSellosMOT", Cur},
             {"DecJurEscribanosSellosMCT", Cur},
             {"DecJurEscribanosSellosMIT", Cur},
             {"TotalInteresesA", Cur},
             {"TotalInteresesT", Cur},
             {"ExencionAlicPorc", I16},
             {"ExencionTasaPorc", I16},
             {"DecJurEscribanosSellosAi", Flg},
             {"DecJurEscribanosSellosTi", Flg},
             {"SubTotalTasas", Cur},
             {"SubTotalAlicuotas", Cur},
         },
         {
             Primary("IDECJURESCRIBANOSSELLOSLINEAAC", {"DecJurEscribanosSellosid", "ActosId"}),
             Index("IDECJURESCRIBANOSSELLOSLINEAA1", {"ExAlicuotaId"}),
             Index("IDECJURESCRIBANOSSELLOSLINEAA2", {"ExTasaId"}),
             Index("IDECJURESCRIBANOSSELLOSLINEAA3", {"TasasSellosId", "TasasSellosLineaId"}),
             Index("IDECJURESCRIBANOSSELLOSLINEAA4", {"AlicuotasSellosId", "AlicuotasSellosLineaId"}),
         }},
        {"DECJURESCRIBANOSSELLOSLINEAAC1",
         {
             {"DecJurEscribanosSellosid", Cur},
             {"ActosId", I16},
             {"ActoInmuebleID", I16},
             {"ActoInmuebleParteIndivisa", Cur},
             {"ActoInmuebleMtoImponible", Cur},
             {"ActoInmuebleIdInm", I16},
             {"ActoInmueblePartida", Cur},
             {"ActoInmuebleCertificado", Cur},
             {"ActoInmuebleValuacion", Cur},
             {"ActoInmuebleCertificadoLib", Cur},
             {"ActoInmuebleNControl", Cur},
         },
         {
             Primary("IDECJURESCRIBANOSSELLOSLINEAA6", {"DecJurEscribanosSellosid", "ActosId", "ActoInmuebleID"}),
         }},
        {"DECJURESCRIBANOSSELLOSLINEAAC2",
         {
             {"DecJurEscribanosSellosid", Cur},
             {"ActosId", I16},
             {"TasaInmuebleId", I16},
             {"TasaInmuebleParteIndivisa", Cur},
             {"TasaInmuebleMtoImponible", Cur},
             {"TasaInmuebleIdInm", I16},
             {"TasaInmueblePartida", Cur},
             {"TasaInmuebleCertificado", Cur},
             {"TasaInmuebleValuacion", Cur},
             {"TasaInmueblePorcP", Cur},
             {"TasaInmuebleCertificadoLib", Cur},
             {"TasaInmuebleNControl", Cur},
         },
         {
             Primary("IDECJURESCRIBANOSSELLOSLINEAA8", {"DecJurEscribanosSellosid", "ActosId", "TasaInmuebleId"}),
         }},

        // Working tables of the declaration being edited.
        {"TMPCONTRATANTES",
         {
             {"tmpContratantesId", Auto},
             {"tmpContratantesCod", Cur},
             {"tmpContratantesNom", Tx, 70},
             {"tmpContratantesCiId", I16},
             {"tmpContratantesCiDet", Tx, 70},
             {"tmpContratantesCiCont", I16},
             {"tmpContratantesCerrado", Flg},
             {"tmpContratantesCiOpt", Flg},
         },
         {
             Primary("ITMPCONTRATANTES", {"tmpContratantesId"}),
         }},
        {"TMPINMUEBLES",
         {
             {"tmpInmueblesId", Auto},
             {"tmpInmueblesPartida", Cur},
             {"tmpInmueblesValorEsp", Cur},
             {"tmpInmueblesCertificado", Cur},
             {"tmpInmueblesCertLib", Cur},
             {"tmpInmueblesNControl", Cur},
             {"tmpInmueblesMOP", Cur},
             {"tmpInmueblesMCP", Cur},
             {"tmpInmueblesPIndiv", Cur},
         },
         {
             Primary("ITMPINMUEBLES", {"tmpInmueblesId"}),
         }},
        {"TMPIMPUESTOS",
         {
             {"tmpImpuestosId", Auto},
             {"tmpImpuestosActoId", I16},
             {"tmpImpuestosActoDetalle", Tx, 70},
             {"tmpImpuestosActoLineaId", I16},
             {"tmpImpuestosActoPorc", Cur},
             {"tmpImpuestosActoFijo", Cur},
             {"tmpImpuestosExActoId", I16},
             {"tmpImpuestosExActoDet", Tx, 70},
             {"tmpImpuestosExActoValor", Cur},
             {"tmpImpuestosTotalImpuesto", Cur},
             {"tmpImpuestosTasaId", I16},
             {"tmpImpuestosTasaDetalle", Tx, 70},
             {"tmpImpuestosTasaLineaId", I16},
             {"tmpImpuestosTasaPorc", Cur},
             {"tmpImpuestosTasaFijo", Cur},
             {"tmpImpuestosExTasaId", I16},
             {"tmpImpuestosExTasaDet", Tx, 70},
             {"tmpImpuestosExTasaValor", Cur},
             {"tmpImpuestosTotTasa", Cur},
             {"tmpImpuestosTotal", Cur},
             {"tmpImpuestosActoLey", Tx, 70},
             {"tmpImpuestosTasaLey", Tx, 70},
             {"tmpImpuestosMOA", Cur},
             {"tmpImpuestosMCA", Cur},
             {"tmpImpuestosMIA", Cur},
             {"tmpImpuestosMOT", Cur},
             {"tmpImpuestosMCT", Cur},
             {"tmpImpuestosMIT", Cur},
             {"tmpImpuestosInteresesA", Cur},
             {"tmpImpuestosInteresesT", Cur},
             {"tmpImpuestosDecJurId", Cur},
             {"tmpImpuestosActoNro", I16},
             {"tmpImpuestosTasaInteres", Flg},
             {"tmpimpuestosExActoPorc", Cur},
             {"tmpImpuestosExTasaPorc", Cur},
             {"tmpImpuestosAlicInteres", Flg},
             {"tmpImpuestosTotImponible", Cur},
         },
         {
             Primary("ITMPIMPUESTOS", {"tmpImpuestosId"}),
         }},
        {"TMPINMUEBLESIMP",
         {
             {"tmpInmueblesImpId", Auto},
             {"tmpInmueblesImpPart", Cur},
             {"tmpInmueblesImpCert", Cur},
             {"tmpInmueblesImpVesp", Cur},
             {"tmpInmueblesImpPindiv", Cur},
             {"tmpInmueblesImpCod", I16},
             {"tmpInmueblesImpIMP", Cur},
             {"tmpInmueblesImpDecJur", Cur},
             {"tmpInmueblesImpActo", I16},
             {"tmpInmueblesImpCertLib", Cur},
             {"tmpInmueblesImpNControl", Cur},
         },
         {
             Primary("ITMPINMUEBLESIMP", {"tmpInmueblesImpId"}),
         }},
        {"TMPINMUEBLESTAS",
         {
             {"tmpInmueblesTasId", Auto},
             {"tmpInmueblesTasPart", Cur},
             {"tmpInmueblesTasCert", Cur},
             {"tmpInmueblesTasVesp", Cur},
             {"tmpInmueblesTasPindiv", Cur},
             {"tmpInmueblesTasCod", I16},
             {"tmpInmueblesTasIMP", Cur},
             {"tmpInmueblesTasDecJur", Cur},
             {"tmpInmueblesTasActo", I16},
             {"tmpInmueblesTasProRat", Cur},
             {"tmpInmueblesTasCertLib", Cur},
             {"tmpInmueblesTasNControl", Cur},
         },
         {
             Primary("ITMPINMUEBLESTAS", {"tmpInmueblesTasId"}),
         }},

        // Deposit slips.
        {"BOLETAESCRIBANOS",
         {
             {"BoletaEscribanosId", I16},
             {"BoletaEscribanosFecha", Dt},
             {"BoletaEscribanosReg", Cur},
             {"BoletaEscribanosNom", Tx, 50},
             {"BoletaEscribanosDom", Tx, 70},
             {"BoletaEscribanosEsc", Cur},
             {"BoletaEscribanosPorc", Cur},
             {"BoletaEscribanosTotal", Cur},
             {"BoletaEscribanosLetras", Tx, 140},
             {"BoletaEscribanosTas", Cur},
             {"BoletaEscribanosImp", Cur},
             {"BoletaEscribanosFijo", Cur},
             {"BoletaEscribanosCUIT", Cur},
             {"BoletaEscribanosRec", I16},
         },
         {
             Primary("IBOLETAESCRIBANOS", {"BoletaEscribanosId"}),
         }},
        {"BOLETAIMPUESTOSELLOS",
         {
             {"BoletaImpuestoSellosId", I16},
             {"DecJurEscribanosSellosid", Cur},
             {"AgentessellosId", Cur},
         },
         {
             Primary("IBOLETAIMPUESTOSELLOS", {"BoletaImpuestoSellosId"}),
             Index("IBOLETAIMPUESTOSELLOS2", {"AgentessellosId"}),
         }},

        // Parameters record and the reference tables the parameter import loads.
        {"PARAMETROS",
         {
             {"ParametrosId", I16},
             {"ParametrosAgente", Cur},
             {"ParametrosMoneda", Cur},
             {"ParametrosCotizacion", Cur},
             {"ParametrosAlicuota", Cur},
             {"ParametrosTasa", Cur},
             {"ParametrosPeriodo", I16},
             {"ParametrosPeriodoDoc", I16},
             {"ParametrosVersion", Tx, 8},
             {"ParametrosSubVersion", Tx, 4},
             {"ParametrosBuild", Tx, 4},
             {"ParametrosFechaHora", Dt},
             {"ParametrosParmFecha", Dt},
             {"ParametrosParmCheck", Tx, 254},
             {"ParametrosCantItems", I16},
             {"ParametrosPorcEscribanos", Cur},
             {"ParametrosPorcEscribanosG", Cur},
             {"ParametrosImagenes", Tx, 140},
             {"ParametrosTasaMinimo", Cur},
             {"ParametrosActoMinimo", Cur},
             {"ParametrosExentoMax", Cur},
             {"ParametrosFoja", Cur},
             {"ParametrosColegioMax", Cur},
             {"ParametrosFijoEscMin", Cur},
             {"ParametrosFijoEscMax", Cur},
             {"ParametrosFijoEscSV", Cur},
             {"ParametrosMulta", Cur},
             {"ParametrosMail", Tx, 70},
             {"ParametrosServidor", Tx, 70},
             {"ParametrosMailRts", Tx, 70},
             {"ParametrosCuenta", Tx, 70},
             {"ParametrosPwd", Tx, 20},
             {"ParametrosPwdAdmin", Tx, kPasswordHash},
             {"ParametrosVerPrueba", Tx, 0},
             {"ParametrosVersionDat", Tx, 8},
             {"ParametrosSecPres", Cur},
         },
         {
             Primary("IPARAMETROS", {"ParametrosId"}),
         }},
        {"DIASLAB",
         {
             {"DiasLabID", Cur},
             {"DiasLabCodConv", I16},
             {"DiasLabFecha", Dt},
             {"DiasLabMarca", Tx, 0},
         },
         {
             Primary("IDIASLAB", {"DiasLabID"}),
             // Newest day first: a ">=" seek from a date lands on that day or
             // the nearest one before it.
             IndexDef{"FECHAINV", {{"DiasLabFecha", /*descending=*/true}}, false, false},
         }},
        {"TASASINTERES",
         {
             {"TasasInteresId", Auto},
             {"TasasInteresTasa", Dbl},
             {"TasasInteresDiasMes", I16},
             {"TasasInteresAnio", I16},
             {"TasasInteresMes", I16},
         },
         {
             Primary("ITASASINTERES", {"TasasInteresId"}),
         }},
        {"PROVINCIAS",
         {
             {"ProCod", I16},
             {"ProDenominacion", Tx, 50},
             {"CodProv", Tx, 1},
         },
         {
             Primary("IPROVINCIAS", {"ProCod"}),
         }},
        {"PROVINCIASLOCALIDADES",
         {
             {"ProCod", I16},
             {"LocCod", I16},
             {"LocDescripcion", Tx, 20},
             {"LocCPost", I16},
             {"LocSPost", I16},
         },
         {
             Primary("IPROVINCIASLOCALIDADES", {"ProCod", "LocCod"}),
         }},
        {"PROVINCIASLOCALIDADESCALLES",
         {
             {"ProCod", I16},
             {"LocCod", I16},
             {"CalCod", I16},
             {"CalDescripcion", Tx, 50},
         },
         {
             Primary("IPROVINCIASLOCALIDADESCALLES", {"ProCod", "LocCod", "CalCod"}),
         }},

        // Tax tables.
        {"ALICUOTASSELLOS",
         {
             {"AlicuotasSellosId", I16},
             {"AlicuotasSellosDetalle", Tx, 70},
             {"AlicuotasSellosConTasa", Flg},
             {"AlicuotasSellosCompara", Tx, 1},
             {"AlicuotasSellosReqCancel", Tx, 0},
         },
         {
             Primary("IALICUOTASSELLOS", {"AlicuotasSellosId"}),
         }},
        {"ALICUOTASSELLOSLINEAACTOS",
         {
             {"AlicuotasSellosId", I16},
             {"AlicuotasSellosLineaId", I16},
             {"AlicuotasSellosLineaPorcentaje", Cur},
             {"AlicuotasSellosLineaFijo", Cur},
             {"AlicuotasSellosLineaFecha", Dt},
             {"AlicuotasSellosLineaCheck", I16},
             {"AlicuotasSellosLineaInteres", Flg},
         },
         {
             Primary("IALICUOTASSELLOSLINEAACTOS", {"AlicuotasSellosId", "AlicuotasSellosLineaId"}),
         }},
        {"TASASSELLOS",
         {
             {"TasasSellosId", I16},
             {"TasasSellosDetalle", Tx, 70},
             {"TasasSellosCompara", Tx, 1},
             {"TasasSellosReqCancel", Tx, 0},
         },
         {
             Primary("ITASASSELLOS", {"TasasSellosId"}),
         }},
        {"TASASSELLOSLINEA",
         {
             {"TasasSellosId", I16},
             {"TasasSellosLineaId", I16},
             {"TasasSellosLineaPorc", Cur},
             {"TasasSellosLineaFijo", Cur},
             {"TasasSellosLineaFecha", Dt},
             {"TasasSellosLineaInteres", Flg},
             {"TasasSellosCheck", Dbl},
         },
         {
             Primary("ITASASSELLOSLINEA", {"TasasSellosId", "TasasSellosLineaId"}),
         }},
        {"EXENSIONESSELLOS",
         {
             {"ExensionesSellosId", Auto},
             {"ExensionesSellosDetalle", Tx, 70},
         },
         {
             Primary("IEXENSIONESSELLOS", {"ExensionesSellosId"}),
         }},
        {"CARACTERINVESTIDO",
         {
             {"CaracterInvestidoId", I16},
             {"CaracterInvestidoDet", Tx, 25},
             {"CaracterInvestidoContraparte", I16},
             {"CaracterInvestidoOpcional", Flg},
         },
         {
             Primary("ICARACTERINVESTIDO", {"CaracterInvestidoId"}),
         }},
        {"REGIMENESSELLOS",
         {
             {"RegimenesSellosId", Auto},
             {"RegimenesSellosDetalle", Tx, 70},
             {"RegimenesSellosClave", Tx, 2},
             {"RegimenesSellosPeriodoDias", I16},
         },
         {
             Primary("IREGIMENESSELLOS", {"RegimenesSellosId"}),
         }},
        {"TIPOTRAMITE",
         {
             {"TipoTramiteId", Auto},
             {"TipoTramiteDesc", Tx, 20},
         },
         {
             Primary("ITIPOTRAMITE", {"TipoTramiteId"}),
         }},

        // Withholding agents, persons and general code tables.
        {"AGENTESSELLOS",
         {
             {"AgentessellosId", Cur},
             {"AgentesSellosNroInscripcion", Cur},
             {"AgentesSellosTelefono", Tx, 70},
             {"AgentesSellosActivo", Tx, 1},
             {"AgentesSellosEstado", Cur},
             {"AgentesSellosRegNotarial", I32},
             {"AgentesSellosUsr", Tx, 15},
             {"AgentesSellosClave", Tx, kPasswordHash},
             {"AgentesSellosKey", Tx, 32},
         },
         {
             Primary("IAGENTESSELLOS", {"AgentessellosId"}),
         }},
        {"AGENTESSELLOSLINEA",
         {
             {"AgentessellosId", Cur},
             {"RegimenesSellosId", I16},
         },
         {
             Primary("IAGENTESSELLOSLINEA", {"AgentessellosId", "RegimenesSellosId"}),
             Index("IAGENTESSELLOSLINEA1", {"RegimenesSellosId"}),
         }},
        {"CONTRIBUYENTESSELLOS",
         {
             {"ContribuyentesSellosid", Auto},
             {"ContribuyentesSellosNombreRs", Tx, 70},
             {"DocCod", I16},
             {"ContribuyentesSellosNroDoc", Cur},
             {"ContribuyentesSellosCUIT", Cur},
             {"LocCod", I16},
             {"CalCod", I16},
             {"ContribuyentesSellosNroPuerta", I16},
             {"ContribuyentesSellosPiso", I16},
             {"ContribuyentesSellosDto", Tx, 5},
             {"ContribuyentesSellosTipoIva", I16},
             {"ContribuyentesSellosDomicilio", Tx, 70},
             {"ProCod", I16},
             {"ContribuyentesSellosBaja", I16},
         },
         {
             Primary("ICONTRIBUYENTESSELLOS", {"ContribuyentesSellosid"}),
             Index("ICONTRIBUYENTESSELLOS2", {"DocCod"}),
         }},
        {"MONEDASELLOS",
         {
             {"MonedaId", Auto},
             {"MonedaDescripcion", Tx, 30},
         },
         {
             Primary("IMONEDASELLOS", {"MonedaId"}),
         }},
        {"COTIZACIONES",
         {
             {"CotizacionesId", Auto},
             {"MonedaId", Cur},
             {"CotizacionesFecha", Dt},
             {"CotizacionesImporte", Cur},
         },
         {
             Primary("ICOTIZACIONES", {"CotizacionesId"}),
             Index("ICOTIZACIONES1", {"MonedaId"}),
         }},
        {"DOCUMENTO",
         {
             {"DocCod", I16},
             {"Docdescripcion", Tx, 20},
         },
         {
             Primary("IDOCUMENTO", {"DocCod"}),
         }},
        {"PAIS",
         {
             {"PaiCod", Auto},
             {"PaiDenominacion", Tx, 50},
             {"PaiDenMin", Tx, 15},
             {"Pai2Char", Tx, 2},
             {"Pai3Char", Tx, 3},
             {"PaiNacionalidad", Tx, 50},
             {"PaiEstado", I16},
         },
         {
             Primary("IPAIS", {"PaiCod"}),
         }},
        {"ESTCIVIL",
         {
             {"EstCod", I16},
             {"EstDesc", Tx, 15},
         },
         {
             Primary("IESTCIVIL", {"EstCod"}),
         }},
    };
}

}  // namespace

// The table list is built on the first call, and C++ runs that initialisation once even with
// concurrent callers. The pointers that FindSchemaTable, field and index return point into this
// vector and stay valid until the program exits.
const std::vector<TableDef>& SchemaTables() {
    // Being const, the vector cannot change after it is built, so the raw pointers the lookups
    // return never dangle while the program runs.
    static const std::vector<TableDef> tables = BuildTables();
    return tables;
}

}  // namespace kodavi
