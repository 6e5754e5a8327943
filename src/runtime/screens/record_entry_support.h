#pragma once
// What the two levels of a record-entry screen share: value comparisons as
// the change checks make them, and the lock-and-compare step before a
// change or a delete. Only the record-entry units include it.
#include <functional>
#include <string>

#include "runtime/database/dao.h"
#include "runtime/database/schema.h"
#include "runtime/values/trim.h"
#include "runtime/values/value.h"

namespace kodavi::record_entry_detail {

// Values compared as the change checks compare them: texts without their
// trailing blanks.
inline bool SameValue(const Value& a, const Value& b) {
    if (a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text)
        return TrimTrailingBlanks(a.toText()) == TrimTrailingBlanks(b.toText());
    return a == b;
}

// Keys compared whatever numeric type holds them.
inline bool SameKeyValue(const Value& a, const Value& b) {
    using K = Value::Kind;
    if (a.kind() == K::Text || b.kind() == K::Text) return TrimTrailingBlanks(a.toText()) == TrimTrailingBlanks(b.toText());
    if (a.kind() == K::Date || b.kind() == K::Date) return a.toDate() == b.toDate();
    if (a.kind() == K::Double || b.kind() == K::Double) return a.toDouble() == b.toDouble();
    return a.toMoney() == b.toMoney();
}

// A value as a column of the given type holds it.
inline Value AsType(FieldType type, const Value& v) {
    switch (type) {
        case FieldType::Text: return Value(v.toText());
        case FieldType::Currency: return Value(v.toMoney());
        case FieldType::Double: return Value(v.toDouble());
        case FieldType::Date: return Value(v.toDate());
        default: return Value(static_cast<int64_t>(v.toInt()));
    }
}

// The check before a change or a delete of the row the cursor was sought
// to (`found` tells whether the seek found it). The row is put into edit
// mode: one try, since record-entry screens do not wait for a lock and the
// data layer's own wait is bounded. A row another program holds shows
// "Registroreservado por otro". A row that is gone, or no longer what the
// screen read (`unchanged`, asked only of a row found), leaves edit mode,
// runs `beforeMessage` and shows "<TABLE> fue modificada.". True when the
// row is in edit mode and unchanged.
bool LockUnchanged(Recordset& rs, bool found, const std::function<bool()>& unchanged,
                   const std::string& table, const std::function<void()>& beforeMessage = {});

}  // namespace kodavi::record_entry_detail
