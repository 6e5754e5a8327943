/*
 * Implements a calculator as an engine with no window, plus a dialog that drives it.
 * CalculatorEngine keeps the number being typed as text in entry_ and the committed part of the
 * expression as string tokens. Operators, parentheses and "=" move the entry into the tokens, and
 * Evaluator parses them with precedence when a group closes or "=" is pressed. PocketCalculator
 * turns buttons and key codes into key captions, passes each one to Press and copies Display into
 * the label afterwards. Prompt seeds the engine through start_ and hands a value back only after
 * Select.
 */
#include "runtime/screens/pocket_calculator.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "runtime/system/msgbox.h"

namespace kodavi {

namespace {

// The most digits an entry may hold, not counting the point; a digit that would make a sixteenth
// is ignored.
constexpr size_t kMaxDigits = 15;

bool IsDigitKey(const std::string& key) {
    // "00" counts as a digit key, so one press appends two zeros.
    return key == "00" || (key.size() == 1 && key[0] >= '0' && key[0] <= '9');
}

bool IsOperator(const std::string& key) {
    return key == "+" || key == "-" || key == "*" || key == "/" || key == "%";
}

// A trailing point is cut off before parsing, so "12." reads as 12; text that from_chars cannot
// read leaves v at 0, as a lone "-" does.
double Parse(const std::string& text) {
    double v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!text.empty() && text.back() == '.') --last;
    std::from_chars(first, last, v);
    return v;
}

// One token of the expression: a number, an operator or a parenthesis.
struct Token {
    char op = 0;  // 0: a number
    double number = 0;
};

// Recursive descent over the tokens: sums of products, products of factors,
// factors numbers or parenthesised expressions.
class Evaluator {
public:
    // Each Evaluator walks its tokens once; dividedByZero is read after Run.
    explicit Evaluator(std::vector<Token> tokens) : t_(std::move(tokens)) {}
    double Run() { return Sum(); }
    bool dividedByZero = false;

private:
    // False past the last token, so the loops in Sum and Product stop at the end.
    bool At(char op) const { return i_ < t_.size() && t_[i_].op == op; }
    double Sum() {
        double v = Product();
        while (At('+') || At('-')) {
            const char op = t_[i_++].op;
            const double r = Product();
            v = op == '+' ? v + r : v - r;
        }
        return v;
    }
    // Division or remainder by zero sets the flag, makes the running product 0 and carries on, so
    // 8 / 0 * 3 ends as 0.
    double Product() {
        double v = Factor();
        while (At('*') || At('/') || At('%')) {
            const char op = t_[i_++].op;
            const double r = Factor();
            if (op == '*') {
                v *= r;
            } else if (r == 0) {
                dividedByZero = true;
                v = 0;
            } else {
                // The remainder keeps the sign of the left operand, as fmod does: -7 % 3 gives -1.
                v = op == '/' ? v / r : std::fmod(v, r);
            }
        }
        return v;
    }
    // Running out of tokens reads as 0, and a missing ")" is accepted, so "( 2 + 3" comes to 5.
    double Factor() {
        if (i_ >= t_.size()) return 0;
        if (At('(')) {
            ++i_;
            const double v = Sum();
            if (At(')')) ++i_;
            return v;
        }
        if (t_[i_].op == 0) return t_[i_++].number;
        ++i_;  // an operator where a number belongs counts as 0
        return 0;
    }

    std::vector<Token> t_;
    size_t i_ = 0;
};

// Only single-character operators and parentheses become operator tokens; any other text is parsed
// as a number, so "-5" stays one negative number.
std::vector<Token> ToTokens(const std::vector<std::string>& texts) {
    std::vector<Token> tokens;
    for (const auto& t : texts) {
        if (t.size() == 1 && (IsOperator(t) || t == "(" || t == ")"))
            tokens.push_back({t[0], 0});
        else
            tokens.push_back({0, Parse(t)});
    }
    return tokens;
}

std::string Number(double v) {
    char buf[64];
    // Seventeen significant digits, so that a number stored as a token text reads back as the same
    // double.
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    return std::string(buf, r.ptr);
}

}  // namespace

CalculatorEngine::CalculatorEngine(double value) {
    Show(value);
    // Here the start value takes part, so an operator pressed first uses it as the left operand.
    valueTakesPart_ = true;
}

void CalculatorEngine::Show(double v) {
    // A non-finite result shows as 0. The display keeps 12 significant digits, while value_ keeps
    // the full double.
    if (!std::isfinite(v)) v = 0;
    if (v == 0) v = 0;  // no "-0"
    value_ = v;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    display_.assign(buf, r.ptr);
}

