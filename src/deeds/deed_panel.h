// WESCRITURAS — the deed panel "Declaración Jurada"
#pragma once
// "Declaración Jurada": the deed panel. The one screen on which the notary
// enters a new sworn declaration of a deed ("A"), modifies a stored one ("M")
// or views it ("V"): its header, the three grids of parties, properties and
// acts over the working tables, the liquidation, the confirmation that saves
// it through the deed store, and the documents of a stored declaration.
//
//   Money key;                     // DecJurEscribanosSellosid; 0 for a new one
//   std::string mode = "A";        // "A", "M" or "V"
//   ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
//   // key: the declaration last saved or shown; mode: the mode at closing
//
// By name, the key and the mode coming back in the same vector:
//   std::vector<Value> args{Value(key), Value("M")};
//   OpenScreen("WESCRITURAS", args);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "acts/working_tables.h"
#include "runtime/values/date.h"
#include "runtime/screens/grid_screen.h"
#include "runtime/values/money.h"
#include "runtime/screens/screen_mode.h"

namespace kodavi {

class PartyListCollection;
class PartyListItem;

// The structured party list ("ListaContratantes") the panel's opening
// creates and keeps while the panel lives: one collection and two items.
// Nothing fills or reads them yet.
struct DeedPanelPartyList {
    std::shared_ptr<PartyListCollection> list;
    std::shared_ptr<PartyListItem> first;
    std::shared_ptr<PartyListItem> second;
};

// The header of the declaration on the panel: one value per header field.
struct DeedPanelHeader {
    Date fecha;                 // DecJurEscribanosSellosFecha: load date
    Date fechaEsc;              // DecJurEscribanosSellosFechaEsc: deed date
    int16_t anio = 0;           // DecJurEscribanosSellosAnio
    Money escritura;            // DecJurEscribanosSellosEscritur: deed number
    int16_t rectific = 0;       // DecJurEscribanosSellosRectific
    int16_t tipoTr = 1;         // DecJurEscribanosSellosTipoTr: 1 to 4
    Date vencimiento;           // DecJurEscribanosSellosVencimie: payment due
    Date vtoPres;               // DecJurEscribanosSellosVtoPres: filing due
    Date fechaCer;              // DecJurEscribanosSellosFechaCer: certification
    Money monedaId = Money::fromInt(1);
    std::string monedaDescripcion = "Pesos";
    Money monedaCotizacion = Money::fromInt(1);
    Money agenteResponsable;    // StAgenteResponsableId
    Money agenteForaneo;        // StAgenteForaneoId
    Money adicional;            // DecJurEscribanosSellosAdiciona: substitute agent
    Money aCtaAlic;             // DecJurEscribanosSellosACtaAlic
    Date fecACtaA;              // DecJurEscribanosSellosFecACtaA
    std::string detPCtaA;       // DecJurEscribanosSellosDetPCtaA
    Money aCtaTas;              // DecJurEscribanosSellosACtaTas
    Date fecACtaT;              // DecJurEscribanosSellosFecACtaT
    std::string detPCtaT;       // DecJurEscribanosSellosDetPCtaT
    std::string observacion;    // DecJurEscribanosSellosObservac
    Money tFojasI, tFojasT;     // DecJurEscribanosSellosTFojasI / TFojasT
    Money taf, tafi, ttf, ttfi; // totals of the acts (tax, fee; interest-bearing)
    Money cef;                  // DecJurEscribanosSellosCEF: college contribution
    Money interesA, interesT;   // interest on tax and fee
    Money tgf;                  // DecJurEscribanosSellosTGF: total
    Money aDep;                 // DecJurEscribanosSellosADep: amount to deposit
    Money nroBoleta;            // DecJurEscribanosSellosNroBolet
    double chk = 0;             // DecJurEscribanosSellosChk
    int16_t nroDec = 0;         // DecJurEscribanosSellosNroDec
    int16_t vanInm = 0;         // DecJurEscribanosSellosVanInm
    int16_t tramite = 0;        // DecJurEscribanosSellosTramite (hidden flag)
    std::string libro, folio;   // book and folio of a type-3 number (not stored)
};

// The agents shown on the panel.
struct DeedPanelAgents {
    std::string responsableNombre;
    Money responsableCuit;
    std::string responsableDomicilio;
    int16_t responsableDocTipo = 0;
    std::string responsableDocTexto;
    Money responsableDocNumero;
    Money responsableInscripcion;  // AgentesSellosNroInscripcion
    std::string responsableTelefono;
    std::string responsableActivo;
    Money responsableEstado;       // AgentesSellosEstado
    int32_t responsableRegistro = 0;
    std::string foraneoNombre;
    Money foraneoCuit;
};

// The act panel as the deed panel opens it for a new act: in, the deed
// date, rectification, exchange rate, the number the act gets, the
// declaration type and key; out, the answer ("F" accepted), the act and
// its special-valuation flag.
struct ActPanelCall {
    Date deedDate;
    int16_t rectification = 0;
    Money exchangeRate;
    Money actNumber;
    int16_t procedureType = 1;
    Money declarationId;
    std::string result;
    WorkingAct act;
    int16_t valuationFlag = 0;
};

namespace deed_panel_testing {
// Stands in for the act panel (empty: the act panel itself).
void SetActPanel(std::function<void(ActPanelCall&)> panel);
}  // namespace deed_panel_testing

class DeedPanel : public SubfileScreen {
public:
    static constexpr const char* kCode = "WESCRITURAS";
    DeedPanel();
    ~DeedPanel() override;
    const ViewDef& View() const override;
    std::vector<std::string> OwnMenuEntries() const override;

