#pragma once
// Screen modes as types. A caller hands a mode over as text ("INS", "UPD",
// "DLT", "DSP", or another code such as "DEL", "TRC", "PRM"); the text is
// converted once where it enters a screen, and the screen decides on the
// enum. A mode that is not one of the four keeps its text, so that it is
// handed back exactly as it came. A misspelt mode does not compile:
// `Vn_mode == Mode::Insrt` is an error, and a mode never compares with text.
//
//   ScreenMode m = ScreenMode::FromText("UPD  ");   // trailing blanks trimmed
//   if (m == Mode::Update) ...
//   std::string back = m.Text();                   // "UPD"
//   ScreenMode other = ScreenMode::FromText("TRC"); // Mode::Other, Text() "TRC"
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kodavi {

// The modes the record-entry screens decide on.
enum class Mode : std::uint8_t {
    Insert,   // "INS"
    Update,   // "UPD"
    Delete,   // "DLT"
    Display,  // "DSP"
    Other,    // any other text, the empty text included (kept as it came)
};

class ScreenMode {
public:
    // No mode: Mode::Other with the empty text.
    ScreenMode() = default;
    // One of the four modes. (Mode::Other here is the empty text.)
    ScreenMode(Mode mode) : mode_(mode) {}  // NOLINT: implicit on purpose

    // The caller's text, right-trimmed; "INS", "UPD", "DLT", "DSP" give their
    // mode (compared exactly, as the screens always did), anything else
    // Mode::Other keeping the trimmed text.
    static ScreenMode FromText(std::string_view text);

    Mode Kind() const { return mode_; }
    bool IsOther() const { return mode_ == Mode::Other; }
    bool Empty() const { return mode_ == Mode::Other && other_.empty(); }

    // The text handed back to callers: the code of the mode, or the kept text.
    std::string Text() const;

    friend bool operator==(const ScreenMode& a, Mode b) { return a.mode_ == b; }
    friend bool operator==(const ScreenMode& a, const ScreenMode& b) {
        return a.mode_ == b.mode_ && a.other_ == b.other_;
    }

private:
    Mode mode_ = Mode::Other;
    std::string other_;  // the text of a Mode::Other
};

// The code of one of the four modes ("INS", "UPD", "DLT", "DSP"); "" for Other.
std::string_view ModeCode(Mode mode);

std::ostream& operator<<(std::ostream& out, const ScreenMode& mode);
std::ostream& operator<<(std::ostream& out, Mode mode);

// The deed panel's modes: "A" a new declaration, "M" modifying a stored one,
// "V" viewing one.
enum class DeedMode : std::uint8_t {
    Add,     // "A"
    Modify,  // "M"
    View,    // "V"
};

// The caller's text, right-trimmed; nothing for any other text.
std::optional<DeedMode> DeedModeFromText(std::string_view text);
std::string_view DeedModeText(DeedMode mode);

std::ostream& operator<<(std::ostream& out, DeedMode mode);

}  // namespace kodavi
