// Screen modes: the caller's text in, the same text back out, and no way to
// compare a mode with text (where a typo would hide).
#include <gtest/gtest.h>

#include <concepts>
#include <string>
#include <type_traits>

#include "runtime/screens/screen_mode.h"
#include "runtime/screens/form_values.h"

namespace kodavi {
namespace {

// A mode is never built from or compared with text behind the reader's back:
// `Vn_mode == "INS "` or `Vn_mode = "UDP"` do not compile.
static_assert(!std::is_convertible_v<const char*, ScreenMode>);
static_assert(!std::is_convertible_v<std::string, ScreenMode>);
static_assert(!std::equality_comparable_with<ScreenMode, const char*>);
static_assert(!std::equality_comparable_with<ScreenMode, std::string>);
static_assert(!std::is_convertible_v<const char*, DeedMode>);

TEST(ScreenMode, TextsRoundTripAndOtherTextsAreKept) {
    struct Case {
        const char* in;
        Mode kind;
        const char* back;
    };
    const Case cases[] = {
        {"INS", Mode::Insert, "INS"},   {"UPD", Mode::Update, "UPD"},
        {"DLT", Mode::Delete, "DLT"},   {"DSP", Mode::Display, "DSP"},
        {"UPD   ", Mode::Update, "UPD"},  // trailing blanks of a fixed-length text
        {"DEL", Mode::Other, "DEL"},    {"TRC", Mode::Other, "TRC"},
        {"PRM ", Mode::Other, "PRM"},   {"ins", Mode::Other, "ins"},  // codes match exactly
        {" INS", Mode::Other, " INS"},  {"", Mode::Other, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const ScreenMode m = ScreenMode::FromText(c.in);
        EXPECT_EQ(m.Kind(), c.kind);
        EXPECT_EQ(m.Text(), c.back);
        EXPECT_EQ(ScreenMode::FromText(m.Text()), m);  // the text handed back reads the same
    }
    EXPECT_TRUE(ScreenMode().Empty());
    EXPECT_EQ(ScreenMode(Mode::Display).Text(), "DSP");
    EXPECT_FALSE(ScreenMode::FromText("TRC") == ScreenMode::FromText("PRM"));
    EXPECT_TRUE(ScreenMode::FromText("TRC") == Mode::Other);
}

TEST(ScreenMode, StatusBarNamesComeFromTheMode) {
    EXPECT_EQ(form_helpers::ModeText(2, ScreenMode(Mode::Insert)), "Inserta");
    EXPECT_EQ(form_helpers::ModeText(2, ScreenMode::FromText("DLT  ")), "Elimina");
    EXPECT_EQ(form_helpers::ModeText(2, ScreenMode::FromText("TRC")),
              form_helpers::ModeText(2, std::string_view("TRC")));
}

TEST(DeedMode, TextsRoundTrip) {
    for (DeedMode m : {DeedMode::Add, DeedMode::Modify, DeedMode::View})
        EXPECT_EQ(DeedModeFromText(DeedModeText(m)), m);
    EXPECT_EQ(DeedModeFromText("M "), DeedMode::Modify);
    EXPECT_EQ(DeedModeText(DeedMode::View), "V");
    EXPECT_FALSE(DeedModeFromText("a").has_value());
    EXPECT_FALSE(DeedModeFromText("").has_value());
    EXPECT_FALSE(DeedModeFromText("X").has_value());
}

}  // namespace
}  // namespace kodavi
