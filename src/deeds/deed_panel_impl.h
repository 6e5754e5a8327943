// The deed panel's own parts, shared by its sources: the field table, the
// helpers on texts and keys, and the state the panel keeps between events.
// Private to the panel: nothing outside src/deeds/deed_panel*.cpp includes it.
#pragma once

#include "deeds/deed_panel.h"

#include <algorithm>
#include <optional>

#include "acts/act_panel.h"
#include "acts/working_tables.h"
#include "agents/active_agent_data.h"
#include "agents/agent_rules.h"
#include "deeds/deed_liquidation.h"
#include "deeds/deed_store.h"
#include "parameters/parametros_record.h"
#include "parameters/version_record.h"
#include "liquidation/working_days.h"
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
#include "runtime/values/trim.h"

namespace kodavi {

namespace deed_panel_detail {

using W = DeedPanel;

inline constexpr const char* kDatePicture = "dd/mm/yyyy";

std::vector<GridColumn> PartyColumns();
std::vector<GridColumn> PropertyColumns();
std::vector<GridColumn> ActColumns();
std::vector<std::string> FieldsOf(const std::vector<GridColumn>& cols);

// The panel's texts lose trailing blanks and tabs, and leading blanks.
inline std::string RTrim(const std::string& s) { return TrimTrailingWhiteSpace(s, " \t"); }
inline std::string Trim(const std::string& s) { return TrimBlanks(RTrim(s)); }

inline Date DateOf(const char* dmy) {
    std::string picture = "dd/mm/yy";
    bool error = false;
    return field_text::CharToDate(dmy, picture, error);
}

// A four-digit text of the last four digits of a number (book, folio).
inline std::string FourDigits(int64_t n) {
    if (n < 0) n = -n;
    n %= 10000;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04lld", static_cast<long long>(n));
    return buf;
}

inline int64_t WholeOf(const std::string& text) {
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

}  // namespace deed_panel_detail

using namespace deed_panel_detail;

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
    DeedPanelPartyList partyList;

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
    // Empties the due dates counted from the deed date before they are
    // counted again.
    void ClearDeedDueDates();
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
    // On leaving the foreign-agent list of a new foreign deed that has its
    // number and date: the duplicate search of the deed date, which needs
    // the foreign agent to find a foreign deed.
    void ForeignAgentRule();
    // The duplicate search of a new deed: a stored one refuses the number.
    void SearchDuplicate();
    void ChooseCurrency();                   // U19V3627

    // Grids.
    void CreateGrids();
    void RefreshGrid(int which);             // RefreshParties / RefreshProperties / RefreshActs
    void RefreshAllGrids();
    void ReadGridRows();
    void AfterActsChange();                  // U43V362
    void PutPartiesRow();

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

    // Confirmation.
    void Confirm();                          // U11V3627
    bool HeaderCheck();                      // U44V362
    // Whether a stored declaration has this year, number and type for the
    // same responsible agent (and, for a foreign deed, the same foreign
    // agent).
    bool StoredDuplicate();
    std::string PartyWithoutCuit();          // U45V362
    bool PartiesCheck();                     // U46V362
    DeclarationHeader StoreHeader();

    // Documents.
    void PrintDeclaration();                 // U21V3627
    void WithholdingSlip();                  // U23V3627
    void CollegeSlip();                      // U22V3627
    void InterestCalculator();               // U14V3627

    // The yes/no dialog, opened on `focus`; true for "T".
    bool Ask(const std::string& question, YesNoFocus focus);

    // What the notary has entered: the header fields typed or picked (not
    // the ones the panel computes) and the rows of the working tables.
    // Remembered when the panel opens, after a save and on a new
    // declaration, so that closing can tell whether work would be lost.
    std::string enteredBaseline;
    std::string EnteredState();
    void RememberEntered() { enteredBaseline = EnteredState(); }
    bool EnteredSinceRemembered() { return EnteredState() != enteredBaseline; }
};

// The header boxes the panel fills itself (totals, interest, due dates, the
// agent, the rectification, the rate): always locked, never entered.
inline constexpr const char* kComputedControls[] = {
    W::kCollege,       W::kGrandTotal,   W::kTaxTotal, W::kFeeTotal,  W::kAgentName,
    W::kAgentNumber,   W::kRectific,     W::kRate,     W::kTaxInterest, W::kFeeInterest,
    W::kDueDate,       W::kFilingDue,    W::kLoadDate, W::kDeposit};

}  // namespace kodavi
