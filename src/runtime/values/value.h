#pragma once
// A field value as the data layer hands it out: null, whole number, currency,
// double, date or text, with the coercions the screens and procedures rely on.
#include <cstdint>
#include <string>
#include <variant>

#include "runtime/values/date.h"
#include "runtime/values/money.h"

namespace kodavi {

class Value {
public:
    enum class Kind { Null, Integer, Currency, Double, Date, Text };

    Value() = default;
    Value(int v) : v_(static_cast<int64_t>(v)) {}
    Value(long v) : v_(static_cast<int64_t>(v)) {}
    Value(long long v) : v_(static_cast<int64_t>(v)) {}
    Value(bool v) : v_(static_cast<int64_t>(v ? 1 : 0)) {}
    Value(Money v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(Date v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // Coercions. Null reads as 0, empty text or the empty date. Text that is
    // not a number reads as 0. Doubles become whole numbers rounding ties to
    // even.
    int64_t toInt() const;
    Money toMoney() const;
    double toDouble() const;
    Date toDate() const;
    std::string toText() const;
    bool toBool() const { return toInt() != 0; }
    // The text held, without a copy; nullptr when the value is not text.
    const std::string* textIf() const { return std::get_if<std::string>(&v_); }
    std::string* textIf() { return std::get_if<std::string>(&v_); }

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    std::variant<std::monostate, int64_t, Money, double, Date, std::string> v_;
};

}  // namespace kodavi
