// The deed panel: its three grids, their columns and the actions that add
// and remove parties, properties and acts.
#include "deeds/deed_panel_impl.h"

namespace kodavi {

namespace {

// Grid pictures.
constexpr const char* kKey11 = "##########0;-#########0";
constexpr const char* kKey10 = "#########0;-########0";
constexpr const char* kInt4 = "###0;-##0";
constexpr const char* kAmount = "########0.00;-#######0.00";
constexpr const char* kRatePic = "% #0.000;- #0.000";
constexpr const char* kShowAmount = "#,###,##0.00;-####,##0.00";

// Col fills a GridColumn by designated initializers in declaration order; members it does not
// name, such as listKeys and listTexts, keep their defaults, and ActColumns sets those afterwards
// for one column.
GridColumn Col(const char* field, FieldType type, int size, const char* caption,
               const char* picture, int width, bool visible) {
    return {.field = field, .type = type, .size = size, .caption = caption, .picture = picture,
            .width = width, .visible = visible};
}

// A function-local static, created empty on first use and kept for the program's life; while it
// stays empty OpenActPanel opens the act panel screen, and once SetActPanel assigns a function
// every later call goes to that function instead.
std::function<void(ActPanelCall&)>& ActPanelStandIn() {
    static std::function<void(ActPanelCall&)> f;
    return f;
}

// Both routes fill the same ActPanelCall: the screen route copies the six inputs into
// ActPanelArgs, runs the screen modally and copies result, act and valuationFlag back, so AddAct
// reads its answer the same way whichever route ran.
void OpenActPanel(ActPanelCall& call) {
    // A set function receives the call as is and the screen is not opened, so the function alone
    // decides result and act.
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

namespace deed_panel_detail {

// Column order is what ReadGridRows and PutPartiesRow index by: 0 id, 1 code, 2 name, 3 capacity
// key, 4 capacity text; only the name and the capacity text are visible.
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

// ReadGridRows reads indexes 0 to 5 here but requires all eight values, so a row with fewer than
// eight leaves propertyRow empty.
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

// ReadGridRows reads index 0 (act row id), 1 (act key) and 14 (rate key), and index 16 below gets
// a value list, so inserting or moving a column ahead of these shifts every one of them.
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
    // Index 16 is tmpImpuestosTasaInteres, the 17th entry above: stored 1 shows as "Si" and 0 as
    // "No", keys and texts paired by position.
    v[16].listKeys = {Value(1), Value(0)};
    v[16].listTexts = {"Si", "No"};
    return v;
}

// Field names in column order; for PartyColumns that gives five names starting with
// "tmpContratantesId".
std::vector<std::string> FieldsOf(const std::vector<GridColumn>& cols) {
    std::vector<std::string> f;
    for (const auto& c : cols) f.push_back(c.field);
    return f;
}
}  // namespace deed_panel_detail

namespace deed_panel_testing {
// Replaces the function OpenActPanel consults; passing an empty function makes it open the screen
// again.
void SetActPanel(std::function<void(ActPanelCall&)> panel) { ActPanelStandIn() = std::move(panel); }
}  // namespace deed_panel_testing

// ---------------------------------------------------------------------------
// Grids
// ---------------------------------------------------------------------------

void DeedPanel::Impl::RefreshGrid(int which) {
    // Guards against re-entry: events raised while a grid reloads, such as RefreshEvent or the
    // grid load, may call RefreshGrid again, and those nested calls return at once.
    if (reloading) return;
    reloading = true;
    // The previous busy state is saved and restored at the end rather than cleared, so a caller
    // that was already busy stays busy.
    const bool busy = self.IsBusy;
    self.IsBusy = true;
    ReadField();
    // which picks the grid: 0 parties, 1 properties, any other value acts; the reference lets the
    // same code clear that grid's own flag.
    bool& own = which == 0 ? refParties : which == 1 ? refProperties : refActs;
    // Reloads only when a full refresh is pending or this grid was flagged; the first grid to
    // reload clears refreshAll, so in RefreshAllGrids the later grids reload because of their own
    // flags.
    if (refreshAll || own) {
        refreshAll = false;
        own = false;
        // The first reload in the panel's life only marks itself done; every later one runs
        // RefreshEvent first.
        if (firstReloadDone) RefreshEvent();
        else firstReloadDone = true;
        ReadField();
        // In Add mode the liquidation runs before Display, so the totals shown come from the
        // current working tables.
        if (Is(DeedMode::Add)) Liquidate();
        Display();
        SubfileGrid& g = which == 0 ? parties : which == 1 ? properties : acts;
        // When closing has been requested the grid is not loaded, and ReadGridRows then reads
        // whatever rows it already holds.
        if (!self.CloseRequested) g.Load(SubfileGrid::kFullReload, -1);
        ReadGridRows();
        // For the acts grid the guard is dropped around AfterActsChange so that its
        // RefreshAllGrids can actually reload the grids, then raised again so that recording
        // actsRowBefore happens under the guard.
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

// All three flags are set before any reload, and the acts grid goes last, so AfterActsChange runs
// after parties and properties are current.
void DeedPanel::Impl::RefreshAllGrids() {
    refParties = refProperties = refActs = true;
    RefreshGrid(0);
    RefreshGrid(1);
    RefreshGrid(2);
}

// While adding or modifying, liquidation comes first and an abort it sets stops here without
// redisplay; then a pending full refresh reloads every grid, and otherwise the panel is only
// redisplayed.
void DeedPanel::Impl::AfterActsChange() {
    if (Editing()) {
        Liquidate();
        if (abort) return;
    }
    if (refreshAll) RefreshAllGrids();
    else Display();
}

// Each row copy is reset, then filled from its grid's current row or row 0 when none is current;
// an empty grid or a short row leaves the copy at zero ids and empty texts, which the delete
// actions then use.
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
        // Only three columns are read, but the row must reach index 14 to hold the rate key.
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
    // Same row choice as ReadGridRows, so the row written back is the one that was read.
    const int row = parties.CurrentRow() >= 0 ? parties.CurrentRow() : 0;
    // A current row past the last loaded line is left unwritten.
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
    // ReadScreen runs first so the mode and the entry values match what the screen shows.
    ReadScreen();
    if (Editing()) {
        // Slot 0 receives the dialog's answer and slots 1 to 6 carry the entry values in and out;
        // the dialog writes back into this vector, which is read by the same positions afterwards.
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
        // Only the answer "F", after trailing blanks are removed, stores the party; on any other
        // answer the working table is untouched, but partyEntry still keeps what the dialog
        // returned, so the next opening starts from those values.
        if (RTrim(cancel) == "F") {
            int16_t closed = 0;
            working_party_add::Execute(Db(), partyEntry.person, partyEntry.name,
                                               partyEntry.cap, partyEntry.capDet,
                                               partyEntry.optional, partyEntry.counterpart,
                                               closed);
        }
        // The grid reloads whether or not a party was stored.
        refParties = true;
        RefreshGrid(0);
    }
    Display();
}

void DeedPanel::Impl::DeleteParty() {
    ReadScreen();
    if (Editing()) {
        // partyRow.id comes from the last ReadGridRows; with an empty grid nothing is deleted but
        // the grid is still reloaded.
        if (!parties.IsEmpty()) working_party_delete::Execute(Db(), partyRow.id);
        refParties = true;
        RefreshGrid(0);
    }
    Display();
}

void DeedPanel::Impl::AddProperty() {
    ReadScreen();
    // The property grid reloads before the mode check, so this happens even when the panel is only
    // viewing.
    refProperties = true;
    RefreshGrid(1);
    if (Editing()) {
        // Slot 5 sends the procedure type and is not read back; slot 6 carries the control number
        // both ways.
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
            // Unlike AddParty, the grid reloads only when a property was stored.
            refProperties = true;
            RefreshGrid(1);
        }
    }
    Display();
}

void DeedPanel::Impl::DeleteProperty() {
    ReadScreen();
    if (Editing()) {
        // The partida is written with 10 digits and no decimals.
        const std::string question = "Se borraran los actos que contengan la partida " +
                                     field_text::NumToStr(propertyRow.partida, 10, 0) +
                                     ", Desea Continuar?";
        self.IsBusy = true;
        // A stray Enter must not take the property and every act sharing it.
        const MsgAnswer a = MsgBox(question, MsgButtons::YesNoDefaultNo, MsgIcon::Question);
        self.IsBusy = false;
        // Only Yes deletes; both grids reload because the deletion also takes the acts holding
        // that partida, and the acts reload runs AfterActsChange.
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

// With a full refresh pending every grid reloads; otherwise the current party row is written back
// in capitals and the panel redisplayed.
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
    // actsDate takes the deed date even when no act is added.
    actsDate = h.fechaEsc;
    // An act needs the panel editing, a deed date and a nonzero deed number.
    if (Editing() && !h.fechaEsc.isEmpty() && !h.escritura.isZero()) {
        Money number;
        // This number is only passed to the act panel; the stored act gets the number read again
        // after acceptance.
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
        // The act is copied before the answer is checked; it is used only on "F".
        WorkingAct act = call.act;
        if (RTrim(call.result) == "F") {
            next_act_number::Execute(Db(), number);
            act.actoNro = number;
            act.decJurId = id;
            working_act_add::Execute(Db(), act);
        } else {
            // Any answer other than "F" runs orphan_shares_delete.
            orphan_shares_delete::Execute(Db());
        }
        refActs = true;
        RefreshGrid(2);
        // The acts reload may already have liquidated through AfterActsChange; this run follows
        // it, and an abort it sets returns without ActsEnding.
        Liquidate();
        if (abort) return;
    }
    ActsEnding();
}

void DeedPanel::Impl::DeleteAct() {
    ReadScreen();
    if (Editing()) {
        // The key is the declaration id with the act row's id converted to Money and its act and
        // rate keys, all from ReadGridRows; an empty grid deletes nothing but still reloads and
        // liquidates.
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

}  // namespace kodavi
