// The deed panel: opening, modes, header fields and their rules, the three
// grids and their actions, the liquidation, the confirmation and the
// documents. See deed_panel.h.
#include "deeds/deed_panel.h"

#include <algorithm>
#include <optional>

#include "acts/act_panel.h"
#include "acts/working_tables.h"
#include "agents/active_agent_data.h"
#include "deeds/deed_store.h"
#include "parameters/version_record.h"
#include "printing/late_interest.h"
#include "printing/working_days.h"
#include "printing/payments_on_account.h"
#include "printing/sworn_declaration_report.h"
#include "printing/certificate_panel.h"
#include "printing/college_slip_panel.h"
#include "printing/interest_calculator_panel.h"
#include "registries/person_checks.h"
#include "registries/rate_procedures.h"
#include "registries/exchange_rate_entry.h"
#include "registries/currency_prompt.h"
#include "runtime/values/clock.h"
#include "runtime/system/msgbox.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/system/settings.h"
#include "runtime/screens/form_values.h"
#include "runtime/screens/date_picker.h"
#include "runtime/values/field_text.h"
#include "runtime/screens/lookup_combo.h"
#include "runtime/values/date_rules.h"
#include "runtime/screens/yes_no_dialog.h"

namespace kodavi {

namespace {

using W = DeedPanel;

constexpr const char* kDatePicture = "dd/mm/yyyy";

// Messages.
constexpr const char* kMsgNoParameters =
    "No existen valores en la tabla de parametros, por favor asignelos desde la pantalla de "
    "parametros, para poder continuar";
constexpr const char* kMsgNoAgent =
    "No existe un agente activo logueado, por favor pruebe nuevamente reiniciando el programa";
constexpr const char* kMsgOutdatedParameters =
    "Parametros desactualizados para el testimonio que se esta intentando ingresar, Por favor "
    "actualice los parametros, puede descargarlos desde la pagina de la Dirección General de "
    "Fiscorra: ";
constexpr const char* kMsgActsQuestion =
    "Atención !! al cambiar la fecha de la escritura, debera reingresar los actos, desea "
    "continuar?";
constexpr const char* kMsgFutureDeed =
    "No podría haber una declaración con fecha mayor a la actual, por favor revise las fechas";
constexpr const char* kMsgBadCertDate =
    "No podría haber una certificación con fecha mayor a la actual, o menor al inicio del "
    "sistema (01/03/2011)";
constexpr const char* kMsgCertBeforeDeed =
    "No podría haber una certificación con fecha anterior a la del acto, se toma la fecha del "
    "acto";
constexpr const char* kMsgNegative = "No se admiten valores negativos";
constexpr const char* kMsgTaxPayTooHigh = "El pago a cuenta no puede ser mayor al impuesto liquidado";
constexpr const char* kMsgFeePayTooHigh = "El pago a cuenta no puede ser mayor a la tasa liquidada";
constexpr const char* kMsgFuturePayment =
    "La fecha de pago a cuenta no puede ser mayor a la fecha actual";
constexpr const char* kMsgBadDate = "Fecha inválida";
constexpr const char* kMsgRateNeedsDate =
    "Debe introducir la fecha de la escritura/contrato para poder determinar la cotización";
constexpr const char* kMsgRateNeedsCert =
    "Debe introducir la fecha de la certificación en otros trámites";
constexpr const char* kMsgMissingRate =
    "Atención!!!, Debe actualizar la tabla de monedas, por favor ingrese la cotización a la "
    "fecha ";
constexpr const char* kMsgRateQuestion =
    "Cuando cambia la cotización de la moneda, deberá reingresar todos los actos para que se "
    "actualicen con el nuevo valor de cotización. ¿Desea continuar?";
constexpr const char* kMsgOverwrite = "Desea sobreescribir los datos de la escritura?: ";
constexpr const char* kMsgSaved = "Datos guardados con éxito";
constexpr const char* kMsgNotSaved = "No ha grabado aún la escritura para poderla imprimir";
constexpr const char* kMsgDuplicate = "Ya existe una escritura con ese Año/Número/Agente Respnsable";
constexpr const char* kMsgNumberIsYear =
    "El número de la escritura no puede ser igual al año de la escritura";

constexpr const char* kTotalsPicture = "#,###,##0.00;-####,##0.00";
constexpr const char* kFoliosPicture = "########0.00;-#######0.00";
constexpr const char* kPayPicture = "##,###,###,##0.00;-#,###,###,##0.00";

// Grid pictures.
constexpr const char* kKey11 = "##########0;-#########0";
constexpr const char* kKey10 = "#########0;-########0";
constexpr const char* kInt4 = "###0;-##0";
constexpr const char* kAmount = "########0.00;-#######0.00";
constexpr const char* kRatePic = "% #0.000;- #0.000";
constexpr const char* kShowAmount = "#,###,##0.00;-####,##0.00";

GridColumn Col(const char* field, FieldType type, int size, const char* caption,
               const char* picture, int width, bool visible) {
    return {.field = field, .type = type, .size = size, .caption = caption, .picture = picture,
            .width = width, .visible = visible};
}

std::vector<GridColumn> PartyColumns() {
    return {Col("tmpContratantesId", FieldType::Currency, 0, "tmp Contratantes Id", kKey11, 3201,
                false),
            Col("tmpContratantesCod", FieldType::Currency, 0, "Código Contratante", kKey11, 1296,
                false),
            Col("tmpContratantesNom", FieldType::Text, 70, "Nombre y Apellido", "", 7038, true),
            Col("tmpContratantesCiId", FieldType::Int16, 0, "Caracter Investido", kInt4, 3598,
                false),
            Col("tmpContratantesCiDet", FieldType::Text, 70, "Caracter Investido", "", 4286,
                true)};
}

std::vector<GridColumn> PropertyColumns() {
    return {Col("tmpInmueblesId", FieldType::Int32, 0, "Nro", kInt4, 953, false),
            Col("tmpInmueblesPartida", FieldType::Currency, 0, "Partida", kKey10, 1958, true),
            Col("tmpInmueblesCertificado", FieldType::Currency, 0, "Certificado Cat.", kKey10,
                2566, true),
            Col("tmpInmueblesCertLib", FieldType::Currency, 0, "Cert. Liberado", kKey10, 2672,
                true),
            Col("tmpInmueblesPIndiv", FieldType::Currency, 0, "% Parte indivisa", kRatePic, 2831,
                false),
            Col("tmpInmueblesValorEsp", FieldType::Currency, 0, "Valuación Especial", kShowAmount,
                3863, true),
            Col("tmpInmueblesMOP", FieldType::Currency, 0, "Valor Pactado Inmueble", kShowAmount,
                3916, false),
            Col("tmpInmueblesMCP", FieldType::Currency, 0, "Monto comparable", kShowAmount, 3440,
                false)};
}

std::vector<GridColumn> ActColumns() {
    const auto C = FieldType::Currency;
    const auto I = FieldType::Int16;
    const auto T = FieldType::Text;
    std::vector<GridColumn> v = {
        Col("tmpImpuestosId", FieldType::Int32, 0, "Acto ID", kKey10, 900, false),
        Col("tmpImpuestosActoId", I, 0, "Impuesto", kInt4, 600, false),
        Col("tmpImpuestosActoDetalle", T, 70, "Detalle Impuesto", "", 5477, true),
        Col("tmpImpuestosActoLey", T, 70, "Decreto/Ley", "", 1500, false),
        Col("tmpImpuestosActoLineaId", I, 0, "tmp Impuestos Acto Linea Id", kInt4, 600, false),
        Col("tmpImpuestosMOA", C, 0, "tmp Impuestos MOA", kAmount, 1200, false),
        Col("tmpImpuestosMCA", C, 0, "tmp Impuestos MCA", kAmount, 1200, false),
        Col("tmpImpuestosMIA", C, 0, "tmp Impuestos MIA", kAmount, 1200, false),
        Col("tmpImpuestosActoFijo", C, 0, "Valor Fijo", kAmount, 1200, false),
        Col("tmpImpuestosActoPorc", C, 0, "%", kRatePic, 900, false),
        Col("tmpImpuestosExActoId", I, 0, "Subt Alicuotas", kInt4, 600, false),
        Col("tmpImpuestosExActoDet", T, 70, "Detalle Exencion Actos", "", 1500, false),
        Col("tmpImpuestosExActoValor", C, 0, "Valor", kAmount, 1200, false),
        Col("tmpImpuestosTotalImpuesto", C, 0, "Impuesto", kAmount, 2990, true),
        Col("tmpImpuestosTasaId", I, 0, "Tasa", kInt4, 600, false),
        Col("tmpImpuestosTasaDetalle", T, 70, "Detalle Tasa", "", 6773, true),
        Col("tmpImpuestosTasaInteres", I, 0, "Tasa Genera Interes", "", 600, false),
        Col("tmpImpuestosMOT", C, 0, "tmp Impuestos MOT", kAmount, 1200, false),
        Col("tmpImpuestosMCT", C, 0, "tmp Impuestos MCT", kAmount, 1200, false),
        Col("tmpImpuestosMIT", C, 0, "tmp Impuestos MIT", kAmount, 1200, false),
        Col("tmpImpuestosTasaLey", T, 70, "Decreto/Ley", "", 1500, false),
        Col("tmpImpuestosTasaLineaId", I, 0, "tmp Impuestos Tasa Linea Id", kInt4, 600, false),
        Col("tmpImpuestosTasaPorc", C, 0, "%", kRatePic, 900, false),
        Col("tmpImpuestosTasaFijo", C, 0, "Tasa Fijo", kAmount, 1200, false),
        Col("tmpImpuestosExTasaId", I, 0, "Id Exencion Tasas", kInt4, 600, false),
        Col("tmpImpuestosExTasaDet", T, 70, "Detalle Exencion Tasas", "", 1500, false),
        Col("tmpImpuestosExTasaValor", C, 0, "Valor", kAmount, 1200, false),
        Col("tmpImpuestosTotTasa", C, 0, "Tasa", kAmount, 2990, true),
        Col("tmpImpuestosTotal", C, 0, "Total", kAmount, 1200, false),
        Col("tmpImpuestosTotImponible", C, 0, "Total Imponible", kAmount, 1200, false),
        Col("tmpImpuestosInteresesA", C, 0, "Intereses Impuestos", kAmount, 1200, false),
        Col("tmpImpuestosInteresesT", C, 0, "Intereses Tasas", kAmount, 1200, false)};
    v[16].listKeys = {Value(1), Value(0)};
    v[16].listTexts = {"Si", "No"};
    return v;
}

std::vector<std::string> FieldsOf(const std::vector<GridColumn>& cols) {
    std::vector<std::string> f;
    for (const auto& c : cols) f.push_back(c.field);
    return f;
}

std::string RTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string Trim(std::string s) {
    s = RTrim(std::move(s));
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

Date DateOf(const char* dmy) {
    std::string picture = "dd/mm/yy";
    bool error = false;
    return field_text::CharToDate(dmy, picture, error);
}

// A four-digit text of the last four digits of a number (book, folio).
std::string FourDigits(int64_t n) {
    if (n < 0) n = -n;
    n %= 10000;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(n));
    return buf;
}

// An AutoNumber key held as an amount, as the database compares it.
Value KeyValue(Money key) { return Value(static_cast<long long>(key.raw() / Money::kScale)); }

int64_t WholeOf(const std::string& text) {
    const Money m = form_helpers::ValCurrency(Trim(text), 14, 0);
    return m.raw() / Money::kScale;
}

// The kinds of header fields.
enum class FieldKind { Date, Money, Short, Text, List };

struct Field {
    const char* control;
    FieldKind kind;
    int digits = 0, decimals = 0;
    const char* picture = "";
};

std::function<void(ActPanelCall&)>& ActPanelStandIn() {
    static std::function<void(ActPanelCall&)> f;
    return f;
}

void OpenActPanel(ActPanelCall& call) {
    if (ActPanelStandIn()) {
        ActPanelStandIn()(call);
        return;
    }
    ActPanelArgs args;
    args.deedDate = call.deedDate;
    args.rectification = call.rectification;
    args.exchangeRate = call.exchangeRate;
    args.actNumber = call.actNumber;
    args.procedureType = call.procedureType;
    args.declarationId = call.declarationId;
    ScreenInstance<ActPanel>().VNObjDsp(args);
    call.result = args.result;
    call.act = args.act;
    call.valuationFlag = args.valuationFlag;
}

}  // namespace

namespace deed_panel_testing {
void SetActPanel(std::function<void(ActPanelCall&)> panel) { ActPanelStandIn() = std::move(panel); }
}  // namespace deed_panel_testing

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

struct PartyRow {
    Money id, cod;
    std::string nom;
    int16_t ciId = 0;
    std::string ciDet;
};

struct PropertyRow {
    int32_t id = 0;
    Money partida, certificado, certLib, pIndiv, valorEsp, mop, mcp;
};

struct ActRow {
    int32_t id = 0;
    int16_t actoId = 0, tasaId = 0;
};

struct DeedPanel::Impl {
    explicit Impl(DeedPanel& s)
        : self(s),
          parties(PartyColumns()),
          properties(PropertyColumns()),
          acts(ActColumns(), /*onePass=*/true) {}

