#pragma once
// Small pieces the screens of the persons registry share.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screens/screen.h"
#include "runtime/screens/subfile.h"
#include "runtime/values/value.h"

namespace kodavi {
class Database;
class LookupCombo;
}  // namespace kodavi

namespace kodavi::registries {

// The windows' background colour and their white labels.
inline constexpr uint32_t kBack = Rgb(48, 105, 139);
inline constexpr uint32_t kWhite = Rgb(255, 255, 255);

// What the VAT lists show for the codes 1 to 5.
inline constexpr const char* kVatNames[] = {"Responsable Inscripto", "Responsable No Inscripto",
                                            "Monotributista", "Exento", "No Contribuyente"};

bool Blank(std::string_view s);

// A label of these windows: white on the background, "MS Sans Serif" 8.25.
ControlDef Label(const std::string& name, const std::string& caption, int left, int top,
                 int width, int height = 255, bool bold = false);
// A text box in "Courier New" 9.
ControlDef Box(const std::string& name, int left, int top, int width, int tabIndex,
               int maxLength, int height = 315);
// A numeric text box: right-aligned, read as a whole number of `digits`
// digits (Short up to 4, else Currency) and shown by `picture`.
ControlDef NumberBox(const std::string& name, int left, int top, int width, int tabIndex,
                     int digits, const std::string& picture);
// The same with its length and its reading chosen by the caller.
ControlDef NumberBox(const std::string& name, int left, int top, int width, int tabIndex,
                     int maxLength, InputType type, int digits, const std::string& picture);
// A drop-down list in "Courier New" 9.
ControlDef ComboBox(const std::string& name, int left, int top, int width, int tabIndex);
// The digits of a text, without the separators its picture shows.
std::string DigitsOf(std::string_view text);
// The place of a grid.
inline ControlDef GridBox(const std::string& name, int left, int top, int width, int height,
                          int tabIndex) {
    return {.name = name, .kind = ControlKind::Grid, .left = left, .top = top, .width = width,
            .height = height, .tabIndex = tabIndex};
}
// A picture button.
ControlDef ImageButton(const std::string& name, const std::string& image, int left, int top,
                       int width, int height, int tabIndex, const std::string& tooltip = {});

// Fills the drop-down `control` of `screen` with the currencies of `db`,
// by description.
void ListCurrencies(LookupCombo& list, Screen& screen, const char* control, Database& db);

// Rows fetched whole when a load starts (a query with bound parameters, a
// sort in code), then handed to the grid a page at a time.
class MemoryRowSource : public GridRowSource {
public:
    explicit MemoryRowSource(std::function<std::vector<std::vector<Value>>()> fetch)
        : fetch_(std::move(fetch)) {}
    void First() override {
        rows_ = fetch_();
        at_ = 0;
    }
    bool AtEnd() override { return at_ >= rows_.size(); }
    void Next() override { ++at_; }
    bool Read(std::vector<Value>& row) override {
        row = rows_[at_];
        return true;
    }

private:
    std::function<std::vector<std::vector<Value>>()> fetch_;
    std::vector<std::vector<Value>> rows_;
    size_t at_ = 0;
};

}  // namespace kodavi::registries