void CalculatorEngine::ShowEntry() {
    value_ = Parse(entry_);
    // While typing, the display shows the entry text itself, so a trailing point or a minus sign
    // stays visible; an empty entry shows 0.
    display_ = entry_.empty() ? "0" : entry_;
}

// The operand that an operator, ")" or "=" commits: the typed entry when there is one, otherwise
// the value shown, such as the last result.
double CalculatorEngine::Pending() const { return entry_.empty() ? value_ : Parse(entry_); }

// Evaluates the whole token list; a division by zero anywhere throws away the result and shows 0.
void CalculatorEngine::Evaluate() {
    Evaluator e(ToTokens(tokens_));
    const double v = e.Run();
    dividedByZero_ = e.dividedByZero;
    Show(dividedByZero_ ? 0 : v);
}

void CalculatorEngine::Press(const std::string& key) {
    // Cleared first, so the flag reports only on this key.
    dividedByZero_ = false;
    const std::string last = tokens_.empty() ? std::string() : tokens_.back();
    const bool afterClose = last == ")";
    // True where the next token must be a number: at the start, after "(" or after an operator.
    const bool expectsNumber = tokens_.empty() || last == "(" || IsOperator(last);

    if (IsDigitKey(key)) {
        // A digit right after ")" is ignored; an operator has to come first.
        if (afterClose) return;
        valueTakesPart_ = false;
        // The sign is split off so that the zero rules and the digit count work on digits alone. A
        // lone "0" is dropped before appending, so 0 then 7 gives "7", and "00" on an empty entry
        // gives "0".
        const bool negative = !entry_.empty() && entry_.front() == '-';
        std::string digits = negative ? entry_.substr(1) : entry_;
        if (digits == "0") digits.clear();
        if (digits.empty() && key == "00") digits = "0";
        else digits += key;
        size_t count = 0;
        // The point is not counted: "123.45" counts 5.
        for (char c : digits) count += c != '.';
        if (count > kMaxDigits) return;
        entry_ = (negative ? "-" : "") + digits;
        ShowEntry();
    } else if (key == ".") {
        if (afterClose || entry_.find('.') != std::string::npos) return;
        valueTakesPart_ = false;
        // A point on an empty entry gets a leading zero and becomes "0.".
        entry_ += entry_.empty() || entry_ == "-" ? "0." : ".";
        ShowEntry();
    } else if (key == "BACK") {
        if (entry_.empty()) return;
        entry_.pop_back();
        // Removing the last digit of a negative entry leaves no bare "-".
        if (entry_ == "-") entry_.clear();
        ShowEntry();
    } else if (key == "+/-") {
        // With a number being typed, its sign flips in the text; with none, the value shown is
        // negated in place.
        if (!entry_.empty()) {
            entry_ = entry_.front() == '-' ? entry_.substr(1) : "-" + entry_;
            ShowEntry();
        } else {
            Show(-value_);
        }
    } else if (IsOperator(key)) {
        // After ")" the group is already the left operand, so only the operator is added.
        // Otherwise the pending number is committed when something was typed, when the value shown
        // takes part, or after "(" or at the start. An operator that follows another one falls to
        // the last branch: "2 + *" leaves the tokens "2" "*".
        if (afterClose && entry_.empty()) {
            tokens_.push_back(key);
        } else if (!entry_.empty() || valueTakesPart_ || expectsNumber && !IsOperator(last)) {
            tokens_.push_back(Number(Pending()));
            tokens_.push_back(key);
        } else {
            tokens_.back() = key;  // a second operator in a row replaces the first
        }
        entry_.clear();
        valueTakesPart_ = false;
    } else if (key == "(") {
        // "(" is taken only where a number is expected and nothing is being typed, so "2 ("
        // ignores the parenthesis.
        if (!entry_.empty() || !expectsNumber) return;
        tokens_.push_back("(");
        valueTakesPart_ = false;
    } else if (key == ")") {
        // Counts the parentheses still open; ")" with none open is ignored.
        int open = 0;
        size_t from = 0;
        for (size_t i = 0; i < tokens_.size(); ++i) {
            if (tokens_[i] == "(") ++open, from = i;
            if (tokens_[i] == ")") --open;
        }
        if (open <= 0) return;
        // The operand before ")" is committed, unless this ")" follows another ")" with nothing
        // typed.
        if (!afterClose || !entry_.empty()) tokens_.push_back(Number(Pending()));
        tokens_.push_back(")");
        // Show what the group just closed comes to.
        for (size_t depth = 0, i = tokens_.size() - 1; i-- > 0;) {
            if (tokens_[i] == ")") ++depth;
            if (tokens_[i] == "(") {
                if (depth == 0) {
                    from = i;
                    break;
                }
                --depth;
            }
        }
        Evaluator e(ToTokens({tokens_.begin() + static_cast<long>(from), tokens_.end()}));
        const double v = e.Run();
        dividedByZero_ = e.dividedByZero;
        Show(dividedByZero_ ? 0 : v);
        entry_.clear();
        valueTakesPart_ = false;
    } else if (key == "=") {
        // "=" does nothing when nothing has been entered.
        if (tokens_.empty() && entry_.empty()) return;
        if (!afterClose || !entry_.empty()) tokens_.push_back(Number(Pending()));
        int open = 0;
        for (const auto& t : tokens_) open += t == "(" ? 1 : t == ")" ? -1 : 0;
        // Parentheses left open are closed before evaluating, so "( 2 + 3 =" shows 5.
        for (; open > 0; --open) tokens_.push_back(")");
        Evaluate();
        tokens_.clear();
        entry_.clear();
        // The result takes part, so an operator next continues from it, while a digit starts a new
        // number.
        valueTakesPart_ = true;
    } else if (key == "C") {
        tokens_.clear();
        entry_.clear();
        Show(0);
        valueTakesPart_ = false;
    } else if (key == "CE") {
        entry_.clear();
        Show(0);
        valueTakesPart_ = false;
    } else if (key == "M") {
        // M stores only into an empty memory; once the memory holds a value, M shows that value
        // instead.
        if (!memory_) {
            // Stored: the number shown stays and the next digit starts anew.
            memory_ = Pending();
            entry_.clear();
            Show(*memory_);
            valueTakesPart_ = true;
        } else {
            entry_.clear();
            Show(*memory_);
            valueTakesPart_ = true;
        }
    } else if (key == "MR") {
        // MR only empties the memory and leaves the display as it is.
        memory_.reset();
    }
}