    DeedPanel& self;
    Database& Db() { return ProgramDatabase(); }

    // --- Panel state -----------------------------------------------------------
    std::optional<DeedMode> mode;
    Money id;
    std::string existsFlag;
    int16_t sentFlag = 0;
    int16_t storedTramite = 0;
    Date cutOver;
    Money collegePercent;
    Date today;
    Money responsibleState;
    bool abort = false;
    DeedPanelHeader h;
    DeedPanelAgents ag;
    Date actsDate;
    Date deedDateBefore;                     // the deed date before the field was stored
    Money rateCurrency = Money::fromInt(1);  // the currency the rate was determined for
    std::string currentField;
    bool pickerOpen = false;
    bool settingLists = false;

    // Confirmation.
    std::string checkOk, checkMessage;

    // Entry values of the dialogs.
    struct {
        Money person;
        std::string name, capDet;
        int16_t cap = 0, counterpart = 0, optional = 0;
    } partyEntry;
    struct {
        Money partida, certificado, certLib, valuacion, nControl;
    } propertyEntry;

    // --- Lookups -----------------------------------------------------------------
    LookupCombo typeList, currencyList, substituteList, foreignList;

    // --- Grids ---------------------------------------------------------------------
    SubfileGrid parties, properties, acts;
    std::unique_ptr<TableRowSource> partySource, propertySource, actSource;
    bool refreshAll = false;
    bool refParties = false, refProperties = false, refActs = false;
    bool reloading = false;
    bool firstReloadDone = false;
    int actsRowBefore = -1;
    PartyRow partyRow;
    PropertyRow propertyRow;
    ActRow actRow;

    // --- Fields ------------------------------------------------------------------------
    static const std::vector<Field>& Fields();
    const Field* FieldOf(const std::string& control) const;
    Value Get(const std::string& control) const;
    void Set(const std::string& control, const Value& v);
    std::string Shown(const Field& f) const;

    bool Is(DeedMode m) const { return mode == m; }
    bool Editing() const { return Is(DeedMode::Add) || Is(DeedMode::Modify); }

    // Routines.
    void StartRoutine();                     // UPV362
    void StartEvent();                       // U25V3627
    void StartSubroutine();                  // U41V362
    void ReadSentState();                    // U54V362
    void EnableByMode();                     // U49V362
    bool LoadStored();                       // U50V362
    void CollegeControls();                  // U51V362
    void LayoutByType();                     // U52V362
    void NewDeclaration();                   // U20V3627
    void ReadScreen();                       // U56V362 / ReadScreen
    bool ReadParameters();                   // the college percentage of PARAMETROS
    void ParameterValues(int& year, int16_t& period, int16_t& periodDoc);
    void BookFolioFromNumber();
    void Display();                          // DSV362
    void RefreshEvent();                     // SAV362
    bool ReadField();                        // ReadField; false: a date could not be read
    void CommonEnding();

    // Rules.
    void DeedDateRule();                     // U29V362
    void CertDateRule();                     // U34V362
    void NumberRule();                       // U37V362
    void BookRule();                         // U38V362
    void FolioRule();                        // U39V362
    void TypeRule();                         // U36V362
    void TypeClick();                        // U35V362
    void PaymentAmountRule(bool tax);        // U26V362, U27V362
    void PaymentDateRule(bool tax);          // U30V362, U31V362
    void FolioAmountRule(bool tax);          // U32V362, U33V362
    void DetermineRate(bool currencyChanged, bool dateChanged);  // U28V362
    void ChooseForeignAgent();               // U53V362
    void ChooseCurrency();                   // U19V3627

    // Grids.
    void CreateGrids();
    void RefreshGrid(int which);             // RefreshParties / RefreshProperties / RefreshActs
    void RefreshAllGrids();
    void ReadGridRows();
    void AfterActsChange();                  // U43V362
    void PutPartiesRow();
    int ActCount();

    // Actions.
    void AddParty();                         // U12V3627
    void DeleteParty();                      // U13V3627
    void AddProperty();                      // U15V3627
    void DeleteProperty();                   // U16V3627
    void AddAct();                           // U17V3627
    void DeleteAct();                        // U18V3627
    void ActsEnding();

    // Liquidation.
    void Liquidate();                        // U42V362
    void Interest(Money taxSubtotal);        // U55V362

    // Confirmation.
    void Confirm();                          // U11V3627
    bool HeaderCheck();                      // U44V362
    std::string PartyWithoutCuit();          // U45V362
    bool PartiesCheck();                     // U46V362
    DeclarationHeader StoreHeader() const;

    // Documents.
    void PrintDeclaration();                 // U21V3627
    void WithholdingSlip();                  // U23V3627
    void CollegeSlip();                      // U22V3627
    void InterestCalculator();               // U14V3627

