// The deed panel: opening, modes and the screen's events. The header rules
// and fields, the grids and their actions, the liquidation, the confirmation
// and the documents live in the deed_panel_*.cpp beside it. See deed_panel.h.
#include "deeds/deed_panel_impl.h"
#include "deeds/party_list.h"

namespace kodavi {

namespace {

// ReadParameters shows this and closes the panel when the parameters record has no college
// percentage row.
constexpr const char* kMsgNoParameters =
    "No existen valores en la tabla de parametros, por favor asignelos desde la pantalla de "
    "parametros, para poder continuar";
// Shown in Add mode when the active agent lookup yields agent id zero; the panel then closes.
constexpr const char* kMsgNoAgent =
    "No existe un agente activo logueado, por favor pruebe nuevamente reiniciando el programa";
// Shown when the field being left cannot be read into its value; the focus returns to that field.
constexpr const char* kMsgBadDate = "Fecha inválida";

}  // namespace

// ---------------------------------------------------------------------------
// Opening
// ---------------------------------------------------------------------------

void DeedPanel::Impl::CreateGrids() {
    // The grids are created before their sources. Each source reads a working table through its
    // index, with fields taken from that grid's columns. The unique_ptrs own the sources; OnUnload
    // detaches the grids before resetting them.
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

// Abort and the close request are cleared first. A start that fails (missing parameters, no agent,
// failed load) sets CloseRequested, and then nothing is displayed.
void DeedPanel::Impl::StartRoutine() {
    abort = false;
    self.CloseRequested = false;
    RefreshEvent();
    StartEvent();
    if (!self.CloseRequested) Display();
}

void DeedPanel::Impl::StartEvent() {
    // In Modify mode the exists flag is set before the subroutine runs.
    if (Is(DeedMode::Modify)) existsFlag = "T";
    StartSubroutine();
    // An aborted start skips the foreign-agent visibility and the display.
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

// On a missing percentage this shows the message, sets abort and the close request, and returns
// false so the caller stops at once.
bool DeedPanel::Impl::ReadParameters() {
    const std::optional<Money> percent = deed_liquidation::CollegePercent(Db());
    if (!percent) {
        MsgBox(kMsgNoParameters, MsgButtons::Ok, MsgIcon::Information);
        abort = true;
        self.CloseRequested = true;
        return false;
    }
    collegePercent = *percent;
    return true;
}

void DeedPanel::Impl::ParameterValues(int& year, int16_t& period, int16_t& periodDoc) {
    // The last row's values; with no row the caller's stay.
    if (const auto date = parametros_record::ReadLast(Db(), "ParametrosParmFecha"))
        year = date->toDate().year();
    // The day counts are narrowed to int16_t by the cast.
    if (const auto days = parametros_record::ReadLast(Db(), "ParametrosPeriodo"))
        period = static_cast<int16_t>(days->toInt());
    if (const auto days = parametros_record::ReadLast(Db(), "ParametrosPeriodoDoc"))
        periodDoc = static_cast<int16_t>(days->toInt());
}

void DeedPanel::Impl::StartSubroutine() {
    // Book and folio start hidden; LayoutByType shows them again for type 3.
    self.SetVisible(W::kBook, false);
    self.SetVisible(W::kFolio, false);
    self.SetVisible(W::kProcedureFlag, false);
    self.SetVisible(W::kAgentId, false);

    // Every start begins in currency 1 at quote 1. A stored load replaces these values.
    // rateCurrency mirrors the currency so that OnLostFocus can tell when it changes.
    h.monedaCotizacion = Money::fromInt(1);
    h.monedaId = Money::fromInt(1);
    h.monedaDescripcion = "Pesos";
    rateCurrency = h.monedaId;
    h.tFojasT = Money();
    h.tFojasI = Money();

    // A stored declaration's load empties the working tables itself, in the
    // same transaction that fills them.
    if (Is(DeedMode::Add) || !mode) working_tables_clear::Execute(Db());
    // The sent state is read before EnableByMode, which branches on the mode.
    ReadSentState();
    EnableByMode();
    if (abort) return;

    // A new declaration opens the number and payment dates and defaults the type to 1. It clears
    // both payments on account with their dates and details.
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
        // Parameters come before the agent lookup, so a missing percentage stops the start first.
        if (!ReadParameters()) return;
        Money agentId;
        // The lookup fills the agent id and the responsible agent's details through its out
        // parameters.
        active_agent_data::Execute(Db(), agentId, ag.responsableNombre, ag.responsableCuit,
                                   ag.responsableDomicilio, ag.responsableDocTipo,
                                   ag.responsableDocTexto, ag.responsableDocNumero,
                                   ag.responsableInscripcion, ag.responsableTelefono,
                                   ag.responsableActivo, ag.responsableEstado,
                                   ag.responsableRegistro);
        h.agenteResponsable = agentId;
        // An id of zero means no active agent was found; the start aborts and requests close.
        if (agentId.isZero()) {
            MsgBox(kMsgNoAgent, MsgButtons::Ok, MsgIcon::Information);
            abort = true;
            self.CloseRequested = true;
            return;
        }
        // The load date is the day captured in vn_Init_all.
        h.fecha = today;
        self.SetLocked(W::kObservation, false);
        RefreshEvent();
        Display();
    } else if (Is(DeedMode::Modify)) {
        // Modify needs both the parameters and a whole stored load; either failure leaves with the
        // close requested.
        if (!ReadParameters()) return;
        if (!LoadStored()) return;
        BookFolioFromNumber();
        LayoutByType();
        // The number, dates and type are locked, so a modified declaration keeps its identity.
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
        // View reads no parameters; it loads the declaration and locks its header fields.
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
    const auto stored = deed_sent_state::Execute(Db(), id);
    // With no stored sent state, both the sent flag and the stored procedure read as 0.
    sentFlag = stored ? stored->sent : int16_t{0};
    storedTramite = stored ? stored->tramite : int16_t{0};
}

void DeedPanel::Impl::EnableByMode() {
    // CollegeControls returns early outside View, so in Modify only LayoutByType acts here.
    const bool view = Is(DeedMode::View);
    if (Is(DeedMode::Modify) || view) {
        CollegeControls();
        LayoutByType();
    }
    // With no mode the buttons keep their state; Start disables them itself.
    if (!mode) {
        Display();
        return;
    }
    // Print, deposit and new are for viewing; enter is for editing. Outside View the college
    // button is always off, while in View CollegeControls decides.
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
    // Only a new declaration sets the procedure flag to 1; otherwise its control is disabled.
    if (Is(DeedMode::Add)) {
        h.tramite = 1;
    } else {
        self.SetEnabled(W::kProcedureFlag, false);
    }
    // Viewing locks every header field and hides the foreign agent.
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

// A failed load aborts without touching the grids. Otherwise all three refresh flags are set and
// the grids are refreshed.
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
    // The header is copied only when its row is found. Otherwise h keeps the defaults of
    // StartSubroutine, and the load still counts as done.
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
        // rateCurrency follows the loaded currency, so leaving the currency field unchanged does
        // not count as a change.
        rateCurrency = h.monedaId;
    }
    // This runs after the header, since it reads the type and the responsible agent.
    CollegeControls();
    Display();
    return true;
}

void DeedPanel::Impl::CollegeControls() {
    // The button, field and label are hidden for types 2 and 3 and for agent states 4 and 5. An
    // agent whose state cannot be read leaves responsibleState as it was.
    if (!Is(DeedMode::View)) return;
    bool show = true;
    if (h.tipoTr == 3 || h.tipoTr == 2) show = false;
    if (const auto state = agent_rules::State(Db(), h.agenteResponsable)) {
        responsibleState = *state;
        if (responsibleState == Money::fromInt(5) || responsibleState == Money::fromInt(4))
            show = false;
    }
    self.SetEnabled("Btn_colegioesc", show);
    self.SetVisible(W::kCollege, show);
    self.SetVisible("Lbl_descuentoesc", show);
}

void DeedPanel::Impl::LayoutByType() {
    // Type 3 uses book and folio instead of the deed number, and a certification date instead of
    // due dates.
    const bool type3 = h.tipoTr == 3;
    self.SetText("Lbl_nroescritura", type3 ? "Libro/Folio *" : "Nº Escritura*");
    self.SetText("Lbl_testimonio", type3 ? "      Acto*" : "Testimonio*");
    self.SetVisible(W::kBook, type3);
    self.SetVisible(W::kFolio, type3);
    // Book and folio are open only on a new declaration.
    self.SetLocked(W::kBook, !Is(DeedMode::Add));
    self.SetLocked(W::kFolio, !Is(DeedMode::Add));
    // Number, rectification, due date and filing due, with their labels, show for every type but
    // 3.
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
    // What is on screen is stored before switching to Add. Clearing id and the exists flag makes
    // the next confirmation treat the declaration as new.
    ReadScreen();
    mode = DeedMode::Add;
    self.Vn_mode = ScreenMode();
    id = Money();
    existsFlag.clear();
    // The Add start empties the working tables, reads the parameters and the agent, and may abort.
    StartSubroutine();
    if (abort) return;
    // The grids refresh after the working tables have been emptied.
    refParties = refProperties = refActs = true;
    RefreshAllGrids();
    // Number, rectification, book, folio and dates are reset after the start, which does not clear
    // them.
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
    self.SetTabStop(W::kType, true);
    // The fields the view locked open again for the new declaration.
    for (const char* c : {W::kNumber, W::kTaxPay, W::kFeePay, W::kTaxPayDate, W::kFeePayDate,
                          W::kTaxPayDetail, W::kFeePayDetail, W::kTaxFolios, W::kFeeFolios,
                          W::kObservation, W::kSubstitute, W::kForeign})
        self.SetLocked(c, false);
    self.SetVisible(W::kForeign, true);
    self.SetVisible("Lbl_agenteforaneo", true);
    RefreshEvent();
    Display();
    // The snapshot makes MayClose ask only about entries made after this point.
    RememberEntered();
}

// ---------------------------------------------------------------------------
// The screen
// ---------------------------------------------------------------------------

DeedPanel::DeedPanel()
    : SubfileScreen(kCode, ScreenKind::Panel), d_(std::make_unique<Impl>(*this)) {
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

// A panel without a mode reads as View.
DeedMode DeedPanel::PanelMode() const { return d_->mode.value_or(DeedMode::View); }
Money DeedPanel::DeclarationId() const { return d_->id; }
const DeedPanelHeader& DeedPanel::Header() const { return d_->h; }
const DeedPanelAgents& DeedPanel::Agents() const { return d_->ag; }
const std::string& DeedPanel::ExistsFlag() const { return d_->existsFlag; }
const DeedPanelPartyList& DeedPanel::PartyList() const { return d_->partyList; }

// The first lambda takes the caller's id and mode text; the second writes them back. The mode is
// written back only when it parsed.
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

// Every piece of panel state is reset here. today is captured once, and both Add and
// NewDeclaration use it as the load date.
void DeedPanel::vn_Init_all() {
    auto& d = *d_;
    d.mode.reset();
    d.id = Money();
    d.existsFlag.clear();
    d.sentFlag = 0;
    d.storedTramite = 0;
    d.collegePercent = Money();
    d.today = Clock::today();
    // A fresh party collection is given its type names, with two new items.
    d.partyList.list = std::make_shared<PartyListCollection>();
    d.partyList.list->ContainedType = PartyListItem::kTypeName;
    d.partyList.list->ContainedFullType = PartyListItem::kTypeName;
    d.partyList.list->ActualType = "ListaContratantes";
    d.partyList.first = std::make_shared<PartyListItem>();
    d.partyList.second = std::make_shared<PartyListItem>();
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
    // Binds a combo to a table's key and text field, sorted, and fills it from the database.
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
    // Column 16 of the acts grid offers 1 and 0 as its choices.
    LookupCombo interestColumn;
    interestColumn.SourceControl(d.acts, 16);
    interestColumn.AddItem(Value(1), "Si");
    interestColumn.AddItem(Value(0), "No");
    // An unknown mode never runs StartRoutine: the panel is locked and its action buttons are
    // disabled.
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
    // The state right after start becomes the baseline for unsaved-change checks.
    d.RememberEntered();
}

// Builds one control=value line per entered field, right-trimming text fields, followed by the
// working tables' contents.
std::string DeedPanel::Impl::EnteredState() {
    // The box being typed in counts as left.
    ReadField();
    std::string state;
    for (const Field& f : Fields()) {
        bool computed = false;
        // Computed controls are skipped, so recalculated totals never count as entries.
        for (const char* c : kComputedControls) computed = computed || std::string(c) == f.control;
        if (computed) continue;
        state += f.control;
        state += '=';
        state += f.kind == FieldKind::Text ? RTrim(Get(f.control).toText()) : Get(f.control).toText();
        state += '\n';
    }
    state += working_tables::ContentsText(Db());
    Db().Idle();
    return state;
}

bool DeedPanel::MayClose(UnloadMode /*mode*/) {
    auto& d = *d_;
    // The panel closes freely when not editing or when nothing changed. Otherwise it asks,
    // defaulting to No, and IsBusy is held during the box and then restored.
    if (!d.Editing() || !d.EnteredSinceRemembered()) return true;
    const bool wasBusy = IsBusy;
    IsBusy = true;
    const bool leave = MsgBox(kAskLeaveUnsaved, MsgButtons::YesNoDefaultNo, MsgIcon::Question) ==
                       MsgAnswer::Yes;
    IsBusy = wasBusy;
    return leave;
}

void DeedPanel::OnUnload() {
    auto& d = *d_;
    // The value being typed is stored first. Grids are closed and detached before their sources
    // are reset, so no grid is left pointing at a freed source.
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
    // Nothing happens while the enter button is disabled, as in View or with no mode. The parties
    // grid is refreshed before confirming.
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
        // Calculating acts only in Add mode; elsewhere the entry is ignored, but the close check
        // still runs.
        if (d.Is(DeedMode::Add)) d.Liquidate();
    } else if (id == "ColegioEsc") d.CollegeSlip();
    else if (id == "Interes") d.InterestCalculator();
    else if (id == "Nuevo") d.NewDeclaration();
    else {
        // Entries the panel does not own go to the base screen and skip the close check.
        Screen::VNDspMnu(id);
        return;
    }
    // An action such as a new declaration may have requested close by aborting.
    CloseIfRequested();
}

void DeedPanel::VNMoveMnu(int index) {
    // Entry 4 refreshes every grid instead of passing to the base screen.
    if (index == 4) {
        d_->RefreshAllGrids();
    } else {
        // 7 is a click on "Confirmar" (ConfirmButton): the field being left
        // runs its rule first.
        SubfileScreen::VNMoveMnu(index);
    }
}

bool DeedPanel::OnClick(const std::string& c) {
    auto& d = *d_;
    if (c == "Btn_enter") {
        // The field being typed is stored before confirming, so its value counts.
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
    // F5 refreshes all grids; other keys go to the base screen.
    if (keyCode == keys::F5) {
        d_->RefreshAllGrids();
        return true;
    }
    return SubfileScreen::OnKeyDown(keyCode, shift);
}

// "Confirmar" is not the window's default button, yet Enter outside the
// grids is a click on it: the focus moves to it, so the field being left runs
// its rule, and a rule that refuses, asks or opens a window stops the
// confirmation. In a grid no field is being left: Enter confirms there.
std::string DeedPanel::ConfirmButton() const { return "Btn_enter"; }

bool DeedPanel::EnterClicksConfirm() const {
    // Enter confirms only outside the grids, and only while the button is enabled and visible.
    return !GridFor(FocusedControl()) && Enabled("Btn_enter") && Visible("Btn_enter");
}

void DeedPanel::OnGotFocus(const std::string& control) {
    auto& d = *d_;
    // Focus events are ignored while the date picker is open, since the picker moves the focus
    // away and back.
    if (d.pickerOpen) return;
    if (control == kPartiesGrid) {
        d.RefreshGrid(0);
    } else if (control == kPropertiesGrid) {
        d.RefreshGrid(1);
    } else if (control == kActsGrid) {
        d.RefreshGrid(2);
    }
    // A grid makes sure it has a current cell; a field becomes the current field.
    if (SubfileGrid* g = GridFor(control)) {
        g->EnsureCurrentCell();
        return;
    }
    if (d.FieldOf(control)) d.currentField = control;
}

void DeedPanel::OnLostFocus(const std::string& control) {
    auto& d = *d_;
    const Field* f = d.FieldOf(control);
    // Leaving is ignored while the picker is open. The deed date is saved before ReadField, so the
    // deed date rule sees both the old and the new value.
    if (!f || d.pickerOpen) return;
    d.currentField = control;
    d.deedDateBefore = d.h.fechaEsc;
    const bool readable = d.ReadField();
    d.currentField.clear();
    // An unreadable value keeps the focus and the current field on the control until it reads.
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
        // A change is detected against rateCurrency, the currency the rate was last set for.
        const bool changed = d.h.monedaId != d.rateCurrency;
        d.DetermineRate(changed, false);
    } else if (c == kForeign) {
        d.ForeignAgentRule();
    } else if (f->kind == FieldKind::List) {
        d.Display();
    }
}

void DeedPanel::OnChange(const std::string& control) {
    auto& d = *d_;
    // Changes are ignored while lists are filled by code or the panel is closing.
    if (d.settingLists || CloseRequested) return;
    const Field* f = d.FieldOf(control);
    if (!f || f->kind != FieldKind::List) return;
    const LookupCombo& list = control == kType         ? d.typeList
                          : control == kCurrency   ? d.currencyList
                          : control == kSubstitute ? d.substituteList
                                                   : d.foreignList;
    // A combo whose value is being set by code is ignored as well.
    if (list.InSet) return;
    // A choice in a list is stored at once.
    d.currentField = control;
    d.ReadField();
    if (control == kType) d.TypeClick();
}

void DeedPanel::OnMouseDown(const std::string& control, int button) {
    auto& d = *d_;
    // Only mouse button 2 opens the date picker.
    if (button != 2) return;
    Date* target = nullptr;
    const std::string c = control;
    if (c == kDeedDate) {
        // The deed date picker is not offered while there is no deed number and the procedure flag
        // is 0.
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
    // pickerOpen silences the focus events the picker causes.
    d.pickerOpen = true;
    date_picker::PickDateForField(*this, control, kDatePicture, picked);
    d.pickerOpen = false;
    // Making the field current lets the picked value be read when the field is left.
    d.currentField = control;
}

void DeedPanel::OnGridClick(const std::string& grid, int row, int /*column*/) {
    auto& d = *d_;
    // Clicks during loading or closing are ignored. The screen is read before acting.
    if (IsLoading || CloseRequested) return;
    d.ReadScreen();
    // Moving to another acts row runs AfterActsChange; clicks in the same row or other grids only
    // redisplay.
    if (grid == kActsGrid && row != d.actsRowBefore) {
        d.actsRowBefore = row;
        d.AfterActsChange();
    } else {
        d.Display();
    }
}

}  // namespace kodavi
