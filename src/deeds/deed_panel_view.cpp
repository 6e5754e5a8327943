// The window of the deed panel: its control table.
#include "deeds/deed_panel.h"

namespace kodavi {

namespace {

// Every box given this colour pair below also has tab index -1: the three right-hand dates, the
// rate, the agent name and number, and the deposit total.
constexpr uint32_t kDisplayFore = Rgb(255, 255, 255);
constexpr uint32_t kDisplayBack = Rgb(0, 0, 128);
// kOrange backs the two payment amounts (tabs 14 and 17) and the college discount (tab -1).
// kLightBlue backs only boxes with tab -1: the two totals, the two interests and the grand total.
// Both are passed without a foreground, so Coloured writes kNoColor there.
constexpr uint32_t kOrange = Rgb(255, 224, 192);
constexpr uint32_t kLightBlue = Rgb(204, 229, 255);

// Every label is transparent with word wrap off. The 240 default serves the captions over boxes;
// only the three grid titles pass their own heights (225, 210 and 195).
ControlDef Label(const char* name, const char* caption, int left, int top, int width,
                 int height = 240) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top, .width = width, .height = height, .transparent = true,
            .wordWrap = false};
}

// Height is fixed at 300 for every box; a caller needing more, as the observations box does,
// changes the field afterwards. Given only the first six arguments, the result is a left-aligned
// text box with no digits, decimals or picture. For example, Box(W::kBook, 2150, 300, 600, 2, 4)
// gives a 600-wide text box of at most 4 characters at tab 2.
ControlDef Box(const char* name, int left, int top, int width, int tab, int maxLength,
               InputType type = InputType::Text, int digits = 0, int decimals = 0,
               const char* picture = "", Align align = Align::Left) {
    return {.name = name, .kind = ControlKind::TextBox, .left = left, .top = top,
            .width = width, .height = 300, .tabIndex = tab, .maxLength = maxLength,
            .type = type, .digits = digits, .decimals = decimals, .picture = picture,
            .align = align};
}

// A date box is a 1200-wide centred box of at most 10 characters, exactly the length of the
// dd/mm/yyyy picture it carries; only the name, position and tab vary.
ControlDef DateBox(const char* name, int left, int top, int tab) {
    auto c = Box(name, left, top, 1200, tab, 10, InputType::Date, 0, 0, "dd/mm/yyyy",
                 Align::Center);
    return c;
}

// Takes the definition by value and returns the changed copy, so it can wrap a builder call
// inline. The foreground is always written: without a third argument it becomes kNoColor,
// replacing whatever the control had.
ControlDef Coloured(ControlDef c, uint32_t back, uint32_t fore = kNoColor) {
    c.backColor = back;
    c.foreColor = fore;
    return c;
}

// Combos get height 315, taller than the 300 of text boxes, and no caption.
ControlDef Combo(const char* name, int left, int top, int width, int tab) {
    return {.name = name, .kind = ControlKind::ComboBox, .left = left, .top = top,
            .width = width, .height = 315, .tabIndex = tab};
}

// The tab index defaults to -1, which the six grid plus and minus buttons keep; the six panel
// buttons at the bottom pass 21 to 26.
ControlDef Button(const char* name, const char* caption, const char* image, int left, int top,
                  int width, int height, const char* tooltip, int tab = -1) {
    return {.name = name, .kind = ControlKind::Button, .caption = caption, .left = left,
            .top = top, .width = width, .height = height, .tabIndex = tab, .image = image,
            .tooltip = tooltip};
}

// Grids carry no caption; their titles are separate labels placed just above them.
ControlDef GridAt(const char* name, int left, int top, int width, int height, int tab) {
    return {.name = name, .kind = ControlKind::Grid, .left = left, .top = top, .width = width,
            .height = height, .tabIndex = tab};
}

// Each picture has a section for non-negative values and, after the semicolon, one for negatives.
// kMoney14 and kTotals group thousands; kFolios does not, so 1234.5 shows as 1234.50 with it.
constexpr const char* kMoney14 = "##,###,###,##0.00;-#,###,###,##0.00";
constexpr const char* kTotals = "#,###,##0.00;-####,##0.00";
constexpr const char* kFolios = "########0.00;-#######0.00";

