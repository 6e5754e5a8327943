// The deed panel: the liquidation, the confirmation that stores the
// declaration, and the documents printed from it.
#include "deeds/deed_panel_impl.h"

namespace kodavi {

namespace {

constexpr const char* kMsgOverwrite = "Desea sobreescribir los datos de la escritura?: ";
constexpr const char* kMsgSaved = "Datos guardados con éxito";
constexpr const char* kMsgNotSaved = "No ha grabado aún la escritura para poderla imprimir";
constexpr const char* kMsgDuplicate = "Ya existe una escritura con ese Año/Número/Agente Respnsable";
constexpr const char* kMsgNumberIsYear =
    "El número de la escritura no puede ser igual al año de la escritura";

}  // namespace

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
        RememberEntered();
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

}  // namespace kodavi
