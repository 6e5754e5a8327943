// VNCALC_MOD, Calc — the pocket calculator
#pragma once
// A pocket calculator: a display, the digits, the four operations and the
// remainder with the usual precedence and parentheses, a change of sign, a
// memory, and the buttons "&Select" (hands the value shown back to the
// caller) and "OFF" (closes leaving it as it was). It can be worked from the
// keyboard: digits, operators, parentheses, "." or ",", "=" or Enter, and
// Backspace for the last digit typed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/screens/screen.h"

namespace kodavi {

// The arithmetic of the calculator, without a window.
class CalculatorEngine {
public:
    // Starts with `value` on the display, nothing pending.
    explicit CalculatorEngine(double value = 0);

    // One key, by its caption: "0" to "9", "00", ".", "+", "-", "*", "/",
    // "%", "(", ")", "=", "+/-", "C" (everything cleared), "CE" (the entry
    // cleared), "M" (the value shown goes into an empty memory; a memory
    // that holds a value gives it back to the display), "MR" (the memory
    // emptied) and "BACK" (the last digit typed removed). Division or
    // remainder by zero gives 0 and sets DividedByZero until the next key.
    void Press(const std::string& key);

    const std::string& Display() const { return display_; }
    double Value() const { return value_; }
    bool DividedByZero() const { return dividedByZero_; }
    bool HasMemory() const { return memory_.has_value(); }

private:
    void ShowEntry();
    void Show(double v);
    double Pending() const;
    void Evaluate();

    std::vector<std::string> tokens_;  // numbers, operators and parentheses, in order
    std::string entry_;                // the number being typed
    double value_ = 0;                 // the value shown
    std::string display_;
    std::optional<double> memory_;
    bool valueTakesPart_ = false;      // the value shown (a result) is the next operand
    bool dividedByZero_ = false;
};

class PocketCalculator : public Screen {
public:
    static constexpr const char* kCode = "Calc";
    static constexpr const char* kDisplay = "Result";
    static constexpr const char* kSelect = "btnSelect";
    static constexpr const char* kOff = "btnOff";
    PocketCalculator();
    const ViewDef& View() const override;

    // Opens the calculator on `value`; "&Select" puts the value shown into
    // it, "OFF" (Escape, the close box) leaves it.
    int16_t Prompt(double& value);

    const CalculatorEngine& Engine() const { return engine_; }

protected:
    void vn_Init_all() override;
    void Start() override;
    bool OnClick(const std::string& control) override;
    bool OnKeyDown(int keyCode, int shift) override;
    bool PassesKeysToApp() const override { return false; }

private:
    void Press(const std::string& key);

    double start_ = 0;
    std::optional<double> chosen_;
    CalculatorEngine engine_;
};

}  // namespace kodavi
