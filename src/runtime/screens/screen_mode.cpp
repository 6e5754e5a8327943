/*
 * Converts screen modes between the text callers hand over and the Mode and DeedMode enums, and
 * writes both to streams. FromText and DeedModeFromText trim trailing blanks and compare exactly
 * against fixed codes, and ModeCode and DeedModeText give those codes back. A round trip through
 * FromText and Text therefore returns the trimmed text, whether it named one of the four modes or
 * not.
 */
#include "runtime/screens/screen_mode.h"

#include "runtime/values/trim.h"

namespace kodavi {

namespace {

// These are the four modes that have a code. FromText tries them in this order, and any text that
// matches none of them becomes Mode::Other, keeping the trimmed text.
constexpr Mode kModes[] = {Mode::Insert, Mode::Update, Mode::Delete, Mode::Display};

}  // namespace

std::string_view ModeCode(Mode mode) {
    switch (mode) {
        case Mode::Insert: return "INS";
        case Mode::Update: return "UPD";
        case Mode::Delete: return "DLT";
        case Mode::Display: return "DSP";
        case Mode::Other: break;
    }
    return "";
}

ScreenMode ScreenMode::FromText(std::string_view text) {
    const std::string t = TrimTrailingBlanks(text);
    for (Mode m : kModes)
        if (t == ModeCode(m)) return ScreenMode(m);
    ScreenMode other;
    other.other_ = t;
    return other;
}

std::string ScreenMode::Text() const {
    return mode_ == Mode::Other ? other_ : std::string(ModeCode(mode_));
}

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode) {
    return out << '"' << mode.Text() << '"';
}

std::ostream& operator<<(std::ostream& out, Mode mode) {
    if (mode == Mode::Other) return out << "Other";
    return out << ModeCode(mode);
}

std::optional<DeedMode> DeedModeFromText(std::string_view text) {
    const std::string t = TrimTrailingBlanks(text);
    if (t == "A") return DeedMode::Add;
    if (t == "M") return DeedMode::Modify;
    if (t == "V") return DeedMode::View;
    return std::nullopt;
}

std::string_view DeedModeText(DeedMode mode) {
    switch (mode) {
        case DeedMode::Add: return "A";
        case DeedMode::Modify: return "M";
        case DeedMode::View: return "V";
    }
    return "";
}

std::ostream& operator<<(std::ostream& out, DeedMode mode) { return out << DeedModeText(mode); }

}  // namespace kodavi
