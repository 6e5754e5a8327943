// The deed panel: its header fields, how they are shown and read, and the
// rules that run when one is left.
#include "deeds/deed_panel_impl.h"

namespace kodavi {

namespace {

// DeedDateRule shows this when the deed year is later than the year the parameters cover, and then
// it empties the date.
constexpr const char* kMsgOutdatedParameters =
    "Parametros desactualizados para el testimonio que se esta intentando ingresar, Por favor "
    "actualice los parametros, puede descargarlos desde la pagina de la Dirección General de "
    "Fiscorra";

// The sentence ends with the download page when one is set, else with a
// full stop (never with a colon and nothing after it).
// (Setting values come trimmed.)
std::string OutdatedParametersMessage(const std::string& page) {
    // An empty page gives "...Fiscorra." and a page "p" gives "...Fiscorra: p".
    return std::string(kMsgOutdatedParameters) + (page.empty() ? "." : ": " + page);
}
// Asked only for a new declaration whose date moves away from the date its acts were entered with
// while acts exist. A Yes empties the acts.
constexpr const char* kMsgActsQuestion =
    "Atención !! al cambiar la fecha de la escritura, debera reingresar los actos, desea "
    "continuar?";
constexpr const char* kMsgFutureDeed =
    "No podría haber una declaración con fecha mayor a la actual, por favor revise las fechas";
// CertDateRule replaces a certification date outside this range with today's date.
constexpr const char* kMsgBadCertDate =
    "No podría haber una certificación con fecha mayor a la actual, o menor al inicio del "
    "sistema (01/03/2011)";
// A certification date earlier than the deed date is replaced by the deed date, after the range
// check above has run.
constexpr const char* kMsgCertBeforeDeed =
    "No podría haber una certificación con fecha anterior a la del acto, se toma la fecha del "
    "acto";
constexpr const char* kMsgNegative = "No se admiten valores negativos";
constexpr const char* kMsgTaxPayTooHigh = "El pago a cuenta no puede ser mayor al impuesto liquidado";
constexpr const char* kMsgFeePayTooHigh = "El pago a cuenta no puede ser mayor a la tasa liquidada";
constexpr const char* kMsgFuturePayment =
    "La fecha de pago a cuenta no puede ser mayor a la fecha actual";
constexpr const char* kMsgRateNeedsDate =
    "Debe introducir la fecha de la escritura/contrato para poder determinar la cotización";
constexpr const char* kMsgRateNeedsCert =
    "Debe introducir la fecha de la certificación en otros trámites";
// DetermineRate completes this message with the deed date formatted as dd/mm/yy.
constexpr const char* kMsgMissingRate =
    "Atención!!!, Debe actualizar la tabla de monedas, por favor ingrese la cotización a la "
    "fecha ";
// Shown whenever working_days::DueDate returns an empty date for a due date.
constexpr const char* kMsgCalendarShort =
    "El calendario de días laborables no alcanza la fecha de vencimiento, por favor actualice "
    "los parametros";
// DetermineRate asks this with the focus on Cancel when acts exist. A Yes empties the acts so that
// they can be entered again at the new rate.
constexpr const char* kMsgRateQuestion =
    "Cuando cambia la cotización de la moneda, deberá reingresar todos los actos para que se "
    "actualicen con el nuevo valor de cotización. ¿Desea continuar?";

// Each picture has a positive section and a negative section, separated by ";".
constexpr const char* kTotalsPicture = "#,###,##0.00;-####,##0.00";
constexpr const char* kFoliosPicture = "########0.00;-#######0.00";
constexpr const char* kPayPicture = "##,###,###,##0.00;-#,###,###,##0.00";

}  // namespace

// ---------------------------------------------------------------------------
// Fields
// ---------------------------------------------------------------------------

const std::vector<Field>& DeedPanel::Impl::Fields() {
    // The static table is built once. Display shows the fields in this order, and FieldOf searches
    // it linearly. The digit and decimal counts limit what ReadField parses: for example, the rate
    // accepts 6 digits with 3 decimals. The procedure checkbox is not in the table, and Display
    // sets it separately.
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

// Returns null for a control outside the table; ReadField then has nothing to read and succeeds.
const Field* DeedPanel::Impl::FieldOf(const std::string& control) const {
    for (const auto& f : Fields())
        if (control == f.control) return &f;
    return nullptr;
}

// Maps each field control to the header or agent value behind it. The short fields are widened to
// int. An unknown control yields an empty Value.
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

// The inverse of Get: it stores v in the member behind the control. The type and the rectification
// are narrowed back to int16_t, and an unknown control changes nothing.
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

// Produces the text a field shows. Dates use kDatePicture, numbers use the field's picture, and
// text is right-trimmed. Lists return nothing, because Display positions their combos instead.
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

// InSet is raised around each SetIdx and settingLists around the whole pass. Both are up only
// while the panel itself writes the values, and both are lowered before returning.
void DeedPanel::Impl::Display() {
    settingLists = true;
    for (const auto& f : Fields()) {
        if (f.kind == FieldKind::List) {
            // The table has exactly four list fields. Any list other than type, currency and
            // substitute is therefore the foreign agent list.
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

// Only the field that last had the focus (currentField) is read. The result is false only when its
// text is not a valid date, and such a date is stored as empty. A real change marks the acts grid
// for reload and cancels a pending full refresh. Afterwards the field is rewritten in its
// formatted form.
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
            // A list with no selection reads as 0. The type is kept as int, and every other list
            // as Money.
            now = key.isNull() ? Value(0) : key;
            if (c == W::kType) now = Value(static_cast<int>(now.toInt()));
            else now = Value(now.toMoney());
            break;
        }
    }
    bool changed = false;
    // Text is compared without trailing blanks, so adding spaces is not a change. Lists and shorts
    // are compared through their Money values.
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
    // Today's date is taken again on each refresh; the deed, certification and due-date rules
    // compare against it.
    today = Clock::today();
    for (const char* c : kComputedControls) self.SetLocked(c, true);
    // The deed date opens again on every refresh, except on a declaration
    // that is only being viewed.
    self.SetLocked(W::kDeedDate, Is(DeedMode::View));
}

void DeedPanel::Impl::CommonEnding() {
    // A full grid refresh is used when one was requested; otherwise only the header fields are
    // redrawn.
    if (refreshAll) RefreshAllGrids();
    else Display();
}

void DeedPanel::Impl::ReadScreen() {
    // Every rule calls this first so that it acts on what was typed: the focused field and the
    // edited grid rows.
    ReadField();
    ReadGridRows();
}

// ---------------------------------------------------------------------------
// Rules
// ---------------------------------------------------------------------------

void DeedPanel::Impl::DeedDateRule() {
    ReadScreen();
    // Compared against deedDateBefore; only a real date change can lead to a new exchange rate
    // below.
    const bool dateChanged = h.fechaEsc != deedDateBefore;
    int paramsYear = Date().year();
    int16_t period = 0, periodDoc = 0;
    ParameterValues(paramsYear, period, periodDoc);
    self.SetLocked(W::kDeedDate, Is(DeedMode::View));
    h.anio = static_cast<int16_t>(h.fechaEsc.isEmpty() ? 0 : h.fechaEsc.year());
    // The deed year comes from the date and is 0 when the date is empty. A year later than the
    // parameters' year empties the date and its due dates and ends the rule.
    if (!h.fechaEsc.isEmpty() && h.anio > paramsYear) {
        MsgBox(OutdatedParametersMessage(Setting("ORV", "PaginaDescargas", "")), MsgButtons::Ok,
               MsgIcon::Information);
        h.fechaEsc = Date();
        self.SetText(W::kDeedDate, "");
        self.FocusControl(W::kDeedDate);
        // Nothing is due from a date that is gone.
        if (Editing()) ClearDeedDueDates();
        // A refused date goes no further.
        CommonEnding();
        return;
    }
    // For a new declaration, a date entered after the number triggers the duplicate search.
    if (Is(DeedMode::Add) && !h.escritura.isZero()) SearchDuplicate();
    bool actsCleared = false;
    bool actsAsked = false;
    // Only asked when acts were entered under another date (actsDate). When there are no acts, or
    // actsDate is empty, the date changes silently.
    if (Is(DeedMode::Add) && !actsDate.isEmpty() && h.fechaEsc != actsDate && working_tables::ActCount(Db()) > 0) {
        actsAsked = true;
        self.IsBusy = true;
        // A yes empties the acts: the box opens on "No".
        const MsgAnswer a =
            MsgBox(kMsgActsQuestion, MsgButtons::YesNoDefaultNo, MsgIcon::Question);
        self.IsBusy = false;
        // Whatever the answer, the user sees it before confirming.
        self.StopLeavingClick();
        if (a == MsgAnswer::Yes) {
            working_acts_clear::Execute(Db());
            refreshAll = true;
            refParties = refProperties = refActs = true;
            actsCleared = true;
        }
    }
    // Outside Add and Modify nothing is derived from the date; the panel only redraws.
    if (!Editing()) {
        CommonEnding();
        return;
    }
    if (h.fechaEsc.isEmpty() && !h.escritura.isZero()) self.FocusControl(W::kDeedDate);
    // A future deed date is replaced by today, and the year is taken from today as well.
    if (h.fechaEsc > today) {
        MsgBox(kMsgFutureDeed, MsgButtons::Ok, MsgIcon::Information);
        h.fechaEsc = today;
        h.anio = static_cast<int16_t>(today.year());
        self.FocusControl(W::kDeedDate);
    }
    // The due dates are counted afresh for the dates now on screen: one the
    // calendar does not reach stays empty (and nothing is charged from it).
    ClearDeedDueDates();
    if (!h.fechaEsc.isEmpty()) {
        // The payment due date is period working days after the deed date. For type 3 the
        // certification date is unlocked and CertDateRule counts the filing due date from it.
        // Every other type uses the deed date as its certification date and counts the filing due
        // date with periodDoc.
        h.vencimiento = working_days::DueDate(Db(), h.fechaEsc, Money::fromInt(period));
        bool reached = !h.vencimiento.isEmpty();
        if (h.tipoTr == 3) {
            self.SetLocked(W::kCertDate, false);
            self.FocusControl(W::kCertDate);
        } else {
            h.fechaCer = h.fechaEsc;
            h.vtoPres = working_days::DueDate(Db(), h.fechaEsc, Money::fromInt(periodDoc));
            reached = reached && !h.vtoPres.isEmpty();
        }
        if (!reached) MsgBox(kMsgCalendarShort, MsgButtons::Ok, MsgIcon::Information);
    }
    // A foreign currency's rate belongs to the deed date; acts the user chose
    // to keep stay with the rate they were computed at.
    if (dateChanged && !h.fechaEsc.isEmpty() && h.monedaId != Money::fromInt(1) &&
        (!actsAsked || actsCleared))
        DetermineRate(false, true);
    Liquidate();
    // When abort has been raised, the rule ends without redrawing.
    if (abort) return;
    CommonEnding();
}

void DeedPanel::Impl::SearchDuplicate() {
    // The flag is set to "T" on a match and "F" otherwise. A match clears the number and the flag
    // again, so "T" never outlives this call.
    existsFlag = StoredDuplicate() ? "T" : "F";
    if (existsFlag == "T") {
        MsgBox("La declaración Nro. " + Trim(field_text::NumToStr(h.escritura, 10, 0)) +
                   " ya existe, por favor ingrese un nuevo número",
               MsgButtons::Ok, MsgIcon::Information);
        h.escritura = Money();
        // The number is gone: the next confirmation is an insert again,
        // which looks for duplicates itself.
        existsFlag.clear();
        self.FocusControl(W::kNumber);
    }
}

void DeedPanel::Impl::ForeignAgentRule() {
    ReadScreen();
    // The deed date's search cannot find a foreign deed before its foreign
    // agent is chosen (it comes after the date on the panel).
    if (Is(DeedMode::Add) && h.tipoTr == 2 && !h.escritura.isZero() && !h.fechaEsc.isEmpty())
        SearchDuplicate();
    Display();
}

void DeedPanel::Impl::ClearDeedDueDates() {
    // Clears the payment due date and, except on the type 3 road, the filing due date as well.
    h.vencimiento = Date();
    // The certification road counts its presentation due date from the
    // certification date.
    if (h.tipoTr != 3) h.vtoPres = Date();
}

void DeedPanel::Impl::CertDateRule() {
    ReadScreen();
    // Applies to new declarations, and to modified ones only when the procedure flag is 1;
    // otherwise the panel only redraws.
    if (Is(DeedMode::Add) || (Is(DeedMode::Modify) && h.tramite == 1)) {
        if (h.fechaCer.isEmpty() && !h.escritura.isZero()) self.FocusControl(W::kDeedDate);
        if (!h.fechaCer.isEmpty()) {
            // A date after today or before 01/03/2011 becomes today. A date that is then still
            // earlier than the deed date becomes the deed date, so the later check wins.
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
            // On the certification road the filing due date is period working days after the
            // certification date. An empty result leaves the date empty and warns.
            h.vtoPres = working_days::DueDate(Db(), h.fechaCer, Money::fromInt(period));
            if (h.vtoPres.isEmpty())
                MsgBox(kMsgCalendarShort, MsgButtons::Ok, MsgIcon::Information);
        }
        Liquidate();
    }
    CommonEnding();
}

void DeedPanel::Impl::NumberRule() {
    // A negative number becomes 0. Leaving the number on a modified declaration marks it as
    // stored, so the next confirmation asks before overwriting.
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
    // For a new declaration the book is rewritten as four digits; in the other modes the typed
    // text stays.
    if (Is(DeedMode::Add)) h.libro = FourDigits(WholeOf(h.libro));
    Display();
}

void DeedPanel::Impl::FolioRule() {
    if (Is(DeedMode::Add)) {
        h.folio = FourDigits(WholeOf(h.folio));
        // The deed number is the book times 10000 plus the folio. For example, book 12 and folio
        // 345 give 120345. A result of 0 means no stored declaration was found.
        h.escritura = Money::fromInt(WholeOf(h.libro) * 10000 + WholeOf(h.folio));
        if (h.escritura.isZero()) existsFlag.clear();
    }
    Display();
}

void DeedPanel::Impl::TypeRule() {
    // The type decides the layout. Only type 2 shows the foreign agent list and its label. Every
    // grid is marked for a full reload, and the focus moves to the book for type 3 and to the
    // number otherwise.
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
    // In a new declaration the type locks, and leaves the tab order, as soon as a number, book or
    // folio has been entered; it unlocks once all three are empty.
    const bool lock = Is(DeedMode::Add) &&
                      (!h.escritura.isZero() || !Trim(h.libro).empty() || !Trim(h.folio).empty());
    self.SetLocked(W::kType, lock);
    self.SetTabStop(W::kType, !lock);
    PutPartiesRow();
    Display();
}

void DeedPanel::Impl::PaymentAmountRule(bool tax) {
    ReadScreen();
    // A negative amount becomes 0. An amount above the liquidated total is capped at that total:
    // with a tax of 1000 and a payment of 1200 the payment becomes 1000. Only an amount within
    // range runs a new liquidation.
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
    // A future payment date is reported and gets the focus back, but the date itself is left as
    // typed.
    if (!d.isEmpty() && d > Clock::today()) {
        MsgBox(kMsgFuturePayment, MsgButtons::Ok, MsgIcon::Information);
        self.FocusControl(tax ? W::kTaxPayDate : W::kFeePayDate);
    }
    Display();
}

void DeedPanel::Impl::FolioAmountRule(bool tax) {
    ReadScreen();
    // Folio amounts are checked and liquidated only while adding or modifying.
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

bool DeedPanel::Impl::Ask(const std::string& question, YesNoFocus focus) {
    // The answer starts as "F". Unless the dialog writes "T", the result is No.
    std::string answer = "F";
    self.IsBusy = true;
    ScreenInstance<YesNoDialog>().Ask(question, answer, focus);
    self.IsBusy = false;
    return RTrim(answer) == "T";
}

void DeedPanel::Impl::DetermineRate(bool currencyChanged, bool dateChanged) {
    // In View mode the rate is left untouched; only the acts reload.
    if (!Editing()) {
        acts.Reload(false);
        Display();
        return;
    }
    // A currency and its rate belong together: without a rate of its own the
    // currency goes back to the one the rate was determined for.
    auto backToRateCurrency = [&] {
        h.monedaId = rateCurrency;
        currencyList.InSet = true;
        currencyList.SetIdx(Value(h.monedaId));
        currencyList.InSet = false;
    };
    // Acts are computed at the rate they were entered with: a new rate is
    // taken only when no act remains. A modified deed asks each time its
    // currency is left; a new one when its currency or date changed, and
    // otherwise keeps the rate its acts have.
    if (working_tables::ActCount(Db()) > 0) {
        // A new declaration keeps its acts and rate when neither its currency nor its date
        // changed, and this happens without asking.
        if (!Is(DeedMode::Modify) && !currencyChanged && !dateChanged) {
            Display();
            return;
        }
        // A yes empties the acts: the question opens on "Cancelar". Either
        // way the user sees the outcome before confirming.
        const bool yes = Ask(kMsgRateQuestion, YesNoFocus::Cancel);
        self.StopLeavingClick();
        if (yes) {
            working_acts_clear::Execute(Db());
            refActs = true;
            RefreshGrid(2);
        } else {
            // The acts stay, and so do the currency and rate they were
            // computed with.
            if (currencyChanged) backToRateCurrency();
            Display();
            return;
        }
    }
    // The rate needs a deed date. Without one the rule stops and focuses the date, leaving the
    // current rate as it is.
    if (h.fechaEsc.isEmpty()) {
        MsgBox(kMsgRateNeedsDate, MsgButtons::Ok, MsgIcon::Information);
        self.FocusControl(W::kDeedDate);
        Display();
        return;
    }
    // When the stored procedure flag is 1 and the certification date is empty, the rule warns and
    // focuses that date, then goes on to the rate.
    if (h.fechaCer.isEmpty() && storedTramite == 1) {
        MsgBox(kMsgRateNeedsCert, MsgButtons::Ok, MsgIcon::Information);
        self.FocusControl(W::kCertDate);
    }
    // Currency 1 always has rate 1 and needs no lookup.
    if (h.monedaId == Money::fromInt(1)) {
        h.monedaCotizacion = Money::fromInt(1);
        rateCurrency = h.monedaId;
        Display();
        return;
    }
    Date rateDay;
    // The rate is looked up for rateDay, which working_days::Execute derives from the deed date
    // with an offset of -1.
    working_days::Execute(Db(), h.fechaEsc, Money::fromInt(-1), rateDay);
    auto lookUp = [&](Date day) {
        const std::optional<Money> rate = exchange_rate_of_day::Execute(Db(), h.monedaId, day);
        if (rate) h.monedaCotizacion = *rate;
        return rate.has_value();
    };
    bool found = lookUp(rateDay);
    if (!found) {
        MsgBox(kMsgMissingRate + date_rules::FormatDate(h.fechaEsc, "dd/mm/yy"), MsgButtons::Ok,
               MsgIcon::Information);
        // The rate screen opens on a new row of the currency for that day;
        // closing it without an amount removes the row.
        Money key;
        // A blank rate row for this currency and rateDay is added before the rate screen opens in
        // Update mode on that row's key.
        exchange_rate_add::Execute(Db(), key, h.monedaId, rateDay);
        Money currency = h.monedaId;
        ScreenMode rateMode = Mode::Update;
        self.IsBusy = true;
        ScreenInstance<ExchangeRateEntry>().VNObjDsp(currency, key, rateMode);
        self.IsBusy = false;
        self.StopLeavingClick();
        // The rate screen may not have run at all (already open elsewhere):
        // the row added for it goes while it is still blank, so the day is
        // asked for again next time.
        exchange_rate_delete_blank::Execute(Db(), key);
        // The day is looked up again, so a rate typed in the rate screen is taken at once.
        found = lookUp(rateDay);
    }
    // A rate that was found makes this currency the one the rate belongs to. With no rate found, a
    // new currency reverts to the previous one; the same currency keeps no rate, so its rate
    // becomes 0.
    if (found) {
        rateCurrency = h.monedaId;
    } else if (h.monedaId != rateCurrency) {
        backToRateCurrency();
    } else {
        // The currency's rate was another day's: it does not hold for this
        // date, and the confirmation refuses a rate of 0.
        h.monedaCotizacion = Money();
    }
    // The acts reload after the rate is settled, whether or not it changed.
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
    // The currency counts as changed when it differs from the one the current rate was determined
    // for, not from the one shown before the prompt.
    DetermineRate(h.monedaId != rateCurrency, false);
}

void DeedPanel::Impl::ChooseForeignAgent() {
    ReadScreen();
    if (Editing()) {
        // The second argument carries the current foreign agent into the selection screen and
        // brings the chosen one back.
        std::vector<Value> args{Value(1), Value(h.agenteForaneo)};
        self.IsBusy = true;
        OpenScreen("WSELECCIONAGENTES", args);
        self.IsBusy = false;
        const Money chosen = args[1].toMoney();
        const auto person = person_checks::Identity(Db(), chosen);
        // The choice is taken only when the agent's state tests true and its person is found.
        // Otherwise the previous foreign agent, with its CUIT and name, stays.
        if (agent_rules::State(Db(), chosen) && person) {
            h.agenteForaneo = chosen;
            ag.foraneoCuit = person->cuit;
            ag.foraneoNombre = person->name;
        }
    }
    PutPartiesRow();
    Display();
}

}  // namespace kodavi