    bool Ask(const std::string& question);   // the yes/no dialog, "T" answered
};

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

const std::vector<Field>& DeedPanel::Impl::Fields() {
    static const std::vector<Field> f = {
        {W::kType, FieldKind::List},
        {W::kNumber, FieldKind::Money, 10, 0, "#########0;-########0"},
        {W::kRectific, FieldKind::Short, 2, 0, "#0;-0"},
        {W::kBook, FieldKind::Text},
        {W::kFolio, FieldKind::Text},
        {W::kDeedDate, FieldKind::Date},
        {W::kCertDate, FieldKind::Date},
        {W::kLoadDate, FieldKind::Date},
        {W::kDueDate, FieldKind::Date},
        {W::kFilingDue, FieldKind::Date},
        {W::kCurrency, FieldKind::List},
        {W::kRate, FieldKind::Money, 6, 3, "#0.000;-0.000"},
        {W::kAgentName, FieldKind::Text},
        {W::kAgentNumber, FieldKind::Money, 10, 0, "#########0;-########0"},
        {W::kAgentId, FieldKind::Money, 11, 0, "##########0;-#########0"},
        {W::kSubstitute, FieldKind::List},
        {W::kForeign, FieldKind::List},
        {W::kTaxPayDate, FieldKind::Date},
        {W::kTaxPayDetail, FieldKind::Text},
        {W::kTaxPay, FieldKind::Money, 14, 2, kPayPicture},
        {W::kFeePayDate, FieldKind::Date},
        {W::kFeePayDetail, FieldKind::Text},
        {W::kFeePay, FieldKind::Money, 14, 2, kPayPicture},
        {W::kTaxTotal, FieldKind::Money, 14, 2, kTotalsPicture},
        {W::kTaxFolios, FieldKind::Money, 14, 2, kFoliosPicture},
        {W::kTaxInterest, FieldKind::Money, 14, 2, kTotalsPicture},
        {W::kFeeTotal, FieldKind::Money, 14, 2, kTotalsPicture},
        {W::kFeeFolios, FieldKind::Money, 14, 2, kFoliosPicture},
        {W::kFeeInterest, FieldKind::Money, 14, 2, kTotalsPicture},
        {W::kCollege, FieldKind::Money, 14, 2, kFoliosPicture},
        {W::kGrandTotal, FieldKind::Money, 14, 2, kTotalsPicture},
        {W::kDeposit, FieldKind::Money, 12, 2, "###,###,##0.00;-##,###,##0.00"},
        {W::kObservation, FieldKind::Text},
    };
    return f;
}

const Field* DeedPanel::Impl::FieldOf(const std::string& control) const {
    for (const auto& f : Fields())
        if (control == f.control) return &f;
    return nullptr;
}

Value DeedPanel::Impl::Get(const std::string& c) const {
    if (c == W::kType) return Value(static_cast<int>(h.tipoTr));
    if (c == W::kNumber) return Value(h.escritura);
    if (c == W::kRectific) return Value(static_cast<int>(h.rectific));
    if (c == W::kBook) return Value(h.libro);
    if (c == W::kFolio) return Value(h.folio);
    if (c == W::kDeedDate) return Value(h.fechaEsc);
    if (c == W::kCertDate) return Value(h.fechaCer);
    if (c == W::kLoadDate) return Value(h.fecha);
    if (c == W::kDueDate) return Value(h.vencimiento);
    if (c == W::kFilingDue) return Value(h.vtoPres);
    if (c == W::kCurrency) return Value(h.monedaId);
    if (c == W::kRate) return Value(h.monedaCotizacion);
    if (c == W::kAgentName) return Value(ag.responsableNombre);
    if (c == W::kAgentNumber) return Value(ag.responsableInscripcion);
    if (c == W::kAgentId) return Value(h.agenteResponsable);
    if (c == W::kSubstitute) return Value(h.adicional);
    if (c == W::kForeign) return Value(h.agenteForaneo);
    if (c == W::kTaxPayDate) return Value(h.fecACtaA);
    if (c == W::kTaxPayDetail) return Value(h.detPCtaA);
    if (c == W::kTaxPay) return Value(h.aCtaAlic);
    if (c == W::kFeePayDate) return Value(h.fecACtaT);
    if (c == W::kFeePayDetail) return Value(h.detPCtaT);
    if (c == W::kFeePay) return Value(h.aCtaTas);
    if (c == W::kTaxTotal) return Value(h.taf);
    if (c == W::kTaxFolios) return Value(h.tFojasI);
    if (c == W::kTaxInterest) return Value(h.interesA);
    if (c == W::kFeeTotal) return Value(h.ttf);
    if (c == W::kFeeFolios) return Value(h.tFojasT);
    if (c == W::kFeeInterest) return Value(h.interesT);
    if (c == W::kCollege) return Value(h.cef);
    if (c == W::kGrandTotal) return Value(h.tgf);
    if (c == W::kDeposit) return Value(h.aDep);
    if (c == W::kObservation) return Value(h.observacion);
    return {};
}

void DeedPanel::Impl::Set(const std::string& c, const Value& v) {
    if (c == W::kType) h.tipoTr = static_cast<int16_t>(v.toInt());
    else if (c == W::kNumber) h.escritura = v.toMoney();
    else if (c == W::kRectific) h.rectific = static_cast<int16_t>(v.toInt());
    else if (c == W::kBook) h.libro = v.toText();
    else if (c == W::kFolio) h.folio = v.toText();
    else if (c == W::kDeedDate) h.fechaEsc = v.toDate();
    else if (c == W::kCertDate) h.fechaCer = v.toDate();
    else if (c == W::kLoadDate) h.fecha = v.toDate();
    else if (c == W::kDueDate) h.vencimiento = v.toDate();
    else if (c == W::kFilingDue) h.vtoPres = v.toDate();
    else if (c == W::kCurrency) h.monedaId = v.toMoney();
    else if (c == W::kRate) h.monedaCotizacion = v.toMoney();
    else if (c == W::kAgentName) ag.responsableNombre = v.toText();
    else if (c == W::kAgentNumber) ag.responsableInscripcion = v.toMoney();
    else if (c == W::kAgentId) h.agenteResponsable = v.toMoney();
    else if (c == W::kSubstitute) h.adicional = v.toMoney();
    else if (c == W::kForeign) h.agenteForaneo = v.toMoney();
    else if (c == W::kTaxPayDate) h.fecACtaA = v.toDate();
    else if (c == W::kTaxPayDetail) h.detPCtaA = v.toText();
    else if (c == W::kTaxPay) h.aCtaAlic = v.toMoney();
    else if (c == W::kFeePayDate) h.fecACtaT = v.toDate();
    else if (c == W::kFeePayDetail) h.detPCtaT = v.toText();
    else if (c == W::kFeePay) h.aCtaTas = v.toMoney();
    else if (c == W::kTaxTotal) h.taf = v.toMoney();
    else if (c == W::kTaxFolios) h.tFojasI = v.toMoney();
    else if (c == W::kTaxInterest) h.interesA = v.toMoney();
    else if (c == W::kFeeTotal) h.ttf = v.toMoney();
    else if (c == W::kFeeFolios) h.tFojasT = v.toMoney();
    else if (c == W::kFeeInterest) h.interesT = v.toMoney();
    else if (c == W::kCollege) h.cef = v.toMoney();
    else if (c == W::kGrandTotal) h.tgf = v.toMoney();
    else if (c == W::kDeposit) h.aDep = v.toMoney();
    else if (c == W::kObservation) h.observacion = v.toText();
}

std::string DeedPanel::Impl::Shown(const Field& f) const {
    const Value v = Get(f.control);
    switch (f.kind) {
        case FieldKind::Date: return date_rules::FormatDate(v.toDate(), kDatePicture);
        case FieldKind::Money:
        case FieldKind::Short: return field_text::FormatNumber(v, f.picture);
        case FieldKind::Text: {
            const std::string c = f.control;
            // Book and folio: their four digits shown without leading zeros.
            if ((c == W::kBook || c == W::kFolio) && !Trim(v.toText()).empty())
                return field_text::FormatNumber(static_cast<double>(WholeOf(v.toText())),
                                                  c == W::kBook ? "##" : "###");
            return RTrim(v.toText());
        }
        case FieldKind::List: return {};
    }
    return {};
}

void DeedPanel::Impl::Display() {
    settingLists = true;
    for (const auto& f : Fields()) {
        if (f.kind == FieldKind::List) {
            LookupCombo* list = f.control == std::string(W::kType)         ? &typeList
                            : f.control == std::string(W::kCurrency)   ? &currencyList
                            : f.control == std::string(W::kSubstitute) ? &substituteList
                                                                        : &foreignList;
            list->InSet = true;
            list->SetIdx(Get(f.control));
            list->InSet = false;
            continue;
        }
        self.SetText(f.control, Shown(f));
    }
    self.SetChecked(W::kProcedureFlag, h.tramite != 0);
    settingLists = false;
}

bool DeedPanel::Impl::ReadField() {
    if (currentField.empty()) return true;
    const Field* f = FieldOf(currentField);
    if (!f) return true;
    const std::string c = f->control;
    const Value before = Get(c);
    Value now;
    bool dateError = false;
    const std::string text = self.Text(c);
    switch (f->kind) {
        case FieldKind::Date:
            now = field_text::StrToDateTime(Trim(text), kDatePicture, before.toDate(),
                                              dateError);
            if (dateError) now = Date();
            break;
        case FieldKind::Money: now = form_helpers::ValCurrency(text, f->digits, f->decimals); break;
        case FieldKind::Short: now = static_cast<int>(form_helpers::ValShort(text, f->digits)); break;
        case FieldKind::Text: now = text; break;
        case FieldKind::List: {
            const LookupCombo* list = c == W::kType         ? &typeList
                                  : c == W::kCurrency   ? &currencyList
                                  : c == W::kSubstitute ? &substituteList
                                                        : &foreignList;
            const Value key = list->Value();
            now = key.isNull() ? Value(0) : key;
            if (c == W::kType) now = Value(static_cast<int>(now.toInt()));
            else now = Value(now.toMoney());
            break;
        }
    }
    bool changed = false;
    if (f->kind == FieldKind::Text) changed = RTrim(before.toText()) != RTrim(now.toText());
    else if (f->kind == FieldKind::Date) changed = before.toDate() != now.toDate();
    else changed = before.toMoney() != now.toMoney();
    if (changed) {
        // The acts grid reloads (and the totals are recomputed) the next time
        // it is refreshed.
        refActs = true;
        refreshAll = false;
    }
    Set(c, now);
    if (f->kind != FieldKind::List) self.SetText(c, Shown(*f));
    return !dateError;
}

void DeedPanel::Impl::RefreshEvent() {
    today = Clock::today();
    for (const char* c : {W::kCollege, W::kGrandTotal, W::kTaxTotal, W::kFeeTotal, W::kAgentName,
                          W::kAgentNumber, W::kRectific, W::kRate, W::kTaxInterest,
                          W::kFeeInterest, W::kDueDate, W::kFilingDue, W::kLoadDate,
                          W::kDeposit})
        self.SetLocked(c, true);
    // The deed date opens again on every refresh, except on a declaration
    // that is only being viewed.
    self.SetLocked(W::kDeedDate, Is(DeedMode::View));
}

void DeedPanel::Impl::CommonEnding() {
    if (refreshAll) RefreshAllGrids();
    else Display();
}

void DeedPanel::Impl::ReadScreen() {
    ReadField();
    ReadGridRows();
}

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

void DeedPanel::Impl::CreateGrids() {
    parties.Create();
    properties.Create();
    acts.Create();
    partySource = std::make_unique<TableRowSource>(Db(), "TMPCONTRATANTES", "ITMPCONTRATANTES",
                                                   FieldsOf(parties.Columns()));
    propertySource = std::make_unique<TableRowSource>(Db(), "TMPINMUEBLES", "ITMPINMUEBLES",
                                                      FieldsOf(properties.Columns()));
    actSource = std::make_unique<TableRowSource>(Db(), "TMPIMPUESTOS", "ITMPIMPUESTOS",
                                                 FieldsOf(acts.Columns()));
    parties.SetSource(partySource.get());
    properties.SetSource(propertySource.get());
    acts.SetSource(actSource.get());
}

void DeedPanel::Impl::StartRoutine() {
    abort = false;
    self.CloseRequested = false;
    RefreshEvent();
    StartEvent();
    if (!self.CloseRequested) Display();
}

void DeedPanel::Impl::StartEvent() {
    cutOver = DateOf("08/05/2019");
    if (Is(DeedMode::Modify)) existsFlag = "T";
    StartSubroutine();
    if (abort) return;
    if (Is(DeedMode::View)) {
        self.SetVisible(W::kForeign, false);
        self.SetVisible("Lbl_agenteforaneo", false);
    } else {
        self.SetVisible(W::kForeign, true);
        self.SetVisible("Lbl_agenteforaneo", true);
    }
    Display();
}

bool DeedPanel::Impl::ReadParameters() {
    auto q = Db().Select(
        "SELECT ParametrosPorcEscribanos FROM PARAMETROS ORDER BY ParametrosId");
    bool any = false;
    for (; !q->Eof(); q->MoveNext()) {
        collegePercent = q->Get(0).toMoney();
        any = true;
    }
    if (!any) {
        MsgBox(kMsgNoParameters, MsgButtons::Ok, MsgIcon::Information);
        abort = true;
        self.CloseRequested = true;
    }
    return any;
}

void DeedPanel::Impl::ParameterValues(int& year, int16_t& period, int16_t& periodDoc) {
    auto q = Db().Select(
        "SELECT ParametrosParmFecha, ParametrosPeriodo, ParametrosPeriodoDoc FROM PARAMETROS "
        "ORDER BY ParametrosId");
    for (; !q->Eof(); q->MoveNext()) {
        year = q->Get(0).toDate().year();
        period = static_cast<int16_t>(q->Get(1).toInt());
        periodDoc = static_cast<int16_t>(q->Get(2).toInt());
    }
}

void DeedPanel::Impl::StartSubroutine() {
    self.SetVisible(W::kBook, false);
    self.SetVisible(W::kFolio, false);
    self.SetVisible(W::kProcedureFlag, false);
    self.SetVisible(W::kAgentId, false);

    h.monedaCotizacion = Money::fromInt(1);
    h.monedaId = Money::fromInt(1);
    h.monedaDescripcion = "Pesos";
    rateCurrency = h.monedaId;
    h.tFojasT = Money();
    h.tFojasI = Money();

    // A stored declaration's load empties the working tables itself, in the
    // same transaction that fills them.
    if (Is(DeedMode::Add) || !mode) working_tables_clear::Execute(Db());
    ReadSentState();
    EnableByMode();
    if (abort) return;

    if (Is(DeedMode::Add)) {
        self.SetLocked(W::kNumber, false);
        self.FocusControl(W::kNumber);
        self.SetLocked(W::kTaxPayDate, false);
        self.SetLocked(W::kFeePayDate, false);
        h.tipoTr = 1;
        h.fecACtaA = Date();
        h.fecACtaT = Date();
        h.detPCtaA.clear();
        h.detPCtaT.clear();
        h.aCtaAlic = Money();
        h.aCtaTas = Money();
        LayoutByType();
        self.SetLocked(W::kCertDate, true);
        if (!ReadParameters()) return;
        Money agentId;
        active_agent_data::Execute(Db(), agentId, ag.responsableNombre, ag.responsableCuit,
                                   ag.responsableDomicilio, ag.responsableDocTipo,
                                   ag.responsableDocTexto, ag.responsableDocNumero,
                                   ag.responsableInscripcion, ag.responsableTelefono,
                                   ag.responsableActivo, ag.responsableEstado,
                                   ag.responsableRegistro);
        h.agenteResponsable = agentId;
        if (agentId.isZero()) {
            MsgBox(kMsgNoAgent, MsgButtons::Ok, MsgIcon::Information);
            abort = true;
            self.CloseRequested = true;
            return;
        }
        h.fecha = today;
        self.SetLocked(W::kObservation, false);
        RefreshEvent();
        Display();
    } else if (Is(DeedMode::Modify)) {
        if (!ReadParameters()) return;
        if (!LoadStored()) return;
        BookFolioFromNumber();
        LayoutByType();
        self.SetLocked(W::kNumber, true);
        self.SetLocked(W::kObservation, false);
        self.SetLocked(W::kDeedDate, true);
        self.SetLocked(W::kCertDate, true);
        self.SetLocked(W::kType, true);
        // A declaration already sent becomes its next rectification; nothing
        // is stored until it is confirmed.
        if (sentFlag == 1) h.rectific = static_cast<int16_t>(h.rectific + 1);
        self.FocusControl("Btn_cancel");
        Display();
    } else if (Is(DeedMode::View)) {
        if (!LoadStored()) return;
        BookFolioFromNumber();
        LayoutByType();
        for (const char* c : {W::kObservation, W::kDeedDate, W::kCertDate, W::kType, W::kForeign})
            self.SetLocked(c, true);
        self.SetVisible("Lbl_agenteforaneo", false);
        self.FocusControl("Btn_cancel");
    }
}

void DeedPanel::Impl::ReadSentState() {
    sentFlag = 0;
    storedTramite = 0;
    auto q = Db().Select(
        "SELECT DecJurEscribanosSellosEnviado, DecJurEscribanosSellosTramite FROM "
        "DECJURESCRIBANOSSELLOS WHERE DecJurEscribanosSellosid = ?",
        {KeyValue(id)});
    if (!q->Eof()) {
        sentFlag = static_cast<int16_t>(q->Get(0).toInt());
        storedTramite = static_cast<int16_t>(q->Get(1).toInt());
    }
}

void DeedPanel::Impl::EnableByMode() {
    const bool view = Is(DeedMode::View);
    if (Is(DeedMode::Modify) || view) {
        CollegeControls();
        LayoutByType();
    }
    if (!mode) {
        Display();
        return;
    }
    self.SetEnabled("Btn_imprimir", view);
    self.SetEnabled("Btn_deposito", view);
    if (!view) self.SetEnabled("Btn_colegioesc", false);
    self.SetEnabled("Btn_nuevo", view);
    self.SetEnabled("Btn_enter", !view);
    if (view) {
        for (const char* g : {W::kPartiesGrid, W::kPropertiesGrid, W::kActsGrid})
            self.SetEnabled(g, false);
    } else {
        for (const char* g : {W::kPartiesGrid, W::kPropertiesGrid, W::kActsGrid})
            self.SetEnabled(g, true);
    }
    self.SetLocked(W::kCurrency, view);
    if (Is(DeedMode::Modify)) self.SetLocked(W::kRate, true);
    if (Is(DeedMode::Add)) {
        h.tramite = 1;
    } else {
        self.SetEnabled(W::kProcedureFlag, false);
    }
    if (view) {
        for (const char* c :
             {W::kDeedDate, W::kType, W::kCertDate, W::kNumber, W::kRectific, W::kTaxPay,
              W::kFeePay, W::kTaxPayDate, W::kFeePayDate, W::kTaxPayDetail, W::kFeePayDetail,
              W::kTaxInterest, W::kFeeInterest, W::kTaxFolios, W::kFeeFolios, W::kObservation,
              W::kAgentName, W::kAgentId, W::kAgentNumber, W::kSubstitute, W::kBook, W::kFolio})
            self.SetLocked(c, true);
        self.SetVisible(W::kForeign, false);
    }
    Display();
}

bool DeedPanel::Impl::LoadStored() {
    const auto r = deed_load::Execute(Db(), id);
    if (r == deed_load::LoadResult::Failed) {
        // The store has said why; a declaration that could not be read whole
        // must not be changed.
        abort = true;
        self.CloseRequested = true;
        return false;
    }
    refActs = refParties = refProperties = true;
    RefreshGrid(2);
    RefreshGrid(0);
    RefreshGrid(1);
    LoadedHeader lh;
    if (deed_header::Execute(Db(), id, lh)) {
        h.fecha = lh.fecha;
        h.monedaId = lh.monedaId;
        h.monedaDescripcion = lh.monedaDescripcion;
        h.monedaCotizacion = lh.monedaCotizacion;
        h.anio = lh.anio;
        h.escritura = lh.escritura;
        h.rectific = lh.rectific;
        h.nroBoleta = lh.nroBoleta;
        h.fechaEsc = lh.fechaEsc;
        h.vencimiento = lh.vencimiento;
        h.vtoPres = lh.vtoPres;
        h.chk = lh.chk;
        h.agenteResponsable = lh.agenteResponsable;
        h.interesA = lh.interesA;
        h.interesT = lh.interesT;
        h.adicional = lh.adicional;
        h.aCtaAlic = lh.aCtaAlic;
        h.detPCtaA = lh.detPCtaA;
        h.aCtaTas = lh.aCtaTas;
        h.detPCtaT = lh.detPCtaT;
        h.observacion = lh.observacion;
        h.cef = lh.cef;
        h.taf = lh.taf;
        h.tafi = lh.tafi;
        h.ttf = lh.ttf;
        h.ttfi = lh.ttfi;
        h.tgf = lh.tgf;
        h.aDep = lh.aDep;
        h.nroDec = lh.nroDec;
        h.fecACtaA = lh.fecACtaA;
        h.fecACtaT = lh.fecACtaT;
        h.agenteForaneo = lh.agenteForaneo;
        h.tFojasI = lh.tFojasI;
        h.tFojasT = lh.tFojasT;
        h.vanInm = lh.vanInm;
        h.tipoTr = lh.tipoTr;
        h.fechaCer = lh.fechaCer;
        ag.responsableNombre = lh.responsableNombre;
        ag.responsableCuit = lh.responsableCuit;
        ag.responsableInscripcion = lh.responsableInscripcion;
        ag.foraneoNombre = lh.foraneoNombre;
        ag.foraneoCuit = lh.foraneoCuit;
        rateCurrency = h.monedaId;
    }
    CollegeControls();
    Display();
    return true;
}

void DeedPanel::Impl::CollegeControls() {
    if (!Is(DeedMode::View)) return;
    bool show = true;
    if (h.tipoTr == 3 || h.tipoTr == 2) show = false;
    auto q = Db().Select(
        "SELECT AgentesSellosEstado FROM AGENTESSELLOS WHERE AgentessellosId = ?",
        {Value(h.agenteResponsable)});
    if (!q->Eof()) {
        responsibleState = q->Get(0).toMoney();
        if (responsibleState == Money::fromInt(5) || responsibleState == Money::fromInt(4))
            show = false;
    }
    self.SetEnabled("Btn_colegioesc", show);
    self.SetVisible(W::kCollege, show);
    self.SetVisible("Lbl_descuentoesc", show);
}

void DeedPanel::Impl::LayoutByType() {
    const bool type3 = h.tipoTr == 3;
    self.SetText("Lbl_nroescritura", type3 ? "Libro/Folio *" : "Nº Escritura*");
    self.SetText("Lbl_testimonio", type3 ? "      Acto*" : "Testimonio*");
    self.SetVisible(W::kBook, type3);
    self.SetVisible(W::kFolio, type3);
    // Book and folio are open only on a new declaration.
    self.SetLocked(W::kBook, !Is(DeedMode::Add));
    self.SetLocked(W::kFolio, !Is(DeedMode::Add));
    for (const char* c : {W::kNumber, W::kRectific, W::kDueDate, W::kFilingDue, "Lbl_vencimiento",
                          "Lbl_vtopres"})
        self.SetVisible(c, !type3);
    self.SetVisible(W::kCertDate, type3);
    self.SetVisible("Lbl_fechacert", type3);
}

void DeedPanel::Impl::BookFolioFromNumber() {
    // The number of a type-3 declaration is book × 10000 + folio, each of up
    // to four digits.
    const int64_t n = h.escritura.raw() / Money::kScale;
    h.libro = FourDigits(n / 10000);
    h.folio = FourDigits(n % 10000);
}

void DeedPanel::Impl::NewDeclaration() {
    ReadScreen();
    mode = DeedMode::Add;
    self.Vn_mode = ScreenMode();
    id = Money();
    existsFlag.clear();
    StartSubroutine();
    if (abort) return;
    refParties = refProperties = refActs = true;
    RefreshAllGrids();
    h.escritura = Money();
    h.rectific = 0;
    h.libro.clear();
    h.folio.clear();
    h.fecha = today;
    h.fechaCer = Date();
    h.fechaEsc = Date();
    h.vencimiento = Date();
    h.vtoPres = Date();
    actsDate = Date();
    self.SetLocked(W::kType, false);
    // The fields the view locked open again for the new declaration.
    for (const char* c : {W::kNumber, W::kTaxPay, W::kFeePay, W::kTaxPayDate, W::kFeePayDate,
                          W::kTaxPayDetail, W::kFeePayDetail, W::kTaxFolios, W::kFeeFolios,
                          W::kObservation, W::kSubstitute, W::kForeign})
        self.SetLocked(c, false);
    self.SetVisible(W::kForeign, true);
    self.SetVisible("Lbl_agenteforaneo", true);
    RefreshEvent();
    Display();
}

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

void DeedPanel::Impl::DeedDateRule() {
    ReadScreen();
    const bool dateChanged = h.fechaEsc != deedDateBefore;
    int paramsYear = Date().year();
    int16_t period = 0, periodDoc = 0;
    ParameterValues(paramsYear, period, periodDoc);
    self.SetLocked(W::kDeedDate, Is(DeedMode::View));
    h.anio = static_cast<int16_t>(h.fechaEsc.isEmpty() ? 0 : h.fechaEsc.year());
    if (!h.fechaEsc.isEmpty() && h.anio > paramsYear) {
        const std::string page = Setting("ORV", "PaginaDescargas", "");
        MsgBox(kMsgOutdatedParameters + page, MsgButtons::Ok, MsgIcon::Information);
        h.fechaEsc = Date();
        self.SetText(W::kDeedDate, "");
        self.FocusControl(W::kDeedDate);
        // A refused date goes no further.
        CommonEnding();
        return;
    }
    if (Is(DeedMode::Add) && !h.escritura.isZero()) {
        std::string answer;
        deed_duplicates::Execute(Db(), ag.responsableInscripcion, Money(), h.escritura,
                                       h.anio, h.tipoTr, answer);
        existsFlag = answer;
        if (answer == "T") {
            MsgBox("La declaración Nro. " +
                       Trim(field_text::NumToStr(h.escritura, 10, 0)) +
                       " ya existe, por favor ingrese un nuevo número",
                   MsgButtons::Ok, MsgIcon::Information);
            h.escritura = Money();
            // The number is gone: the next confirmation is an insert again,
            // which looks for duplicates itself.
            existsFlag.clear();
            self.FocusControl(W::kNumber);
        }
    }
    bool actsCleared = false;
    bool actsAsked = false;
    if (Is(DeedMode::Add) && !actsDate.isEmpty() && h.fechaEsc != actsDate && ActCount() > 0) {
        actsAsked = true;
        self.IsBusy = true;
        const MsgAnswer a = MsgBox(kMsgActsQuestion, MsgButtons::YesNo, MsgIcon::Question);
        self.IsBusy = false;
        if (a == MsgAnswer::Yes) {
            working_acts_clear::Execute(Db());
            refreshAll = true;
            refParties = refProperties = refActs = true;
            actsCleared = true;
        }
    }
    if (!Editing()) {
        CommonEnding();
        return;
    }
    if (h.fechaEsc.isEmpty() && !h.escritura.isZero()) self.FocusControl(W::kDeedDate);
    if (h.fechaEsc > today) {
        MsgBox(kMsgFutureDeed, MsgButtons::Ok, MsgIcon::Information);
        h.fechaEsc = today;
        h.anio = static_cast<int16_t>(today.year());
        self.FocusControl(W::kDeedDate);
    }
    if (!h.fechaEsc.isEmpty()) {
        working_days::Execute(Db(), h.fechaEsc, Money::fromInt(period), h.vencimiento);
        if (h.tipoTr == 3) {
            self.SetLocked(W::kCertDate, false);
            self.FocusControl(W::kCertDate);
        } else {
            h.fechaCer = h.fechaEsc;
            working_days::Execute(Db(), h.fechaEsc, Money::fromInt(periodDoc), h.vtoPres);
        }
    }
    // A foreign currency's rate belongs to the deed date; acts the user chose
    // to keep stay with the rate they were computed at.
    if (dateChanged && !h.fechaEsc.isEmpty() && h.monedaId != Money::fromInt(1) &&
        (!actsAsked || actsCleared))
        DetermineRate(false, true);
    Liquidate();
    if (abort) return;
    CommonEnding();
}

void DeedPanel::Impl::CertDateRule() {
    ReadScreen();
    if (Is(DeedMode::Add) || (Is(DeedMode::Modify) && h.tramite == 1)) {
        if (h.fechaCer.isEmpty() && !h.escritura.isZero()) self.FocusControl(W::kDeedDate);
        if (!h.fechaCer.isEmpty()) {
            if (h.fechaCer > today || h.fechaCer < DateOf("01/03/2011")) {
                MsgBox(kMsgBadCertDate, MsgButtons::Ok, MsgIcon::Information);
                h.fechaCer = today;
            }
            if (h.fechaCer < h.fechaEsc) {
                MsgBox(kMsgCertBeforeDeed, MsgButtons::Ok, MsgIcon::Information);
                h.fechaCer = h.fechaEsc;
            }
            int year = 0;
            int16_t period = 0, periodDoc = 0;
            ParameterValues(year, period, periodDoc);
            working_days::Execute(Db(), h.fechaCer, Money::fromInt(period), h.vtoPres);
        }
        Liquidate();
    }
    CommonEnding();
}

void DeedPanel::Impl::NumberRule() {
    if (h.escritura < Money()) {
        MsgBox(kMsgNegative, MsgButtons::Ok, MsgIcon::Information);
        h.escritura = Money();
        self.FocusControl(W::kNumber);
    } else if (Is(DeedMode::Modify)) {
        existsFlag = "T";
    }
    // A new declaration without a number is no longer the stored one found.
    if (Is(DeedMode::Add) && h.escritura.isZero()) existsFlag.clear();
    Display();
}

void DeedPanel::Impl::BookRule() {
    if (Is(DeedMode::Add)) h.libro = FourDigits(WholeOf(h.libro));
    Display();
}

void DeedPanel::Impl::FolioRule() {
    if (Is(DeedMode::Add)) {
        h.folio = FourDigits(WholeOf(h.folio));
        h.escritura = Money::fromInt(WholeOf(h.libro) * 10000 + WholeOf(h.folio));
        if (h.escritura.isZero()) existsFlag.clear();
    }
    Display();
}

void DeedPanel::Impl::TypeRule() {
    ReadScreen();
    LayoutByType();
    self.SetVisible(W::kForeign, h.tipoTr == 2);
    self.SetVisible("Lbl_agenteforaneo", h.tipoTr == 2);
    refreshAll = true;
    refParties = refProperties = refActs = true;
    self.FocusControl(h.tipoTr == 3 ? W::kBook : W::kNumber);
    CommonEnding();
}

void DeedPanel::Impl::TypeClick() {
    ReadScreen();
    const bool lock = Is(DeedMode::Add) &&
                      (!h.escritura.isZero() || !Trim(h.libro).empty() || !Trim(h.folio).empty());
    self.SetLocked(W::kType, lock);
    PutPartiesRow();
    Display();
}

void DeedPanel::Impl::PaymentAmountRule(bool tax) {
    ReadScreen();
    Money& amount = tax ? h.aCtaAlic : h.aCtaTas;
    const Money total = tax ? h.taf : h.ttf;
    if (amount < Money()) {
        MsgBox(kMsgNegative, MsgButtons::Ok, MsgIcon::Information);
        amount = Money();
        self.FocusControl(tax ? W::kTaxPay : W::kFeePay);
    } else if (amount > total) {
        MsgBox(tax ? kMsgTaxPayTooHigh : kMsgFeePayTooHigh, MsgButtons::Ok,
               MsgIcon::Information);
        amount = total;
    } else {
        Liquidate();
        if (abort) return;
    }
    CommonEnding();
}

void DeedPanel::Impl::PaymentDateRule(bool tax) {
    ReadScreen();
    const Date d = tax ? h.fecACtaA : h.fecACtaT;
    if (!d.isEmpty() && d > Clock::today()) {
        MsgBox(kMsgFuturePayment, MsgButtons::Ok, MsgIcon::Information);
        self.FocusControl(tax ? W::kTaxPayDate : W::kFeePayDate);
    }
    Display();
}

void DeedPanel::Impl::FolioAmountRule(bool tax) {
    ReadScreen();
    if (Editing()) {
        Money& amount = tax ? h.tFojasI : h.tFojasT;
        if (amount < Money()) {
            MsgBox(kMsgNegative, MsgButtons::Ok, MsgIcon::Information);
            amount = Money();
            self.FocusControl(tax ? W::kTaxFolios : W::kFeeFolios);
        } else {
            Liquidate();
            if (abort) return;
        }
    }
    CommonEnding();
}

bool DeedPanel::Impl::Ask(const std::string& question) {
    std::string answer = "F";
    self.IsBusy = true;
    ScreenInstance<YesNoDialog>().VNObjDsp(question, answer);
    self.IsBusy = false;
    return RTrim(answer) == "T";
}

void DeedPanel::Impl::DetermineRate(bool currencyChanged, bool dateChanged) {
    if (!Editing()) {
        acts.Reload(false);
        Display();
        return;
    }
    // Acts are computed at the rate they were entered with: a new rate is
    // taken only when no act remains.
    if ((currencyChanged || dateChanged) && ActCount() > 0) {
        if (Ask(kMsgRateQuestion)) {
            working_acts_clear::Execute(Db());
            refActs = true;
            RefreshGrid(2);
        } else {
            if (currencyChanged) {
                // The acts stay, and so do the currency and rate they were
                // computed with.
                h.monedaId = rateCurrency;
                currencyList.InSet = true;
                currencyList.SetIdx(Value(h.monedaId));
                currencyList.InSet = false;
            }
            Display();
            return;
        }
    }
    if (h.fechaEsc.isEmpty()) {
        MsgBox(kMsgRateNeedsDate, MsgButtons::Ok, MsgIcon::Information);
        self.FocusControl(W::kDeedDate);
        Display();
        return;
    }
    if (h.fechaCer.isEmpty() && storedTramite == 1) {
        MsgBox(kMsgRateNeedsCert, MsgButtons::Ok, MsgIcon::Information);
        self.FocusControl(W::kCertDate);
    }
    if (h.monedaId == Money::fromInt(1)) {
        h.monedaCotizacion = Money::fromInt(1);
        rateCurrency = h.monedaId;
        Display();
        return;
    }
    Date rateDay;
    working_days::Execute(Db(), h.fechaEsc, Money::fromInt(-1), rateDay);
    auto lookUp = [&](Date day) {
        bool found = false;
        auto q = Db().Select(
            "SELECT CotizacionesFecha, CotizacionesImporte FROM COTIZACIONES WHERE MonedaId = ? "
            "ORDER BY CotizacionesId",
            {Value(h.monedaId)});
        for (; !q->Eof(); q->MoveNext()) {
            if (q->Get(0).toDate().dateOnly() == day.dateOnly() && !day.isEmpty()) {
                h.monedaCotizacion = q->Get(1).toMoney();
                found = true;
            }
        }
        return found;
    };
    bool found = lookUp(rateDay);
    if (!found) {
        MsgBox(kMsgMissingRate + date_rules::FormatDate(h.fechaEsc, "dd/mm/yy"), MsgButtons::Ok,
               MsgIcon::Information);
        // The rate screen opens on a new row of the currency for that day;
        // closing it without an amount removes the row.
        Money key;
        exchange_rate_add::Execute(Db(), key, h.monedaId, rateDay);
        Money currency = h.monedaId;
        std::string rateMode = "UPD";
        self.IsBusy = true;
        ScreenInstance<ExchangeRateEntry>().VNObjDsp(currency, key, rateMode);
        self.IsBusy = false;
        found = lookUp(rateDay);
    }
    // Without a rate for the day the currency keeps the rate it had; the
    // confirmation refuses a rate of 0.
    if (found) rateCurrency = h.monedaId;
    acts.Reload(false);
    Display();
}

void DeedPanel::Impl::ChooseCurrency() {
    ReadScreen();
    if (!Editing()) {
        Display();
        return;
    }
    Money chosen;
    std::string description;
    self.IsBusy = true;
    ScreenInstance<CurrencyPrompt>().VNObjDsp(chosen, description);
    self.IsBusy = false;
    // Closing the list without a choice keeps the currency.
    if (!chosen.isZero()) h.monedaId = chosen;
    DetermineRate(h.monedaId != rateCurrency, false);
}

void DeedPanel::Impl::ChooseForeignAgent() {
    ReadScreen();
    if (Editing()) {
        std::vector<Value> args{Value(1), Value(h.agenteForaneo)};
        self.IsBusy = true;
        OpenScreen("WSELECCIONAGENTES", args);
        self.IsBusy = false;
        const Money chosen = args[1].toMoney();
        auto q = Db().Select(
            "SELECT ContribuyentesSellosCUIT, ContribuyentesSellosNombreRs FROM "
            "CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
            {KeyValue(chosen)});
        auto a = Db().Select("SELECT 1 FROM AGENTESSELLOS WHERE AgentessellosId = ?",
                             {Value(chosen)});
        if (!a->Eof() && !q->Eof()) {
            h.agenteForaneo = chosen;
            ag.foraneoCuit = q->Get(0).toMoney();
            ag.foraneoNombre = q->Get(1).toText();
        }
    }
    PutPartiesRow();
    Display();
}

// ---------------------------------------------------------------------------
// Grids
// ---------------------------------------------------------------------------

int DeedPanel::Impl::ActCount() {
    auto q = Db().Select("SELECT COUNT(*) FROM TMPIMPUESTOS");
    return q->Eof() ? 0 : static_cast<int>(q->Get(0).toInt());
}

void DeedPanel::Impl::RefreshGrid(int which) {
    if (reloading) return;
    reloading = true;
    const bool busy = self.IsBusy;
    self.IsBusy = true;
    ReadField();
    bool& own = which == 0 ? refParties : which == 1 ? refProperties : refActs;
    if (refreshAll || own) {
        refreshAll = false;
        own = false;
        if (firstReloadDone) RefreshEvent();
        else firstReloadDone = true;
        ReadField();
        if (Is(DeedMode::Add)) Liquidate();
        Display();
        SubfileGrid& g = which == 0 ? parties : which == 1 ? properties : acts;
        if (!self.CloseRequested) g.Load(SubfileGrid::kFullReload, -1);
        ReadGridRows();
        if (which == 2) {
            reloading = false;
            AfterActsChange();
            reloading = true;
            actsRowBefore = acts.CurrentRow();
        }
    }
    self.IsBusy = busy;
    reloading = false;
}

void DeedPanel::Impl::RefreshAllGrids() {
    refParties = refProperties = refActs = true;
    RefreshGrid(0);
    RefreshGrid(1);
    RefreshGrid(2);
}

void DeedPanel::Impl::AfterActsChange() {
    if (Editing()) {
        Liquidate();
        if (abort) return;
    }
    if (refreshAll) RefreshAllGrids();
    else Display();
}

void DeedPanel::Impl::ReadGridRows() {
    partyRow = {};
    propertyRow = {};
    actRow = {};
    auto rowOf = [](SubfileGrid& g) {
        const int r = g.CurrentRow() >= 0 ? g.CurrentRow() : 0;
        return g.RowValues(r);
    };
    if (!parties.IsEmpty()) {
        const auto v = rowOf(parties);
        if (v.size() >= 5) {
            partyRow.id = v[0].toMoney();
            partyRow.cod = v[1].toMoney();
            partyRow.nom = v[2].toText();
            partyRow.ciId = static_cast<int16_t>(v[3].toInt());
            partyRow.ciDet = v[4].toText();
        }
    }
    if (!properties.IsEmpty()) {
        const auto v = rowOf(properties);
        if (v.size() >= 8) {
            propertyRow.id = static_cast<int32_t>(v[0].toInt());
            propertyRow.partida = v[1].toMoney();
            propertyRow.certificado = v[2].toMoney();
            propertyRow.certLib = v[3].toMoney();
            propertyRow.pIndiv = v[4].toMoney();
            propertyRow.valorEsp = v[5].toMoney();
        }
    }
    if (!acts.IsEmpty()) {
        const auto v = rowOf(acts);
        if (v.size() >= 15) {
            actRow.id = static_cast<int32_t>(v[0].toInt());
            actRow.actoId = static_cast<int16_t>(v[1].toInt());
            actRow.tasaId = static_cast<int16_t>(v[14].toInt());
        }
    }
}

void DeedPanel::Impl::PutPartiesRow() {
    // The current party shows its name and capacity in capitals; the working
    // table keeps them as entered.
    if (parties.IsEmpty()) return;
    const int row = parties.CurrentRow() >= 0 ? parties.CurrentRow() : 0;
    if (row > parties.LastLine()) return;
    parties.SetCell(row, 0, Value(partyRow.id));
    parties.SetCell(row, 1, Value(partyRow.cod));
    parties.SetCell(row, 2, Value(person_checks::Upper(RTrim(partyRow.nom))));
    parties.SetCell(row, 3, Value(static_cast<int>(partyRow.ciId)));
    parties.SetCell(row, 4, Value(person_checks::Upper(RTrim(partyRow.ciDet))));
}

// ---------------------------------------------------------------------------
// Actions
// ---------------------------------------------------------------------------

void DeedPanel::Impl::AddParty() {
    ReadScreen();
    if (Editing()) {
        std::vector<Value> args{Value(""),
                                Value(partyEntry.person),
                                Value(partyEntry.name),
                                Value(static_cast<int>(partyEntry.cap)),
                                Value(partyEntry.capDet),
                                Value(static_cast<int>(partyEntry.counterpart)),
                                Value(static_cast<int>(partyEntry.optional))};
        self.IsBusy = true;
        OpenScreen("WCARGACONTRATANTES", args);
        self.IsBusy = false;
        const std::string cancel = args[0].toText();
        partyEntry.person = args[1].toMoney();
        partyEntry.name = args[2].toText();
        partyEntry.cap = static_cast<int16_t>(args[3].toInt());
        partyEntry.capDet = args[4].toText();
        partyEntry.counterpart = static_cast<int16_t>(args[5].toInt());
        partyEntry.optional = static_cast<int16_t>(args[6].toInt());
        if (RTrim(cancel) == "F") {
            int16_t closed = 0;
            working_party_add::Execute(Db(), partyEntry.person, partyEntry.name,
                                               partyEntry.cap, partyEntry.capDet,
                                               partyEntry.optional, partyEntry.counterpart,
                                               closed);
        }
        refParties = true;
        RefreshGrid(0);
    }
    Display();
}

void DeedPanel::Impl::DeleteParty() {
    ReadScreen();
    if (Editing()) {
        if (!parties.IsEmpty()) working_party_delete::Execute(Db(), partyRow.id);
        refParties = true;
        RefreshGrid(0);
    }
    Display();
}

void DeedPanel::Impl::AddProperty() {
    ReadScreen();
    refProperties = true;
    RefreshGrid(1);
    if (Editing()) {
        std::vector<Value> args{Value(""),
                                Value(propertyEntry.partida),
                                Value(propertyEntry.certificado),
                                Value(propertyEntry.certLib),
                                Value(propertyEntry.valuacion),
                                Value(static_cast<int>(h.tramite)),
                                Value(propertyEntry.nControl)};
        self.IsBusy = true;
        OpenScreen("WCARGAINMUEBLES", args);
        self.IsBusy = false;
        const std::string cancel = args[0].toText();
        propertyEntry.partida = args[1].toMoney();
        propertyEntry.certificado = args[2].toMoney();
        propertyEntry.certLib = args[3].toMoney();
        propertyEntry.valuacion = args[4].toMoney();
        propertyEntry.nControl = args[6].toMoney();
        if (RTrim(cancel) == "F") {
            working_property_add::Execute(Db(), propertyEntry.partida,
                                             propertyEntry.certificado, propertyEntry.certLib,
                                             propertyEntry.valuacion, propertyEntry.nControl);
            refProperties = true;
            RefreshGrid(1);
        }
    }
    Display();
}

void DeedPanel::Impl::DeleteProperty() {
    ReadScreen();
    if (Editing()) {
        const std::string question = "Se borraran los actos que contengan la partida " +
                                     field_text::NumToStr(propertyRow.partida, 10, 0) +
                                     ", Desea Continuar?";
        self.IsBusy = true;
        const MsgAnswer a = MsgBox(question, MsgButtons::YesNo, MsgIcon::Question);
        self.IsBusy = false;
        if (a == MsgAnswer::Yes) {
            if (!properties.IsEmpty())
                working_property_delete::Execute(Db(), propertyRow.partida,
                                               propertyRow.certificado, propertyRow.id);
            refProperties = true;
            RefreshGrid(1);
            refActs = true;
            RefreshGrid(2);
        }
    }
    Display();
}

void DeedPanel::Impl::ActsEnding() {
    if (refreshAll) {
        RefreshAllGrids();
    } else {
        PutPartiesRow();
        Display();
    }
}

void DeedPanel::Impl::AddAct() {
    ReadScreen();
    actsDate = h.fechaEsc;
    if (Editing() && !h.fechaEsc.isEmpty() && !h.escritura.isZero()) {
        Money number;
        next_act_number::Execute(Db(), number);
        // The act panel's arguments in its order: deed date, rectification,
        // then its answer and the act's values, the rate, the act number, the
        // valuation flag, the type and the declaration's key.
        ActPanelCall call;
        call.deedDate = h.fechaEsc;
        call.rectification = h.rectific;
        call.exchangeRate = h.monedaCotizacion;
        call.actNumber = number;
        call.procedureType = h.tipoTr;
        call.declarationId = id;
        self.IsBusy = true;
        OpenActPanel(call);
        self.IsBusy = false;
        WorkingAct act = call.act;
        if (RTrim(call.result) == "F") {
            // The deed carries a special valuation once an accepted act
            // does; a cancelled act panel says nothing about it.
            if (call.valuationFlag != 0) h.vanInm = 1;
            next_act_number::Execute(Db(), number);
            act.actoNro = number;
            act.decJurId = id;
            working_act_add::Execute(Db(), act);
        } else {
            orphan_shares_delete::Execute(Db());
        }
        refActs = true;
        RefreshGrid(2);
        Liquidate();
        if (abort) return;
    }
    ActsEnding();
}

void DeedPanel::Impl::DeleteAct() {
    ReadScreen();
    if (Editing()) {
        if (!acts.IsEmpty())
            working_act_delete::Execute(Db(), id, Money::fromInt(actRow.id), actRow.actoId,
                                           actRow.tasaId);
        refActs = true;
        RefreshGrid(2);
        Liquidate();
        if (abort) return;
    }
    ActsEnding();
}

// ---------------------------------------------------------------------------
// Liquidation
// ---------------------------------------------------------------------------

void DeedPanel::Impl::Liquidate() {
    h.taf = h.tafi = h.ttf = h.ttfi = Money();
    h.interesA = h.interesT = h.tgf = h.aDep = h.cef = Money();
    {
        auto q = Db().Select(
            "SELECT tmpImpuestosTotalImpuesto, tmpImpuestosTotTasa, tmpImpuestosAlicInteres, "
            "tmpImpuestosTasaInteres FROM TMPIMPUESTOS ORDER BY tmpImpuestosId");
        for (; !q->Eof(); q->MoveNext()) {
            const Money tax = q->Get(0).toMoney();
            const Money fee = q->Get(1).toMoney();
            h.taf += tax;
            h.ttf += fee;
            if (q->Get(2).toInt() == 1) h.tafi += tax;
            if (q->Get(3).toInt() == 1) h.ttfi += fee;
        }
    }
    {
        auto q = Db().Select(
            "SELECT AgentesSellosEstado FROM AGENTESSELLOS WHERE AgentessellosId = ?",
            {Value(h.agenteResponsable)});
        if (!q->Eof()) {
            const Money state = q->Get(0).toMoney();
            if (state != Money::fromInt(4) && state != Money::fromInt(5) && h.tipoTr == 1) {
                const Money rate = h.fechaEsc > cutOver ? Money() : collegePercent;
                h.cef = Money::fromRaw((h.taf * rate).raw() / 100);
            }
        }
    }
    const Money taxSubtotal = h.taf - h.aCtaAlic + h.tFojasI - h.cef;
    const Money feeSubtotal = h.ttf - h.aCtaTas + h.tFojasT;
    Interest(taxSubtotal);
    h.tgf = taxSubtotal + feeSubtotal + h.interesA + h.interesT;
    if (h.tgf < Money()) {
        h.aDep = Money();
        h.tgf = Money();
    } else {
        h.aDep = h.tgf;
    }
    Display();
}

void DeedPanel::Impl::Interest(Money taxSubtotal) {
    const Date end = h.fecha;
    const Date due = h.vencimiento;
    // Without a due date (no deed date yet, or a calendar that does not
    // reach it) nothing is late: interest from the empty date would charge
    // every month of the rates table.
    if (due.isEmpty()) return;
    if (!h.aCtaAlic.isZero())
        payments_on_account::Execute(Db(), due, h.fecACtaA, end, h.tafi, h.aCtaAlic, h.interesA);
    else
        late_interest::Execute(Db(), due, end, taxSubtotal, h.interesA);
    const Money base = h.ttfi;
    if (!base.isZero()) {
        if (!h.aCtaTas.isZero())
            payments_on_account::Execute(Db(), due, h.fecACtaT, end, base, h.aCtaTas, h.interesT);
        else
            late_interest::Execute(Db(), due, end, base, h.interesT);
    }
}

// ---------------------------------------------------------------------------
// Confirmation
// ---------------------------------------------------------------------------

bool DeedPanel::Impl::HeaderCheck() {
    if (Is(DeedMode::Add) && !h.escritura.isZero()) {
        std::string answer;
        deed_duplicates::Execute(Db(), ag.responsableInscripcion, Money(), h.escritura,
                                       h.anio, h.tipoTr, answer);
        if (answer == "T") {
            checkMessage = kMsgDuplicate;
            return false;
        }
    }
    if (h.fechaEsc.isEmpty()) {
        checkMessage = "La fecha de la escritura no puede estar vacía";
        return false;
    }
    if (h.escritura.isZero() && h.tramite == 0) {
        checkMessage = "El número de la escritura no puede estar vacío";
        return false;
    }
    if (h.monedaCotizacion <= Money()) {
        checkMessage = "La cotización de la moneda no puede ser menor que (Cero)";
        return false;
    }
    if (responsibleState == Money::fromInt(4)) {
        checkMessage = "Se trata de un escribano foraneo, debe haber un agente local responsable";
        return false;
    }
    if (!h.escritura.isZero() && h.escritura == Money::fromInt(h.anio)) {
        checkMessage = kMsgNumberIsYear;
        return false;
    }
    if (h.tipoTr == 2 && h.agenteForaneo.isZero()) {
        checkMessage = "Se trata de una escritura foranea, debe existir un agente foraneo";
        return false;
    }
    return true;
}

std::string DeedPanel::Impl::PartyWithoutCuit() {
    auto q = Db().Select(
        "SELECT tmpContratantesCod, tmpContratantesCiId FROM TMPCONTRATANTES ORDER BY "
        "tmpContratantesId");
    for (; !q->Eof(); q->MoveNext()) {
        auto p = Db().Select(
            "SELECT ContribuyentesSellosCUIT, ContribuyentesSellosNombreRs FROM "
            "CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosid = ?",
            {KeyValue(q->Get(0).toMoney())});
        if (p->Eof()) continue;  // a party whose person is not found passes
        const int ci = static_cast<int>(q->Get(1).toInt());
        if (p->Get(0).toMoney().isZero() && ci != 20 && ci != 44) return p->Get(1).toText();
    }
    return {};
}

bool DeedPanel::Impl::PartiesCheck() {
    Money count;
    working_parties_close::Execute(Db(), count);
    if (count.isZero()) return false;
    auto q = Db().Select(
        "SELECT tmpContratantesCerrado FROM TMPCONTRATANTES ORDER BY tmpContratantesId");
    for (; !q->Eof(); q->MoveNext())
        if (q->Get(0).toInt() != 1) return false;
    return true;
}

DeclarationHeader DeedPanel::Impl::StoreHeader() const {
    DeclarationHeader d;
    d.fecha = h.fecha;
    d.monedaId = h.monedaId;
    d.monedaCotizacion = h.monedaCotizacion;
    d.anio = h.anio;
    d.escritura = h.escritura;
    d.rectific = h.rectific;
    d.nroBoleta = h.nroBoleta;
    d.fechaEsc = h.fechaEsc;
    d.vencimiento = h.vencimiento;
    d.vtoPres = h.vtoPres;
    d.chk = h.chk;
    d.agenteResponsable = h.agenteResponsable;
    d.interesA = h.interesA;
    d.interesT = h.interesT;
    d.adicional = h.adicional;
    d.aCtaAlic = h.aCtaAlic;
    d.detPCtaA = RTrim(h.detPCtaA);
    d.aCtaTas = h.aCtaTas;
    d.detPCtaT = RTrim(h.detPCtaT);
    d.observacion = RTrim(h.observacion);
    d.cef = h.cef;
    d.taf = h.taf;
    d.tafi = h.tafi;
    d.ttf = h.ttf;
    d.ttfi = h.ttfi;
    d.tgf = h.tgf;
    d.aDep = h.aDep;
    d.nroDec = h.nroDec;
    d.fecACtaA = h.fecACtaA;
    d.fecACtaT = h.fecACtaT;
    d.agenteForaneo = h.agenteForaneo;
    d.tFojasI = h.tFojasI;
    d.tFojasT = h.tFojasT;
    d.vanInm = h.vanInm;
    d.tipoTr = h.tipoTr;
    d.fechaCer = h.fechaCer;
    return d;
}

void DeedPanel::Impl::Confirm() {
    ReadScreen();
    checkOk = "T";
    checkMessage.clear();
    if (!HeaderCheck()) checkOk = "F";
    if (h.tipoTr == 1) {
        const std::string name = PartyWithoutCuit();
        if (!Trim(name).empty()) {
            checkMessage = "Contratante sin CUIT/CUIL, " + Trim(name) +
                           " Siempre es necesario que el contratante tenga Nro. CUIL, con "
                           "excepción del Mandatario y Requirente que solo necesitan DNI";
            checkOk = "F";
        }
    }
    if (!PartiesCheck()) {
        checkMessage = "Revise el ingreso de contratantes";
        checkOk = "F";
    }
    if (ActCount() < 1) {
        checkMessage = "Revise el ingreso de impuestos";
        checkOk = "F";
    }
    if (checkOk != "T") {
        MsgBox("Atención: " + checkMessage, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    Liquidate();
    bool toView = true;
    bool saved = false;
    if (existsFlag != "T") {
        Money key = id;
        std::string answer;
        deed_save::Execute(Db(), key, StoreHeader(), answer);
        if (answer == "T") {
            id = key;
            saved = true;
        } else {
            // The store said why; the declaration stays open for correction.
            toView = false;
        }
    } else {
        if (Ask(kMsgOverwrite)) {
            Liquidate();
            Money key = id;
            std::string answer;
            deed_save::Execute(Db(), key, StoreHeader(), answer, id);
            if (answer == "T") {
                id = key;
                saved = true;
            } else {
                toView = false;
            }
        }
    }
    if (saved) {
        MsgBox(kMsgSaved, MsgButtons::Ok, MsgIcon::Information);
        Liquidate();
        existsFlag = "T";
        sentFlag = 0;
    }
    if (toView) {
        mode = DeedMode::View;
        EnableByMode();
        refreshAll = saved;
    }
    if (refreshAll) {
        RefreshAllGrids();
    } else {
        PutPartiesRow();
        Display();
    }
}

// ---------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------

void DeedPanel::Impl::PrintDeclaration() {
    ReadScreen();
    if (id.isZero()) {
        MsgBox(kMsgNotSaved, MsgButtons::Ok, MsgIcon::Information);
    } else {
        h.vanInm = 0;
        std::string version, paramDate;
        version_record::Execute(Db(), version, paramDate);
        Money key = id;
        sworn_declaration_report::Execute(Db(), key, version);
    }
    PutPartiesRow();
    Display();
}

void DeedPanel::Impl::WithholdingSlip() {
    ReadScreen();
    if (id.isZero()) {
        MsgBox(kMsgNotSaved, MsgButtons::Ok, MsgIcon::Information);
    } else {
        // The certificate is built from the stored declaration, never from
        // values on the screen that may not have been saved.
        self.IsBusy = true;
        ScreenInstance<CertificatePanel>().VNObjDsp(id);
        self.IsBusy = false;
    }
    PutPartiesRow();
    Display();
}

void DeedPanel::Impl::CollegeSlip() {
    ReadScreen();
    if (id.isZero()) {
        MsgBox(kMsgNotSaved, MsgButtons::Ok, MsgIcon::Information);
    } else {
        Money key = id;
        self.IsBusy = true;
        ScreenInstance<CollegeSlipPanel>().VNObjDsp(key);
        self.IsBusy = false;
    }
    PutPartiesRow();
    Display();
}

void DeedPanel::Impl::InterestCalculator() {
    ReadScreen();
    self.IsBusy = true;
    ScreenInstance<InterestCalculatorPanel>().VNObjDsp();
    self.IsBusy = false;
    Display();
}

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

DeedPanel::DeedPanel()
    : SubfileScreen("WESCRITURAS", ScreenKind::Panel), d_(std::make_unique<Impl>(*this)) {
    AddGrid(kPartiesGrid, d_->parties);
    AddGrid(kPropertiesGrid, d_->properties);
    AddGrid(kActsGrid, d_->acts);
}

DeedPanel::~DeedPanel() = default;

std::vector<std::string> DeedPanel::OwnMenuEntries() const {
    return {"ContratanteDel", "ContratanteIns", "InmueblesIns", "InmueblesDel", "ImpuestosIns",
            "ImpuestosDel",   "Boleta",         "Imprimir",     "pMoneda",      "BuscaForaneo",
            "Calcular",       "ColegioEsc",     "Interes",      "Nuevo"};
}

DeedMode DeedPanel::PanelMode() const { return d_->mode.value_or(DeedMode::View); }
Money DeedPanel::DeclarationId() const { return d_->id; }
const DeedPanelHeader& DeedPanel::Header() const { return d_->h; }
const DeedPanelAgents& DeedPanel::Agents() const { return d_->ag; }
const std::string& DeedPanel::ExistsFlag() const { return d_->existsFlag; }

int16_t DeedPanel::VNObjDsp(Money& declarationId, std::string& mode) {
    return Envelope(
        [&] {
            d_->id = declarationId;
            d_->mode = DeedModeFromText(mode);
        },
        [&] {
            declarationId = d_->id;
            if (d_->mode) mode = std::string(DeedModeText(*d_->mode));
        });
}

void DeedPanel::vn_Init_all() {
    auto& d = *d_;
    d.mode.reset();
    d.id = Money();
    d.existsFlag.clear();
    d.sentFlag = 0;
    d.storedTramite = 0;
    d.collegePercent = Money();
    d.today = Clock::today();
    d.responsibleState = Money();
    d.abort = false;
    d.h = DeedPanelHeader{};
    d.ag = DeedPanelAgents{};
    d.actsDate = Date();
    d.currentField.clear();
    d.refreshAll = d.refParties = d.refProperties = d.refActs = false;
    d.reloading = false;
    d.firstReloadDone = false;
    d.partyEntry = {};
    d.propertyEntry = {};
    d.partyRow = {};
    d.propertyRow = {};
    d.actRow = {};
}

void DeedPanel::Start() {
    auto& d = *d_;
    d.CreateGrids();
    // The lookups.
    d.typeList.SourceControl(*this, kType);
    d.typeList.Clear();
    d.typeList.AddItem(Value(1), "Escritura");
    d.typeList.AddItem(Value(2), "Escritura Foranea");
    d.typeList.AddItem(Value(3), "Otros Trámites");
    d.typeList.AddItem(Value(4), "Bis");
    auto fill = [&](LookupCombo& list, const char* control, const char* table, const char* key,
                    const char* text) {
        list.SourceControl(*this, control);
        list.SourceDB = &d.Db();
        list.SourceTbl = table;
        list.SourceKey = key;
        list.SourceField = text;
        list.Sorted = true;
        list.FillControl();
    };
    fill(d.currencyList, kCurrency, "MONEDASELLOS", "MonedaId", "MonedaDescripcion");
    fill(d.substituteList, kSubstitute, "CONTRIBUYENTESSELLOS", "ContribuyentesSellosid",
         "ContribuyentesSellosNombreRs");
    fill(d.foreignList, kForeign, "CONTRIBUYENTESSELLOS", "ContribuyentesSellosid",
         "ContribuyentesSellosNombreRs");
    LookupCombo interestColumn;
    interestColumn.SourceControl(d.acts, 16);
    interestColumn.AddItem(Value(1), "Si");
    interestColumn.AddItem(Value(0), "No");
    if (!d.mode) {
        // Only "A", "M" and "V" are modes of the panel: anything else shows
        // the panel empty and changes nothing.
        d.RefreshEvent();
        LockControls();
        for (const char* b : {"Btn_enter", "Btn_nuevo", "Btn_imprimir", "Btn_deposito",
                              "Btn_colegioesc"})
            SetEnabled(b, false);
        d.Display();
        return;
    }
    d.StartRoutine();
}

void DeedPanel::OnUnload() {
    auto& d = *d_;
    d.ReadField();
    d.parties.Close();
    d.properties.Close();
    d.acts.Close();
    d.parties.SetSource(nullptr);
    d.properties.SetSource(nullptr);
    d.acts.SetSource(nullptr);
    d.partySource.reset();
    d.propertySource.reset();
    d.actSource.reset();
}

void DeedPanel::Vn_Enter_exec() {
    if (!Enabled("Btn_enter")) return;
    auto& d = *d_;
    d.RefreshGrid(0);
    d.Confirm();
}

void DeedPanel::VNDspMnu(const std::string& id) {
    auto& d = *d_;
    if (id == "ContratanteDel") d.DeleteParty();
    else if (id == "ContratanteIns") d.AddParty();
    else if (id == "InmueblesIns") d.AddProperty();
    else if (id == "InmueblesDel") d.DeleteProperty();
    else if (id == "ImpuestosIns") d.AddAct();
    else if (id == "ImpuestosDel") d.DeleteAct();
    else if (id == "Boleta") d.WithholdingSlip();
    else if (id == "Imprimir") d.PrintDeclaration();
    else if (id == "pMoneda") d.ChooseCurrency();
    else if (id == "BuscaForaneo") d.ChooseForeignAgent();
    else if (id == "Calcular") {
        if (d.Is(DeedMode::Add)) d.Liquidate();
    } else if (id == "ColegioEsc") d.CollegeSlip();
    else if (id == "Interes") d.InterestCalculator();
    else if (id == "Nuevo") d.NewDeclaration();
    else {
        Screen::VNDspMnu(id);
        return;
    }
    CloseIfRequested();
}

void DeedPanel::VNMoveMnu(int index) {
    if (index == 4) {
        d_->RefreshAllGrids();
    } else if (index == 7) {
        Vn_Enter_exec();
        CloseIfRequested();
    }
}

bool DeedPanel::OnClick(const std::string& c) {
    auto& d = *d_;
    if (c == "Btn_enter") {
        d.ReadField();
        Vn_Enter_exec();
    } else if (c == "Btn_nuevo") d.NewDeclaration();
    else if (c == "Btn_imprimir") d.PrintDeclaration();
    else if (c == "Btn_deposito") d.WithholdingSlip();
    else if (c == "Btn_colegioesc") d.CollegeSlip();
    else if (c == "Btn_contratantemas") d.AddParty();
    else if (c == "Btn_contratantemenos") d.DeleteParty();
    else if (c == "Btn_inmueblemas") d.AddProperty();
    else if (c == "Btn_inmueblemenos") d.DeleteProperty();
    else if (c == "Btn_impuestomas") d.AddAct();
    else if (c == "Btn_impuestomenos") d.DeleteAct();
    else return false;
    return true;
}

void DeedPanel::OnDoubleClick(const std::string& control) {
    // A double click in any of the grids confirms the declaration.
    if (control == kPartiesGrid || control == kPropertiesGrid || control == kActsGrid)
        Vn_Enter_exec();
}

bool DeedPanel::OnKeyDown(int keyCode, int shift) {
    if (keyCode == keys::F5) {
        d_->RefreshAllGrids();
        return true;
    }
    return SubfileScreen::OnKeyDown(keyCode, shift);
}

void DeedPanel::OnGotFocus(const std::string& control) {
    auto& d = *d_;
    if (d.pickerOpen) return;
    if (control == kPartiesGrid) {
        d.RefreshGrid(0);
    } else if (control == kPropertiesGrid) {
        d.RefreshGrid(1);
    } else if (control == kActsGrid) {
        d.RefreshGrid(2);
    }
    if (SubfileGrid* g = GridFor(control)) {
        g->EnsureCurrentCell();
        return;
    }
    if (d.FieldOf(control)) d.currentField = control;
}

void DeedPanel::OnLostFocus(const std::string& control) {
    auto& d = *d_;
    const Field* f = d.FieldOf(control);
    if (!f || d.pickerOpen) return;
    d.currentField = control;
    d.deedDateBefore = d.h.fechaEsc;
    const bool readable = d.ReadField();
    d.currentField.clear();
    if (!readable) {
        MsgBox(kMsgBadDate, MsgButtons::Ok, MsgIcon::None, "Escrituras");
        FocusControl(control);
        d.currentField = control;
        return;
    }
    const std::string c = control;
    if (c == kDeedDate) d.DeedDateRule();
    else if (c == kCertDate) d.CertDateRule();
    else if (c == kNumber) d.NumberRule();
    else if (c == kBook) d.BookRule();
    else if (c == kFolio) d.FolioRule();
    else if (c == kType) d.TypeRule();
    else if (c == kTaxPay) d.PaymentAmountRule(true);
    else if (c == kFeePay) d.PaymentAmountRule(false);
    else if (c == kTaxPayDate) d.PaymentDateRule(true);
    else if (c == kFeePayDate) d.PaymentDateRule(false);
    else if (c == kTaxFolios) d.FolioAmountRule(true);
    else if (c == kFeeFolios) d.FolioAmountRule(false);
    else if (c == kCurrency) {
        const bool changed = d.h.monedaId != d.rateCurrency;
        d.DetermineRate(changed, false);
    } else if (f->kind == FieldKind::List) {
        d.Display();
    }
}

void DeedPanel::OnChange(const std::string& control) {
    auto& d = *d_;
    if (d.settingLists || CloseRequested) return;
    const Field* f = d.FieldOf(control);
    if (!f || f->kind != FieldKind::List) return;
    const LookupCombo& list = control == kType         ? d.typeList
                          : control == kCurrency   ? d.currencyList
                          : control == kSubstitute ? d.substituteList
                                                   : d.foreignList;
    if (list.InSet) return;
    // A choice in a list is stored at once.
    d.currentField = control;
    d.ReadField();
    if (control == kType) d.TypeClick();
}

void DeedPanel::OnMouseDown(const std::string& control, int button) {
    auto& d = *d_;
    if (button != 2) return;
    Date* target = nullptr;
    const std::string c = control;
    if (c == kDeedDate) {
        if (d.h.escritura.isZero() && d.h.tramite == 0) return;
        target = &d.h.fechaEsc;
    } else if (c == kCertDate) target = &d.h.fechaCer;
    else if (c == kLoadDate) target = &d.h.fecha;
    else if (c == kDueDate) target = &d.h.vencimiento;
    else if (c == kFilingDue) target = &d.h.vtoPres;
    else if (c == kTaxPayDate) target = &d.h.fecACtaA;
    else if (c == kFeePayDate) target = &d.h.fecACtaT;
    if (!target) return;
    // The picked day goes into the field; it is stored, and its rule runs,
    // when the field is left.
    Date picked = *target;
    d.pickerOpen = true;
    date_picker::PickDateForField(*this, control, kDatePicture, picked);
    d.pickerOpen = false;
    d.currentField = control;
}

void DeedPanel::OnGridClick(const std::string& grid, int row, int /*column*/) {
    auto& d = *d_;
    if (IsLoading || CloseRequested) return;
    d.ReadScreen();
    if (grid == kActsGrid && row != d.actsRowBefore) {
        d.actsRowBefore = row;
        d.AfterActsChange();
    } else {
        d.Display();
    }
}

}  // namespace kodavi
