// The deed panel: the liquidation, the confirmation that stores the
// declaration, and the documents printed from it.
#include "deeds/deed_panel_impl.h"

namespace kodavi {

namespace {

// Confirm asks this only when the declaration is marked as stored (existsFlag "T"). A Yes saves
// again, passing the current key as the store's last argument.
constexpr const char* kMsgOverwrite = "Desea sobreescribir los datos de la escritura?: ";
constexpr const char* kMsgSaved = "Datos guardados con éxito";
// PrintDeclaration, WithholdingSlip and CollegeSlip show this while the key is still zero, because
// a declaration that was never saved has nothing to print.
constexpr const char* kMsgNotSaved = "No ha grabado aún la escritura para poderla imprimir";
// HeaderCheck uses this one, or the foreign variant below when tipoTr is 2, because the foreign
// search also matches on the foreign agent.
constexpr const char* kMsgDuplicate = "Ya existe una escritura con ese Año/Número/Agente Respnsable";
constexpr const char* kMsgDuplicateForeign =
    "Ya existe una escritura con ese Año/Número/Agente Foraneo";
constexpr const char* kMsgNumberIsYear =
    "El número de la escritura no puede ser igual al año de la escritura";

}  // namespace

// ---------------------------------------------------------------------------
// Liquidation
// ---------------------------------------------------------------------------

void DeedPanel::Impl::Liquidate() {
    // Every input is read from the header and the working tables as they are now, so the callers
    // run ReadScreen first. The results overwrite the nine totals in h, and Display redraws them.
    deed_liquidation::Inputs in;
    in.acts = working_tables::SumActs(Db());
    in.declarationType = h.tipoTr;
    // The responsible agent's state is looked up again on every liquidation, so changing the agent
    // takes effect here without any other step.
    in.agentState = agent_rules::State(Db(), h.agenteResponsable);
    in.deedDate = h.fechaEsc;
    in.collegePercent = collegePercent;
    in.taxPayment = h.aCtaAlic;
    in.taxPaymentDate = h.fecACtaA;
    in.feePayment = h.aCtaTas;
    in.feePaymentDate = h.fecACtaT;
    in.taxFolios = h.tFojasI;
    in.feeFolios = h.tFojasT;
    in.dueDate = h.vencimiento;
    in.loadDate = h.fecha;
    const deed_liquidation::Totals t = deed_liquidation::Liquidate(Db(), in);
    h.taf = t.tax;
    h.tafi = t.taxBearingInterest;
    h.ttf = t.fee;
    h.ttfi = t.feeBearingInterest;
    h.cef = t.college;
    h.interesA = t.taxInterest;
    h.interesT = t.feeInterest;
    h.tgf = t.total;
    h.aDep = t.deposit;
    Display();
}

// ---------------------------------------------------------------------------
// Confirmation
// ---------------------------------------------------------------------------

bool DeedPanel::Impl::StoredDuplicate() {
    // A foreign deed is the same deed only with the same foreign agent: it is
    // looked for with the one chosen here.
    const Money foreignAgent = h.tipoTr == 2 ? h.agenteForaneo : Money();
    // The store answers "T" when a matching declaration exists; any other answer counts as no
    // duplicate.
    std::string answer;
    deed_duplicates::Execute(Db(), ag.responsableInscripcion, foreignAgent, h.escritura, h.anio,
                             h.tipoTr, answer);
    return answer == "T";
}

// The checks run in a fixed order. The first one that fails sets checkMessage and returns, so only
// that message can come from here. The duplicate search runs only for a new declaration that
// already has a number.
bool DeedPanel::Impl::HeaderCheck() {
    if (Is(DeedMode::Add) && !h.escritura.isZero() && StoredDuplicate()) {
        checkMessage = h.tipoTr == 2 ? kMsgDuplicateForeign : kMsgDuplicate;
        return false;
    }
    if (h.fechaEsc.isEmpty()) {
        checkMessage = "La fecha de la escritura no puede estar vacía";
        return false;
    }
    // A missing number is accepted only when the hidden procedure flag is set.
    if (h.escritura.isZero() && h.tramite == 0) {
        checkMessage = "El número de la escritura no puede estar vacío";
        return false;
    }
    // A rate of zero is refused as well. DetermineRate leaves the rate at 0 when no rate was found
    // for the deed date.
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

// Returns the name of the first party whose person has a zero CUIT and whose capacity is neither
// 20 nor 44. An empty result means that every party passes.
std::string DeedPanel::Impl::PartyWithoutCuit() {
    for (const working_tables::PartyRole& party : working_tables::PartyRoles(Db())) {
        const auto person = person_checks::Identity(Db(), party.person);
        if (!person) continue;  // a party whose person is not found passes
        const int ci = party.capacity;
        if (person->cuit.isZero() && ci != 20 && ci != 44) return person->name;
    }
    return {};
}

// The close routine reports how many parties there are. With none the check fails; otherwise every
// party must also be closed.
bool DeedPanel::Impl::PartiesCheck() {
    Money count;
    working_parties_close::Execute(Db(), count);
    if (count.isZero()) return false;
    return working_tables::AllPartiesClosed(Db());
}

// Builds the record the store saves, field by field, from the panel header. The three free texts
// are right-trimmed. Book, folio and the hidden procedure flag are not copied into it.
DeclarationHeader DeedPanel::Impl::StoreHeader() {
    // The special-valuation flag follows the acts the deed holds now, not
    // the act panels opened on the way (deleted acts, cancelled panels, a
    // deed before "Nuevo").
    h.vanInm = working_tables::AnyActSpeciallyValued(Db()) ? 1 : 0;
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
    // Only a foreign deed has a foreign agent; the one on screen stays there
    // for the next foreign deed.
    d.agenteForaneo = h.tipoTr == 2 ? h.agenteForaneo : Money();
    d.tFojasI = h.tFojasI;
    d.tFojasT = h.tFojasT;
    d.vanInm = h.vanInm;
    d.tipoTr = h.tipoTr;
    d.fechaCer = h.fechaCer;
    return d;
}

// Every check below can fail independently. Each later failure overwrites checkMessage, so only
// the last failing message is shown. For example, when the header is wrong and no act was entered,
// the user sees "Revise el ingreso de impuestos".
void DeedPanel::Impl::Confirm() {
    ReadScreen();
    checkOk = "T";
    checkMessage.clear();
    if (!HeaderCheck()) checkOk = "F";
    // The CUIT rule applies only to declarations of type 1.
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
    if (working_tables::ActCount(Db()) < 1) {
        checkMessage = "Revise el ingreso de impuestos";
        checkOk = "F";
    }
    if (checkOk != "T") {
        MsgBox("Atención: " + checkMessage, MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    // The totals are recomputed just before saving, so the stored record carries totals that match
    // the acts now in the working tables.
    Liquidate();
    bool toView = true;
    bool saved = false;
    if (existsFlag != "T") {
        // For a new declaration id is zero, and the store hands back the key it assigned. The key
        // is only adopted when the answer is "T".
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
        // The user has just asked to save: the question opens on "Aceptar".
        if (Ask(kMsgOverwrite, YesNoFocus::Accept)) {
            // Liquidates again after the modal question, right before the stored declaration is
            // rewritten under its key.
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
        } else {
            // Nothing was written: the panel keeps editing what was typed.
            toView = false;
        }
    }
    // After a successful save the totals are recomputed and shown, the declaration is marked as
    // stored, sentFlag returns to 0, and the current entries are remembered.
    if (saved) {
        MsgBox(kMsgSaved, MsgButtons::Ok, MsgIcon::Information);
        Liquidate();
        existsFlag = "T";
        sentFlag = 0;
        RememberEntered();
    }
    // Both successful saves and failed saves switch to View mode. A full grid reload is requested
    // only when something was saved. A refused overwrite or a failed save keeps the panel editing.
    if (toView) {
        mode = DeedMode::View;
        EnableByMode();
        refreshAll = saved;
    }
    if (refreshAll) {
        RefreshAllGrids();
    } else {
        // Without a full refresh, only the parties row and the header fields are redrawn.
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
        // The version read from the version record is passed to the sworn declaration report along
        // with the stored key.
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
        // The certificate panel receives the stored key and runs modally, while IsBusy is raised
        // on this panel.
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

// Opens the calculator modally without checking the key, so it works on an unsaved declaration as
// well.
void DeedPanel::Impl::InterestCalculator() {
    ReadScreen();
    self.IsBusy = true;
    ScreenInstance<InterestCalculatorPanel>().VNObjDsp();
    self.IsBusy = false;
    Display();
}

}  // namespace kodavi
