// The data layer's own helpers, shared by its sources (dao*.cpp): column
// declarations, typed binding and reading, error numbers and texts, field
// name hashes and the seek conditions. Not for use outside the data layer.
#pragma once

#include "runtime/database/dao.h"

#include "runtime/values/utf8.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace kodavi::dao_internal {

inline std::string Upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline std::string Quote(std::string_view name) { return QuoteIdentifier(name); }

inline const char* DefaultLiteral(FieldType t) {
    switch (t) {
        case FieldType::Text: return "''";
        case FieldType::Date: return "-657434";
        default: return "0";
    }
}

inline std::string ColumnDecl(const FieldDef& f) {
    std::string d = Quote(f.name);
    switch (f.type) {
        case FieldType::AutoNumber: return d + " INTEGER PRIMARY KEY AUTOINCREMENT";
        case FieldType::Int16:
        case FieldType::Int32:
        case FieldType::Flag:
        case FieldType::Currency: d += " INTEGER"; break;
        case FieldType::Double:
        case FieldType::Date: d += " REAL"; break;
        case FieldType::Text: d += " TEXT"; break;
    }
    d += " NOT NULL DEFAULT ";
    d += DefaultLiteral(f.type);
    if (f.type == FieldType::Text) {
        d += " COLLATE NOCASE";
        if (f.size > 0) d += " CHECK (length(" + Quote(f.name) + ") <= " + std::to_string(f.size) + ")";
    }
    return d;
}

// Binds a value for a column of the given type (currency columns hold the
// scaled integer).
inline void BindTyped(sqlite3_stmt* st, int idx, const Value& v, const FieldType* type) {
    if (type) {
        switch (*type) {
            case FieldType::Currency: sqlite3_bind_int64(st, idx, v.toMoney().raw()); return;
            case FieldType::Double: sqlite3_bind_double(st, idx, v.toDouble()); return;
            case FieldType::Date: sqlite3_bind_double(st, idx, v.toDate().serial()); return;
            case FieldType::Text: {
                if (const std::string* held = v.textIf()) {
                    sqlite3_bind_text(st, idx, held->data(), static_cast<int>(held->size()), SQLITE_TRANSIENT);
                    return;
                }
                std::string s = v.toText();
                sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                return;
            }
            default: sqlite3_bind_int64(st, idx, v.toInt()); return;
        }
    }
    switch (v.kind()) {
        case Value::Kind::Null: sqlite3_bind_null(st, idx); break;
        case Value::Kind::Integer: sqlite3_bind_int64(st, idx, v.toInt()); break;
        case Value::Kind::Currency: sqlite3_bind_int64(st, idx, v.toMoney().raw()); break;
        case Value::Kind::Double: sqlite3_bind_double(st, idx, v.toDouble()); break;
        case Value::Kind::Date: sqlite3_bind_double(st, idx, v.toDate().serial()); break;
        case Value::Kind::Text: {
            std::string s = v.toText();
            sqlite3_bind_text(st, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

inline Value ReadTyped(sqlite3_stmt* st, int col, FieldType type) {
    // A NULL reads as the empty value of the type: the column functions give
    // 0, 0.0 and no text by themselves; only a date needs the test.
    switch (type) {
        case FieldType::Currency: return Value(Money::fromRaw(sqlite3_column_int64(st, col)));
        case FieldType::Double: return Value(sqlite3_column_double(st, col));
        case FieldType::Date:
            if (sqlite3_column_type(st, col) == SQLITE_NULL) return Value(Date::empty());
            return Value(Date::fromSerial(sqlite3_column_double(st, col)));
        case FieldType::Text: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return Value(p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string());
        }
        default: return Value(static_cast<int64_t>(sqlite3_column_int64(st, col)));
    }
}

inline Value ReadUntyped(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(st, col)));
        case SQLITE_FLOAT: return Value(sqlite3_column_double(st, col));
        case SQLITE_NULL: return Value();
        default: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return Value(std::string(p ? p : "", sqlite3_column_bytes(st, col)));
        }
    }
}

inline int MapError(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return daoerr::kLocked;
        case SQLITE_NOTADB: return daoerr::kNotADatabase;
        case SQLITE_CANTOPEN: return daoerr::kCannotOpen;
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
                return daoerr::kDuplicateKey;
            if (rc == SQLITE_CONSTRAINT_CHECK) return daoerr::kFieldTooSmall;
            return daoerr::kGeneric;
        default: return daoerr::kGeneric;
    }
}

// Whether a failing statement only read or was to write.
enum class Access { Read, Write };

inline std::string Describe(int number, std::string_view engineText, Access access = Access::Write) {
    switch (number) {
        case daoerr::kLocked:
            if (access == Access::Read)
                return "No se pudieron leer los datos; están bloqueados por otro usuario.";
            return "No se pudo actualizar; el registro está bloqueado por otro usuario.";
        case daoerr::kDuplicateKey:
            return "Los cambios no se realizaron porque crearían valores duplicados en el índice "
                   "o la clave principal.";
        case daoerr::kFieldTooSmall:
            return "El campo es demasiado pequeño para el dato que se quiso agregar.";
        case daoerr::kNotADatabase: return "Formato de base de datos no reconocido.";
        case daoerr::kCannotOpen: return "No se pudo abrir la base de datos.";
        default: return "Error de la base de datos: " + std::string(engineText);
    }
}

// A hash of a field name that ignores the case of ASCII letters, as field
// names are compared.
inline uint32_t NameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
        h = (h ^ u) * 16777619u;
    }
    return h;
}

inline constexpr const char* kSeekOps[] = {"=", ">=", ">", "<=", "<"};

// Builds the condition "tuple (cols) comes after (or at) the bound values in
// the given order". dirs[i] true means descending. Parameters are numbered
// from firstParam. Uses row values when all directions agree (index friendly),
// else a nested form whose leading term is still a range on the first column.
inline std::string TupleCondition(const std::vector<std::string>& cols,
                                  const std::vector<bool>& desc, bool after, bool inclusive,
                                  int firstParam) {
    const size_t n = cols.size();
    auto param = [&](size_t i) { return "?" + std::to_string(firstParam + static_cast<int>(i)); };
    auto greater = [&](size_t i) { return (desc[i] == !after) ? ">" : "<"; };
    bool uniform = std::all_of(desc.begin(), desc.end(), [&](bool d) { return d == desc[0]; });
    if (n == 1 || uniform) {
        std::string l = "(", r = "(";
        for (size_t i = 0; i < n; ++i) {
            if (i) { l += ","; r += ","; }
            l += cols[i];
            r += param(i);
        }
        l += ")";
        r += ")";
        return l + " " + greater(0) + (inclusive ? "=" : "") + " " + r;
    }
    // c0 >= v0 AND (c0 > v0 OR (c1 >= v1 AND (c1 > v1 OR ...)))
    std::string out;
    std::string tail;
    for (size_t i = 0; i < n; ++i) {
        bool last = i + 1 == n;
        std::string ge = cols[i] + " " + greater(i) + "= " + param(i);
        std::string gt = cols[i] + " " + greater(i) + " " + param(i);
        if (last) {
            out += inclusive ? ge : gt;
        } else {
            out += ge + " AND (" + gt + " OR (";
            tail += "))";
        }
    }
    return out + tail;
}

}  // namespace kodavi::dao_internal
