#include "parameters/param_section.h"

#include "parameters/param_fields.h"

namespace kodavi::param_section {

namespace {
// The data layer's number for a whole number that does not fit its column.
constexpr int kNumericOverflow = 3349;

bool IsRefusedValue(const DaoError& e) {
    return e.number() == daoerr::kFieldTooSmall || e.number() == kNumericOverflow;
}
}  // namespace

bool IsRefusedRow(const DaoError& e) {
    return e.number() == daoerr::kDuplicateKey || e.number() == daoerr::kFieldTooSmall ||
           e.number() == kNumericOverflow;
}

bool HasSection(const ParamDocument& doc, std::string_view section) {
    return doc.HasElement(section);
}

void Walk(const std::shared_ptr<const ParamDocument>& doc, std::string_view section,
          std::string_view record,
          const std::function<void(std::string_view name, std::string_view value)>& onNode) {
    ParamReader reader(doc);
    // The records are looked for inside their own section only: another
    // section may hold elements of the same name (the interest section has
    // "Tasa" fields) and may stand before it.
    if (!reader.MoveToStartElement(section) || !reader.MoveToStartElementWithin(record)) return;
    do {
        std::string_view name = reader.Name();
        if (name == section) break;
        onNode(name, reader.Value());
    } while (reader.Read());
}

void EmptyTables(Database& db, std::initializer_list<std::string_view> tables) {
    for (std::string_view t : tables) {
        const TableDef* def = db.tableDef(t);
        if (!def) throw DaoError(daoerr::kTableNotFound, "No se encuentra la tabla " + std::string(t) + ".");
        // The table name comes from the schema, never from the file.
        db.Execute("DELETE FROM \"" + def->name + "\"");
    }
}

void RunOnFile(Database& db, const std::string& path,
               const std::function<bool(Database&, const std::shared_ptr<const ParamDocument>&)>& read) {
    auto doc = ParamDocument::Load(path);
    if (!doc->ok()) return;
    Transaction t(db);
    read(db, doc);
    t.Commit();
}

RowAdder::RowAdder(Database& db, std::string_view table) : rs_(db.OpenTable(table)) {}

void RowAdder::Begin() { rs_->AddNew(); }

void RowAdder::Set(std::string_view field, Value value) {
    try {
        rs_->Set(field, std::move(value));
    } catch (const DaoError& e) {
        if (!IsRefusedValue(e)) throw;
        // The column keeps its empty value.
    }
}

void RowAdder::SetCut(std::string_view field, std::string_view text) {
    const int i = rs_->FieldIndex(field);
    const int size = i < 0 ? 0 : rs_->def().fields[static_cast<size_t>(i)].size;
    Set(field, Value(param_fields::CutToChars(text, size)));
}

bool RowAdder::Add() {
    try {
        rs_->Update();
        ++added_;
        return true;
    } catch (const DaoError& e) {
        rs_->CancelUpdate();
        if (!IsRefusedRow(e)) throw;
        ++refused_;
        return false;
    }
}

}  // namespace kodavi::param_section