// --- The window ---------------------------------------------------------------------------

namespace {

struct KeyButton {
    const char* name;
    const char* caption;
    int column;
    int row;
};

// The keys in five columns under the display.
const std::vector<KeyButton>& KeyButtons() {
    // The caption is the key passed to the engine, so each caption has to match a key text that
    // Press knows.
    static const std::vector<KeyButton> keys{
        {"btnC", "C", 0, 0},      {"btnCE", "CE", 1, 0},    {"btnM", "M", 2, 0},
        {"btnMR", "MR", 3, 0},    {"btnMod", "%", 4, 0},    {"btn7", "7", 0, 1},
        {"btn8", "8", 1, 1},      {"btn9", "9", 2, 1},      {"btnDiv", "/", 3, 1},
        {"btnOpen", "(", 4, 1},   {"btn4", "4", 0, 2},      {"btn5", "5", 1, 2},
        {"btn6", "6", 2, 2},      {"btnMul", "*", 3, 2},    {"btnClose", ")", 4, 2},
        {"btn1", "1", 0, 3},      {"btn2", "2", 1, 3},      {"btn3", "3", 2, 3},
        {"btnSub", "-", 3, 3},    {"btnSign", "+/-", 4, 3}, {"btn0", "0", 0, 4},
        {"btn00", "00", 1, 4},    {"btnPoint", ".", 2, 4},  {"btnAdd", "+", 3, 4},
        {"btnEquals", "=", 4, 4},
    };
    return keys;
}

// The key size, gap and margin from which the view works out every position and the window size.
constexpr int kKeyWidth = 660, kKeyHeight = 450, kGap = 75, kMargin = 120;

}  // namespace

PocketCalculator::PocketCalculator() : Screen(kCode, ScreenKind::Dialog) {}