    // The declaration's key (0: a new one) and the mode text ("A", "M",
    // "V"); both come back when the panel closes.
    int16_t VNObjDsp(Money& declarationId, std::string& mode);

    void VNDspMnu(const std::string& id) override;
    void VNMoveMnu(int index) override;
    void Vn_Enter_exec() override;  // the confirmation

    // Closing ("Cerrar", Escape, the close box, the program's end) while a
    // declaration is added or modified with something entered since it
    // opened or was last saved asks this, No being the default; No keeps
    // the panel open (and the program running).
    static constexpr const char* kAskLeaveUnsaved = "¿Desea salir sin guardar la declaración?";
    bool MayClose(UnloadMode mode) override;

    // --- State (the view, tests) ---------------------------------------------
    DeedMode PanelMode() const;
    Money DeclarationId() const;
    const DeedPanelHeader& Header() const;
    const DeedPanelAgents& Agents() const;
    const std::string& ExistsFlag() const;
    const DeedPanelPartyList& PartyList() const;

    // --- Controls --------------------------------------------------------------
    static constexpr const char* kType = "cmbVNVDecjurescribanossellostipotr";
    static constexpr const char* kNumber = "edtVNVDecjurescribanossellosescritura";
    static constexpr const char* kRectific = "edtVNVDecjurescribanossellosrectificativa";
    static constexpr const char* kBook = "edtVNVLibro";
    static constexpr const char* kFolio = "edtVNVFolio";
    static constexpr const char* kDeedDate = "edtVNVDecjurescribanossellosfechaescrit";
    static constexpr const char* kCertDate = "edtVNVDecjurescribanossellosfechacert";
    static constexpr const char* kLoadDate = "edtVNVDecjurescribanossellosfecha";
    static constexpr const char* kDueDate = "edtVNVDecjurescribanossellosvencimiento";
    static constexpr const char* kFilingDue = "edtVNVDecjurescribanossellosvtopres";
    static constexpr const char* kCurrency = "dynVNVMonedaid";
    static constexpr const char* kRate = "edtVNVMonedacotizacion";
    static constexpr const char* kAgentName = "edtVNVStagenteresponsablenom";
    static constexpr const char* kAgentNumber = "edtVNVStagenteresponsableinsc";
    static constexpr const char* kAgentId = "edtVNVStagenteresponsableid";
    static constexpr const char* kSubstitute = "dynVNVDecjurescribanossellosadicionales";
    static constexpr const char* kForeign = "dynVNVStagenteforaneoid";
    static constexpr const char* kTaxPayDate = "edtVNVDecjurescribanossellosfecactaa";
    static constexpr const char* kTaxPayDetail = "edtVNVDecjurescribanossellosdetpctaa";
    static constexpr const char* kTaxPay = "edtVNVDecjurescribanossellosactaalic";
    static constexpr const char* kFeePayDate = "edtVNVDecjurescribanossellosfecactat";
    static constexpr const char* kFeePayDetail = "edtVNVDecjurescribanossellosdetpctat";
    static constexpr const char* kFeePay = "edtVNVDecjurescribanossellosactatas";
    static constexpr const char* kTaxTotal = "edtVNVDecjurescribanossellostaf";
    static constexpr const char* kTaxFolios = "edtVNVDecjurescribanossellostfojasi";
    static constexpr const char* kTaxInterest = "edtVNVDecjurescribanossellosinteresa";
    static constexpr const char* kFeeTotal = "edtVNVDecjurescribanossellosttf";
    static constexpr const char* kFeeFolios = "edtVNVDecjurescribanossellostfojast";
    static constexpr const char* kFeeInterest = "edtVNVDecjurescribanossellosinterest";
    static constexpr const char* kCollege = "edtVNVDecjurescribanosselloscef";
    static constexpr const char* kGrandTotal = "edtVNVDecjurescribanossellostgf";
    static constexpr const char* kDeposit = "edtVNVDecjurescribanossellosadep";
    static constexpr const char* kObservation = "edtVNVDecjurescribanossellosobservacion";
    static constexpr const char* kProcedureFlag = "chkVNVDecjurescribanossellostramite";
    static constexpr const char* kPartiesGrid = "ctrS74gs";
    static constexpr const char* kPropertiesGrid = "ctrS118gs";
    static constexpr const char* kActsGrid = "ctrS80gs";

protected:
    void vn_Init_all() override;
    void Start() override;
    void OnUnload() override;
    bool OnClick(const std::string& control) override;
    void OnDoubleClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    std::string ConfirmButton() const override;
    bool EnterClicksConfirm() const override;
    void OnGotFocus(const std::string& control) override;
    void OnLostFocus(const std::string& control) override;
    void OnChange(const std::string& control) override;
    void OnMouseDown(const std::string& control, int button) override;
    void OnGridClick(const std::string& grid, int row, int column) override;
    // The grids keep the order in which the lines were entered.
    bool SortsOnHeaderClick(const std::string&) const override { return false; }
    bool SelectsTextOnFocus() const override { return true; }

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    friend struct Impl;
};

}  // namespace kodavi