// Builds the whole table in one pass, and the order of push_back is the order of controls in the
// view. Tab indices 0 to 26 each go to exactly one control, following the reading order from the
// type combo through the grids and payments to the close button. Every other box and button gets
// -1.
ViewDef MakeView() {
    using W = DeedPanel;
    // The right-most controls stay inside the 11805 width: the grid buttons end at 11220 + 360 =
    // 11580 and the close button at 10750 + 850 = 11600.
    ViewDef v{.caption = "Declaración Jurada", .left = 45, .top = 375, .width = 11805,
              .height = 7905};
    v.icon = "Imagenes\\Folder.ico";
    v.background = "Imagenes\\FondoEscritura.jpg";
    // c refers into v.controls, so each push_back lands in the view that is returned.
    auto& c = v.controls;

    // Top row: type, number (or book and folio), dates.
    c.push_back(Label("Lbl_tipotramite", "Tipo Tramite", 150, 60, 1900));
    c.push_back(Combo(W::kType, 150, 300, 1900, 0));
    c.push_back(Label("Lbl_nroescritura", "Nº Escritura*", 2150, 60, 1700));
    c.push_back(Box(W::kNumber, 2150, 300, 1250, 1, 10, InputType::Currency, 10, 0,
                    "#########0;-########0", Align::Right));
    // The rectification box starts at 3420, just past the number box's right edge at 2150 + 1250 =
    // 3400, and is given no tab stop.
    c.push_back(Box(W::kRectific, 3420, 300, 400, -1, 2, InputType::Short, 2, 0, "#0;-0"));
    // The book box sits at the very same left and top as the number box (2150, 300), and the folio
    // box at 2800 still lies within the number box's span.
    c.push_back(Box(W::kBook, 2150, 300, 600, 2, 4));
    c.push_back(Box(W::kFolio, 2800, 300, 700, 3, 4));
    c.push_back(Label("Lbl_testimonio", "Testimonio*", 3950, 60, 1200));
    c.push_back(DateBox(W::kDeedDate, 3950, 300, 4));
    c.push_back(Label("Lbl_fechacert", "Fecha Certificación", 5250, 60, 1500));
    c.push_back(DateBox(W::kCertDate, 5250, 300, 5));
    c.push_back(Label("Lbl_fechacarga", "Fecha Carga", 6750, 60, 1200));
    c.push_back(Coloured(DateBox(W::kLoadDate, 6750, 300, -1), kDisplayBack, kDisplayFore));
    c.push_back(Label("Lbl_vencimiento", "Vto. Pago", 8050, 60, 1200));
    c.push_back(Coloured(DateBox(W::kDueDate, 8050, 300, -1), kDisplayBack, kDisplayFore));
    c.push_back(Label("Lbl_vtopres", "Vto Presentación Web", 9350, 60, 2400));
    c.push_back(Coloured(DateBox(W::kFilingDue, 9350, 300, -1), kDisplayBack, kDisplayFore));

    // Left column: currency, rate, agents.
    c.push_back(Label("Lbl_moneda", "Moneda  *", 150, 780, 1200));
    c.push_back(Combo(W::kCurrency, 1400, 750, 2550, 6));
    c.push_back(Label("Lbl_cotizacion", "Cotización", 150, 1140, 1200));
    // Three decimals for the rate: with picture #0.000, a rate of 1.25 shows as 1.250.
    c.push_back(Coloured(Box(W::kRate, 1400, 1110, 1000, -1, 6, InputType::Currency, 6, 3,
                             "#0.000;-0.000", Align::Right),
                         kDisplayBack, kDisplayFore));
    c.push_back(Label("Lbl_agenteresp", "Agente Responsable", 150, 1500, 2000));
    c.push_back(Coloured(Box(W::kAgentName, 150, 1740, 3800, -1, 70), kDisplayBack,
                         kDisplayFore));
    c.push_back(Label("Lbl_nroagente", "Número de Agente", 150, 2130, 1700));
    c.push_back(Coloured(Box(W::kAgentNumber, 1900, 2100, 1300, -1, 10, InputType::Currency, 10,
                             0, "#########0;-########0", Align::Right),
                         kDisplayBack, kDisplayFore));
    // Box has no visibility parameter, so the agent id box is built, then hidden, then pushed.
    auto agentId = Box(W::kAgentId, 3100, 2100, 1150, -1, 11, InputType::Currency, 11, 0,
                       "##########0;-#########0");
    agentId.visible = false;
    c.push_back(agentId);
    c.push_back(Label("Lbl_suplente", "Agente Suplente", 150, 2520, 1450));
    c.push_back(Combo(W::kSubstitute, 1650, 2490, 2300, 7));
    c.push_back(Label("Lbl_agenteforaneo", "Agente Foraneo", 150, 2910, 1450));
    c.push_back(Combo(W::kForeign, 1650, 2880, 2300, 8));
    // No builder makes check boxes, so this one is written out field by field; like the agent id,
    // it is hidden.
    ControlDef flag{.name = W::kProcedureFlag, .kind = ControlKind::CheckBox, .left = 150,
                    .top = 3300, .width = 300, .height = 240, .visible = false};
    c.push_back(flag);

    // The three grids with their buttons.
    c.push_back(Label("Lbl_contratantes", "Datos de los Contratantes", 4110, 705, 3000, 225));
    // Each grid's right edge meets its buttons: 4095 + 7125 and 4110 + 7110 both give 11220, where
    // the buttons start, while the acts grid ends at 150 + 11055 = 11205.
    c.push_back(GridAt(W::kPartiesGrid, 4095, 930, 7125, 1365, 9));
    c.push_back(Label("Lbl_inmuebles", "Datos de los Inmuebles", 4110, 2325, 3000, 210));
    c.push_back(GridAt(W::kPropertiesGrid, 4110, 2535, 7110, 1320, 10));
    c.push_back(Label("Lbl_impuestos", "Liquidación de Impuestos y Tasas", 165, 3840, 3500, 195));
    c.push_back(GridAt(W::kActsGrid, 150, 4035, 11055, 1380, 11));
    // Each plus button is 345 high above its minus button. 930 + 345 = 1275, so the parties' minus
    // button at 1290 leaves a gap of 15, while the properties and acts pairs meet exactly at 2880
    // and 4380.
    c.push_back(Button("Btn_contratantemas", "+", "Imagenes\\BotonMas.jpg", 11220, 930, 360, 345,
                       "Agrega un contratante a la escritura"));
    c.push_back(Button("Btn_contratantemenos", "-", "Imagenes\\BotonMenos.jpg", 11220, 1290,
                       360, 360, "Borra un contratante de la escritura"));
    c.push_back(Button("Btn_inmueblemas", "+", "Imagenes\\BotonMas.jpg", 11220, 2535, 360, 345,
                       "Agrega un inmueble a la escritura"));
    c.push_back(Button("Btn_inmueblemenos", "-", "Imagenes\\BotonMenos.jpg", 11220, 2880, 360,
                       375, "Borra un inmueble de la escritura"));
    c.push_back(Button("Btn_impuestomas", "+", "Imagenes\\BotonMas.jpg", 11220, 4035, 360, 345,
                       "Agrega un Acto/Tasa/Exención a la escritura"));
    c.push_back(Button("Btn_impuestomenos", "-", "Imagenes\\BotonMenos.jpg", 11220, 4380, 360,
                       360, "Borra un Acto/Tasa/Exención de la escritura"));

    // Payments on account.
    c.push_back(Label("Lbl_pagosacuenta", "Pagos a Cuenta", 150, 5480, 1500));
    // The three column captions share their left edges, 1000, 2250 and 3700, with the date, detail
    // and amount boxes of both payment rows.
    c.push_back(Label("Lbl_pcfecha", "Fecha", 1000, 5720, 1200));
    c.push_back(Label("Lbl_pcdetalle", "Detalle ", 2250, 5720, 1400));
    c.push_back(Label("Lbl_pcimporte", "Importe", 3700, 5720, 1500));
    c.push_back(Label("Lbl_pcimpuestos", "Impuestos", 150, 6000, 850));
    c.push_back(DateBox(W::kTaxPayDate, 1000, 5970, 12));
    c.push_back(Box(W::kTaxPayDetail, 2250, 5970, 1400, 13, 20));
    // The 17 allowed characters match the length of kMoney14's positive section, 14 digits plus
    // separators and 2 decimals.
    c.push_back(Coloured(Box(W::kTaxPay, 3700, 5970, 1500, 14, 17, InputType::Currency, 14, 2,
                             kMoney14, Align::Right),
                         kOrange));
    c.push_back(Label("Lbl_pctasas", "Tasas", 150, 6330, 850));
    c.push_back(DateBox(W::kFeePayDate, 1000, 6300, 15));
    c.push_back(Box(W::kFeePayDetail, 2250, 6300, 1400, 16, 20));
    c.push_back(Coloured(Box(W::kFeePay, 3700, 6300, 1500, 17, 17, InputType::Currency, 14, 2,
                             kMoney14, Align::Right),
                         kOrange));

    // Folios, interest and totals.
    c.push_back(Label("Lbl_fojas", "Fojas, Intereses y Totales", 5400, 5480, 3000));
    c.push_back(Label("Lbl_totimpuestos", "Impuestos", 6300, 5720, 1500));
    c.push_back(Label("Lbl_totfojas", "Total Fojas", 7850, 5720, 1500));
    c.push_back(Label("Lbl_intereses", "Intereses", 9400, 5720, 1500));
    c.push_back(Label("Lbl_ftimpuestos", "Impuestos", 5400, 6000, 850));
    c.push_back(Coloured(Box(W::kTaxTotal, 6300, 5970, 1500, -1, 14, InputType::Currency, 14, 2,
                             kTotals, Align::Right),
                         kLightBlue));
    // The two folio boxes are the only boxes of this block that take a tab stop (18 and 19). Box
    // takes no tooltip, so it is set on c.back(), the control just pushed.
    c.push_back(Box(W::kTaxFolios, 7850, 5970, 1500, 18, 14, InputType::Currency, 14, 2, kFolios,
                    Align::Right));
    c.back().tooltip = "Botón derecho para llamar asistente cálculo fojas";
    c.push_back(Coloured(Box(W::kTaxInterest, 9400, 5970, 1500, -1, 14, InputType::Currency, 14,
                             2, kTotals, Align::Right),
                         kLightBlue));
    c.push_back(Label("Lbl_fttasas", "Tasas", 5400, 6330, 850));
    c.push_back(Coloured(Box(W::kFeeTotal, 6300, 6300, 1500, -1, 14, InputType::Currency, 14, 2,
                             kTotals, Align::Right),
                         kLightBlue));
    c.push_back(Box(W::kFeeFolios, 7850, 6300, 1500, 19, 14, InputType::Currency, 14, 2, kFolios,
                    Align::Right));
    c.back().tooltip = "Botón derecho para llamar asistente cálculo fojas";
    c.push_back(Coloured(Box(W::kFeeInterest, 9400, 6300, 1500, -1, 14, InputType::Currency, 14,
                             2, kTotals, Align::Right),
                         kLightBlue));

    c.push_back(Label("Lbl_descuentoesc", "(-) Colegio Escribanos:", 150, 6720, 2100));
    // The college discount uses kFolios, without thousands grouping, unlike the totals beside it.
    c.push_back(Coloured(Box(W::kCollege, 2300, 6690, 1400, -1, 14, InputType::Currency, 14, 2,
                             kFolios, Align::Right),
                         kOrange));
    c.push_back(Label("Lbl_totalgeneral", "Total General:", 3750, 6720, 1300));
    c.push_back(Coloured(Box(W::kGrandTotal, 5100, 6690, 1500, -1, 14, InputType::Currency, 14, 2,
                             kTotals, Align::Right),
                         kLightBlue));
    c.push_back(Label("Lbl_adepositar", "Total a Depositar:", 6700, 6720, 1600));
    // The deposit total allows 12 digits with its own picture, fewer than the 14 of the other
    // totals.
    c.push_back(Coloured(Box(W::kDeposit, 8350, 6690, 1400, -1, 14, InputType::Currency, 12, 2,
                             "###,###,##0.00;-##,###,##0.00", Align::Right),
                         kDisplayBack, kDisplayFore));

    c.push_back(Label("Lbl_observaciones", "Observaciones:", 150, 7140, 1300));
    // Observations take 120 characters over two box heights: 600 replaces Box's fixed 300 and
    // matches the buttons to its right, which share top 7110.
    auto obs = Box(W::kObservation, 1450, 7110, 4700, 20, 120);
    obs.height = 600;
    obs.multiline = true;
    c.push_back(obs);

    // The panel's buttons.
    auto enter = Button("Btn_enter", "Confirmar", "Imagenes\\btnConfirmar.jpg", 6250, 7110, 850,
                        600, "", 21);
    c.push_back(enter);
    c.push_back(Button("Btn_nuevo", "Nuevo", "Imagenes\\btnNuevo.jpg", 7150, 7110, 850, 600, "",
                       22));
    c.push_back(Button("Btn_imprimir", "Imprimir", "Imagenes\\btnImprimir.jpg", 8050, 7110, 850,
                       600, "Imprime la declaración jurada", 23));
    c.push_back(Button("Btn_deposito", "Boleta", "Imagenes\\btnRecibo.jpg", 8950, 7110, 850, 600,
                       "Genera la boleta de depósito para el impuesto de sellos", 24));
    c.push_back(Button("Btn_colegioesc", "Colegio", "Imagenes\\btnBoletaEscribanos.jpg", 9850,
                       7110, 850, 600,
                       "Genera la boleta de depósito para el colegio de escribanos", 25));
    auto cancel = Button("Btn_cancel", "Cerrar", "Imagenes\\btnCerrar.jpg", 10750, 7110, 850, 600,
                         "", 26);
    // Cancel is the only control flagged isCancel.
    cancel.isCancel = true;
    c.push_back(cancel);
    return v;
}

}  // namespace

// Built on the first call and kept in a function-local static, so every DeedPanel shares one table
// and the reference stays valid for the rest of the program; C++11 runs that first initialisation
// once even with concurrent callers.
const ViewDef& DeedPanel::View() const {
    static const ViewDef v = MakeView();
    return v;
}

}  // namespace kodavi