const ViewDef& PocketCalculator::View() const {
    static const ViewDef view = [] {
        ViewDef v;
        v.caption = "Calculator";
        v.border = BorderStyle::FixedDialog;
        // Five keys and four gaps: 5 * 660 + 4 * 75 = 3600 wide, and 3600 + 2 * 120 = 3840 for the
        // window.
        const int gridWidth = 5 * kKeyWidth + 4 * kGap;
        v.width = gridWidth + 2 * kMargin;
        // Keys start below the 450-high display and two gaps: 120 + 450 + 150 = 720. The row below
        // the keys is at 720 + 5 * 525 = 3345, and the window is 3345 + 450 + 120 = 3915 high.
        const int keysTop = kMargin + 450 + kGap * 2;
        const int bottomRow = keysTop + 5 * (kKeyHeight + kGap);
        v.height = bottomRow + kKeyHeight + kMargin;
        v.controls.push_back({.name = kDisplay, .kind = ControlKind::Label, .caption = "0",
                              .left = kMargin, .top = kMargin, .width = gridWidth, .height = 450,
                              .align = Align::Right, .font = "Courier New", .fontSize = 12,
                              .backColor = Rgb(255, 255, 255)});
        int tab = 0;
        // Tab order follows the table's order, row by row, with OFF and Select last.
        for (const auto& k : KeyButtons())
            v.controls.push_back({.name = k.name, .kind = ControlKind::Button, .caption = k.caption,
                                  .left = kMargin + k.column * (kKeyWidth + kGap),
                                  .top = keysTop + k.row * (kKeyHeight + kGap), .width = kKeyWidth,
                                  .height = kKeyHeight, .tabIndex = tab++});
        // OFF and Select share the row under the keys, each half of it less one gap: (3600 - 75) /
        // 2 = 1762.
        const int half = (gridWidth - kGap) / 2;
        v.controls.push_back({.name = kOff, .kind = ControlKind::Button, .caption = "OFF",
                              .left = kMargin, .top = bottomRow, .width = half,
                              .height = kKeyHeight, .tabIndex = tab++, .isCancel = true});
        v.controls.push_back({.name = kSelect, .kind = ControlKind::Button, .caption = "&Select",
                              .left = kMargin + half + kGap, .top = bottomRow, .width = half,
                              .height = kKeyHeight, .tabIndex = tab++});
        return v;
    }();
    return view;
}

int16_t PocketCalculator::Prompt(double& value) {
    // start_ is set before the envelope starts the screen; afterwards value changes only when
    // Select has set chosen_, so OFF, Escape and the close box leave it unchanged.
    return Envelope([&] { start_ = value; },
                    [&] {
                        if (chosen_) value = *chosen_;
                    });
}

void PocketCalculator::vn_Init_all() {
    start_ = 0;
    chosen_.reset();
}

void PocketCalculator::Start() {
    // A new engine on each opening, so no memory or pending tokens carry over from an earlier use.
    engine_ = CalculatorEngine(start_);
    SetText(kDisplay, engine_.Display());
}

void PocketCalculator::Press(const std::string& key) {
    engine_.Press(key);
    // The engine has already replaced the result with 0; the box reports it before the label is
    // updated.
    if (engine_.DividedByZero())
        MsgBox("Divide by zero", MsgButtons::Ok, MsgIcon::Exclamation, "[Calculator] ERROR");
    SetText(kDisplay, engine_.Display());
}

bool PocketCalculator::OnClick(const std::string& control) {
    if (control == kSelect) {
        // Value is the parsed number, which after a digit matches the entry text on the display.
        chosen_ = engine_.Value();
        CloseRequested = true;
        return true;
    }
    if (control == kOff) {
        CloseRequested = true;
        return true;
    }
    for (const auto& k : KeyButtons())
        if (control == k.name) {
            Press(k.caption);
            return true;
        }
    return false;
}

bool PocketCalculator::OnKeyDown(int keyCode, int shift) {
    // With Shift, 5, 9 and 0 give "%", "(" and ")"; the other shifted digits give no key.
    const bool shifted = (shift & keys::ShiftMask) != 0;
    std::string key;
    if (keyCode >= '0' && keyCode <= '9') {
        if (!shifted) key = std::string(1, static_cast<char>(keyCode));
        else if (keyCode == '5') key = "%";
        else if (keyCode == '9') key = "(";
        else if (keyCode == '0') key = ")";
    } else if (keyCode >= 96 && keyCode <= 105) {  // the numeric keypad
        // Keypad codes map to digits by offset: 96 gives "0", 105 gives "9".
        key = std::string(1, static_cast<char>('0' + keyCode - 96));
    } else {
        // The remaining codes this switch names map to the operators, the point, "=" and
        // Backspace; Enter also gives "=".
        switch (keyCode) {
            case 106: key = "*"; break;
            case 107: key = "+"; break;
            case 109: key = "-"; break;
            case 111: key = "/"; break;
            case 110:
            case 188:
            case 190: key = "."; break;
            case 187:
            case keys::Enter: key = "="; break;
            case keys::Back: key = "BACK"; break;
            // Escape closes at once without setting chosen_, so Prompt leaves the caller's value
            // as it was.
            case keys::Escape: Unload(UnloadMode::Code); return true;
            default: break;
        }
    }
    if (!key.empty()) Press(key);
    return true;  // every key is the calculator's
}

}  // namespace kodavi
