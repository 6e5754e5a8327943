#include "runtime/screens/screen_mode.h"

namespace kodavi {

namespace {

std::string_view RightTrimmed(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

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
    const std::string_view t = RightTrimmed(text);
    for (Mode m : kModes)
        if (t == ModeCode(m)) return ScreenMode(m);
    ScreenMode other;
    other.other_ = std::string(t);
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
    const std::string_view t = RightTrimmed(text);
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
