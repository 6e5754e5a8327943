#pragma once
// The look shared by the currency, rate, country and civil-status windows:
// white bold labels on the blue of the entry windows, boxes in Courier New,
// picture buttons that show their caption where the picture is missing.
#include <string>

#include "runtime/screens/screen.h"

namespace kodavi::code_table_look {

inline constexpr uint32_t kEntryBlue = Rgb(9, 134, 208);
inline constexpr uint32_t kWhite = Rgb(255, 255, 255);
inline constexpr const char* kBackground = "imagenes\\Maestros.jpg";

inline ControlDef Label(const std::string& name, const std::string& caption, int left, int top,
                        int width) {
    return {.name = name, .kind = ControlKind::Label, .caption = caption, .left = left,
            .top = top + 45, .width = width, .height = 240, .transparent = true,
            .wordWrap = false, .font = "MS Sans Serif", .fontSize = 8.25, .bold = true,
            .foreColor = kWhite};
}

inline ControlDef Box(const std::string& name, int left, int top, int width, int tabIndex,
                      int maxLength) {
    return {.name = name, .kind = ControlKind::TextBox, .left = left, .top = top, .width = width,
            .height = 285, .tabIndex = tabIndex, .maxLength = maxLength, .font = "Courier New",
            .fontSize = 9};
}

// A text box of a whole number of `digits` digits, right-aligned, shown by
// `picture`.
inline ControlDef NumberBox(const std::string& name, int left, int top, int width, int tabIndex,
                            int digits, const std::string& picture) {
    ControlDef c = Box(name, left, top, width, tabIndex, digits);
    c.type = InputType::Short;
    c.digits = digits;
    c.picture = picture;
    c.align = Align::Right;
    return c;
}

inline ControlDef Button(const std::string& name, const std::string& caption,
                         const std::string& image, int left, int top, int width, int height,
                         int tabIndex) {
    return {.name = name, .kind = ControlKind::Button, .caption = caption, .left = left, .top = top,
            .width = width, .height = height, .tabIndex = tabIndex, .image = image};
}

// The navigation and select buttons across the top of a browsing window,
// from `left` on; the tab indexes follow `firstTab`.
inline void AddNavigationButtons(ViewDef& v, int left, int top, int firstTab) {
    const char* names[] = {"Btn_first", "Btn_previous", "Btn_next", "Btn_last"};
    const char* captions[] = {"|<", "<", ">", ">|"};
    const char* images[] = {"imagenes\\btnFirst.jpg", "imagenes\\btnPrevious.jpg",
                            "imagenes\\btnNext.jpg", "imagenes\\btnLast.jpg"};
    for (int i = 0; i < 4; ++i)
        v.controls.push_back(Button(names[i], captions[i], images[i], left + i * 405, top, 390, 270,
                                    firstTab + i));
    v.controls.push_back(Button("Btn_select", "Seleccionar", "imagenes\\btnSeleccionar.jpg",
                                left + 4 * 405 + 15, top, 1335, 270, firstTab + 4));
}

// The text in capitals, accented letters too.
std::string Capitals(const std::string& text);

}  // namespace kodavi::code_table_look
