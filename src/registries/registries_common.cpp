/*
 * Builds the control descriptions the registry windows share, so their fonts, colours and heights
 * come from one place. It also provides two text helpers and fills a currency drop-down from the
 * database.
 */
#include "registries/registries_common.h"

#include <cctype>

#include "runtime/screens/lookup_combo.h"

namespace kodavi::registries {

// Only the space counts as blank: an empty text is blank, while a text holding a tab is not.
bool Blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

ControlDef Label(const std::string& name, const std::string& caption, int left, int top, int width,
                 int height, bool bold) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left, .top = top,
            .width = width, .height = height, .transparent = true, .font = "MS Sans Serif",
            .fontSize = 8.25, .bold = bold, .foreColor = kWhite};
}

ControlDef Box(const std::string& name, int left, int top, int width, int tabIndex, int maxLength,
               int height) {
    return {.name = name, .kind = ControlKind::TextBox, .left = left, .top = top, .width = width,
            .height = height, .tabIndex = tabIndex, .maxLength = maxLength, .font = "Courier New",
            .fontSize = 9};
}

ControlDef NumberBox(const std::string& name, int left, int top, int width, int tabIndex,
                     int digits, const std::string& picture) {
    // The digit count also sets the length and the reading: 4 digits give a Short box of length 4,
    // 8 digits a Currency box of length 8.
    return NumberBox(name, left, top, width, tabIndex, digits,
                     digits <= 4 ? InputType::Short : InputType::Currency, digits, picture);
}

ControlDef NumberBox(const std::string& name, int left, int top, int width, int tabIndex,
                     int maxLength, InputType type, int digits, const std::string& picture) {
    ControlDef d = Box(name, left, top, width, tabIndex, maxLength);
    d.type = type;
    d.digits = digits;
    d.picture = picture;
    // Everything but the reading, digits, picture and alignment comes from Box, with its default
    // height of 315.
    d.align = Align::Right;
    return d;
}

ControlDef ComboBox(const std::string& name, int left, int top, int width, int tabIndex) {
    // Unlike Box, the height is fixed and no maximum length is set.
    return {.name = name, .kind = ControlKind::ComboBox, .left = left, .top = top, .width = width,
            .height = 315, .tabIndex = tabIndex, .font = "Courier New", .fontSize = 9};
}

void ListCurrencies(LookupCombo& list, Screen& screen, const char* control, Database& db) {
    // The source is fully described first and FillControl runs last, after the table, key, field
    // and sort order are all set.
    list.SourceControl(screen, control);
    list.SourceDB = &db;
    list.SourceTbl = "MONEDASELLOS";
    list.SourceKey = "MonedaId";
    list.SourceField = "MonedaDescripcion";
    list.Sorted = true;
    list.FillControl();
}

std::string DigitsOf(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

ControlDef ImageButton(const std::string& name, const std::string& image, int left, int top,
                       int width, int height, int tabIndex, const std::string& tooltip) {
    return {.name = name, .kind = ControlKind::Button, .left = left, .top = top, .width = width,
            .height = height, .tabIndex = tabIndex, .image = image, .tooltip = tooltip};
}

}  // namespace kodavi::registries
