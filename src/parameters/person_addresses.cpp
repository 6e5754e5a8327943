#include "parameters/person_addresses.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>


namespace kodavi::person_addresses {

namespace {

// Names compare as the database compares them (ASCII letters without case),
// trailing blanks aside; without copies, for the walks over every street.
int CompareNames(std::string_view a, std::string_view b) {
    auto trim = [](std::string_view t) {
        while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
        return t;
    };
    a = trim(a);
    b = trim(b);
    auto up = [](char c) {
        return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (up(a[i]) != up(b[i])) return up(a[i]) < up(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool SameName(std::string_view a, std::string_view b) { return CompareNames(a, b) == 0; }

// Orders names by CompareNames (for the sorted tables and maps of names).
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return CompareNames(a, b) < 0;
    }
};

int Int(const Query& q, int i) { return static_cast<int>(q.Get(i).toInt()); }

// The rows of a statement read straight from the engine, for the walks over
// whole tables (every person, every street) where only numbers and a name
// are read: the import pays for each of them.
class Walk {
public:
    Walk(Database& db, std::string sql) : db_(db), sql_(std::move(sql)), st_(db.Prepare(sql_)) {}
    ~Walk() { sqlite3_reset(st_); }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    bool Next() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) db_.ThrowReadError(rc, sql_);
        return false;
    }
    int Int(int i) const { return sqlite3_column_int(st_, i); }
    std::string_view Text(int i) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        if (!text) return {};
        return std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st_, i)));
    }

private:
    Database& db_;
    const std::string sql_;
    sqlite3_stmt* st_;
};

using Place = std::pair<int, int>;  // ProCod, LocCod

// The index of each stored locality by its numbers, for the walk over every
// person. The numbers are counters the import gives, so a table indexed by
// them directly is small (a few thousand entries that stay in the cache
// while the persons stream by); other numbers go through a map.
class LocalityIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    explicit LocalityIndex(const std::vector<HeldLocality>& localities) {
        int provinces = 0, perProvince = 0;
        bool direct = true;
        for (const HeldLocality& l : localities) {
            direct = direct && l.province >= 0 && l.locality >= 0 && l.province < 4096 &&
                     l.locality < 4096;
            provinces = std::max(provinces, l.province + 1);
            perProvince = std::max(perProvince, l.locality + 1);
        }
        const size_t slots = static_cast<size_t>(provinces) * static_cast<size_t>(perProvince);
        if (direct && slots <= (size_t{1} << 20)) {
            provinces_ = provinces;
            perProvince_ = perProvince;
            direct_.assign(slots, kNone);
            for (uint32_t i = 0; i < localities.size(); ++i)
                direct_[Slot(localities[i].province, localities[i].locality)] = i;
        } else {
            for (uint32_t i = 0; i < localities.size(); ++i)
                other_.emplace(Place{localities[i].province, localities[i].locality}, i);
        }
    }

    uint32_t Find(int province, int locality) const {
        if (direct_.empty()) {
            auto it = other_.find({province, locality});
            return it == other_.end() ? kNone : it->second;
        }
        if (province < 0 || locality < 0 || province >= provinces_ || locality >= perProvince_)
            return kNone;
        return direct_[Slot(province, locality)];
    }

private:
    size_t Slot(int province, int locality) const {
        return static_cast<size_t>(province) * static_cast<size_t>(perProvince_) +
               static_cast<size_t>(locality);
    }
    int provinces_ = 0, perProvince_ = 0;
    std::vector<uint32_t> direct_;
    std::map<Place, uint32_t> other_;
};

// The localities of the new tables, by the names and postal code that
// identify them.
class Localities {
public:
    explicit Localities(Database& db) {
        auto q = db.Select(
            "SELECT l.ProCod, l.LocCod, COALESCE(p.ProDenominacion, ''), l.LocDescripcion, "
            "l.LocCPost "
            "FROM PROVINCIASLOCALIDADES l LEFT JOIN PROVINCIAS p ON p.ProCod = l.ProCod");
        for (; !q->Eof(); q->MoveNext())
            entries_.push_back({q->Get(2).toText(), q->Get(3).toText(), Int(*q, 4),
                                {Int(*q, 0), Int(*q, 1)}});
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (const int c = CompareNames(a.province, b.province)) return c < 0;
            if (const int c = CompareNames(a.locality, b.locality)) return c < 0;
            return std::tie(a.postal, a.place) < std::tie(b.postal, b.place);
        });
    }

    // The one with the same names and postal code (of several, the first in
    // key order); failing that, the only one with the same names.
    const Place* Find(const HeldLocality& h) const {
        // Below 0, 0 or above 0 as the entry's names come before, are or come
        // after the held ones.
        auto names = [&](const Entry& e) {
            const int c = CompareNames(e.province, h.provinceName);
            return c != 0 ? c : CompareNames(e.locality, h.localityName);
        };
        auto from = std::partition_point(entries_.begin(), entries_.end(),
                                         [&](const Entry& e) { return names(e) < 0; });
        auto to = std::partition_point(from, entries_.end(),
                                       [&](const Entry& e) { return names(e) == 0; });
        for (auto it = from; it != to; ++it)
            if (it->postal == h.postal) return &it->place;
        return to - from == 1 ? &from->place : nullptr;
    }

private:
    struct Entry {
        std::string province, locality;
        int postal;
        Place place;
    };
    std::vector<Entry> entries_;  // by names, postal code and numbers
};

// The code each remembered place's street has in the new tables, its
// locality having moved to `to`: the held code when it still bears the name
// there, else the lowest code of that name in the locality, else 0. Places
// on a locality not found get 0.
std::vector<int> NewStreetCodes(Database& db, const HeldPlaces& held,
                                const std::vector<const Place*>& to) {
    std::vector<int> codes(held.places.size(), 0);
    // The places with a street name, by the numbers their street would keep.
    struct Wanted {
        std::tuple<int, int, int> at;  // the new locality, the held code
        uint32_t place;
        bool operator<(const Wanted& o) const { return at < o.at; }
    };
    std::vector<Wanted> wanted;
    for (uint32_t i = 0; i < held.places.size(); ++i) {
        const HeldPlace& h = held.places[i];
        if (const Place* place = to[h.at]; place && !SameName(held.StreetName(h), ""))
            wanted.push_back({{place->first, place->second, h.street}, i});
    }
    if (wanted.empty()) return codes;
    std::sort(wanted.begin(), wanted.end());
    // Most streets keep their codes from one file to the next: one walk of
    // the new streets finds those.
    std::vector<char> kept(wanted.size(), 0);
    {
        Walk q(db,
               "SELECT ProCod, LocCod, CalCod, CalDescripcion FROM PROVINCIASLOCALIDADESCALLES");
        while (q.Next()) {
            const Wanted row{{q.Int(0), q.Int(1), q.Int(2)}, 0};
            for (auto it = std::lower_bound(wanted.begin(), wanted.end(), row);
                 it != wanted.end() && it->at == row.at; ++it) {
                const HeldPlace& h = held.places[it->place];
                if (SameName(q.Text(3), held.StreetName(h))) {
                    kept[static_cast<size_t>(it - wanted.begin())] = 1;
                    codes[it->place] = h.street;
                }
            }
        }
    }
    // The others: a street renamed or renumbered.
    std::vector<uint32_t> byName;
    for (size_t w = 0; w < wanted.size(); ++w)
        if (!kept[w]) byName.push_back(wanted[w].place);
    if (byName.empty()) return codes;
    // Those by their name: the lowest code of that name in the new locality.
    std::set<Place> localities;
    for (uint32_t i : byName) localities.insert(*to[held.places[i].at]);
    std::map<Place, std::map<std::string, int, NameLess>> codeByName;
    auto q = db.Select(
        "SELECT ProCod, LocCod, CalCod, CalDescripcion FROM PROVINCIASLOCALIDADESCALLES "
        "ORDER BY ProCod, LocCod, CalCod");
    for (; !q->Eof(); q->MoveNext())
        if (const Place place{Int(*q, 0), Int(*q, 1)}; localities.count(place))
            codeByName[place].try_emplace(q->Get(3).toText(), Int(*q, 2));
    for (uint32_t i : byName) {
        codes[i] = 0;
        auto streets = codeByName.find(*to[held.places[i].at]);
        if (streets == codeByName.end()) continue;
        auto it = streets->second.find(held.StreetName(held.places[i]));
        if (it != streets->second.end()) codes[i] = it->second;
    }
    return codes;
}

}  // namespace

HeldPlaces Remember(Database& db) {
    HeldPlaces held;
    {
        auto q = db.Select(
            "SELECT l.ProCod, l.LocCod, COALESCE(p.ProDenominacion, ''), l.LocDescripcion, "
            "l.LocCPost "
            "FROM PROVINCIASLOCALIDADES l LEFT JOIN PROVINCIAS p ON p.ProCod = l.ProCod");
        for (; !q->Eof(); q->MoveNext())
            held.localities.push_back({Int(*q, 0), Int(*q, 1), q->Get(2).toText(),
                                       q->Get(3).toText(), Int(*q, 4), 0});
    }
    const LocalityIndex localityAt(held.localities);
    // The persons on them: how many on each, whether some are on no street
    // (most are), and the street codes the others hold.
    // (Small arrays of their own: they stay in the cache while the persons
    // stream by.)
    std::vector<uint32_t> persons(held.localities.size(), 0);
    std::vector<char> withoutStreet(held.localities.size(), 0);
    std::vector<std::pair<uint32_t, int>> onStreet;  // the locality's index, CalCod
    {
        Walk q(db, "SELECT ProCod, LocCod, CalCod FROM CONTRIBUYENTESSELLOS");
        while (q.Next()) {
            const uint32_t locality = localityAt.Find(q.Int(0), q.Int(1));
            if (locality == LocalityIndex::kNone) continue;
            ++persons[locality];
            if (const int street = q.Int(2); street == 0) withoutStreet[locality] = 1;
            else onStreet.emplace_back(locality, street);
        }
    }
    for (size_t i = 0; i < persons.size(); ++i) held.localities[i].persons = persons[i];
    std::sort(onStreet.begin(), onStreet.end());
    onStreet.erase(std::unique(onStreet.begin(), onStreet.end()), onStreet.end());
    held.places.reserve(onStreet.size() + held.localities.size());
    for (const auto& [locality, street] : onStreet) held.places.push_back({locality, street, 0, 0});
    for (uint32_t i = 0; i < held.localities.size(); ++i)
        if (withoutStreet[i]) held.places.push_back({i, 0, 0, 0});
    // The names of their streets (places 0 to onStreet.size() - 1).
    if (onStreet.empty()) return held;
    held.streetNames.reserve(onStreet.size() * 32);
    Walk q(db,
           "SELECT ProCod, LocCod, CalCod, CalDescripcion FROM PROVINCIASLOCALIDADESCALLES "
           "WHERE CalCod <> 0");
    while (q.Next()) {
        const uint32_t locality = localityAt.Find(q.Int(0), q.Int(1));
        if (locality == LocalityIndex::kNone) continue;
        const std::pair<uint32_t, int> key{locality, q.Int(2)};
        auto it = std::lower_bound(onStreet.begin(), onStreet.end(), key);
        if (it == onStreet.end() || *it != key) continue;
        const std::string_view name = q.Text(3);
        HeldPlace& place = held.places[static_cast<size_t>(it - onStreet.begin())];
        place.nameAt = static_cast<uint32_t>(held.streetNames.size());
        place.nameSize = static_cast<uint32_t>(name.size());
        held.streetNames += name;
    }
    return held;
}

int Rematch(Database& db, const HeldPlaces& held) {
    if (held.places.empty()) return 0;
    const Localities localities(db);
    std::vector<const Place*> to(held.localities.size());
    for (size_t i = 0; i < held.localities.size(); ++i) to[i] = localities.Find(held.localities[i]);
    const std::vector<int> streets = NewStreetCodes(db, held, to);
    long long unmatched = 0;
    for (size_t i = 0; i < held.localities.size(); ++i)
        if (!to[i]) unmatched += held.localities[i].persons;
    // Each changed triple once: its index and its new numbers.
    struct Move {
        uint32_t place;
        int province, locality, street;
    };
    std::vector<Move> moves;
    for (uint32_t i = 0; i < held.places.size(); ++i) {
        const HeldPlace& h = held.places[i];
        const HeldLocality& was = held.localities[h.at];
        const Place* place = to[h.at];
        if (!place) continue;
        if (place->first != was.province || place->second != was.locality || streets[i] != h.street)
            moves.push_back({i, place->first, place->second, streets[i]});
    }
    if (!moves.empty()) {
        // One statement moves the persons of every changed triple. It reads
        // each person's old numbers, so a triple that takes another's old
        // numbers (two localities trading places) never moves that one's
        // persons twice.
        db.Execute("DROP TABLE IF EXISTS temp.PersonPlaceMoves");
        db.Execute(
            "CREATE TEMP TABLE PersonPlaceMoves (ProCod INTEGER, LocCod INTEGER, CalCod INTEGER, "
            "NewProCod INTEGER, NewLocCod INTEGER, NewCalCod INTEGER, "
            "PRIMARY KEY (ProCod, LocCod, CalCod)) WITHOUT ROWID");
        for (const Move& m : moves) {
            const HeldPlace& h = held.places[m.place];
            const HeldLocality& was = held.localities[h.at];
            db.Execute("INSERT INTO temp.PersonPlaceMoves VALUES (?, ?, ?, ?, ?, ?)",
                       {Value(was.province), Value(was.locality), Value(h.street),
                        Value(m.province), Value(m.locality), Value(m.street)});
        }
        db.Execute(
            "UPDATE CONTRIBUYENTESSELLOS SET (ProCod, LocCod, CalCod) = "
            "(SELECT m.NewProCod, m.NewLocCod, m.NewCalCod FROM temp.PersonPlaceMoves m "
            "WHERE m.ProCod = CONTRIBUYENTESSELLOS.ProCod "
            "AND m.LocCod = CONTRIBUYENTESSELLOS.LocCod "
            "AND m.CalCod = CONTRIBUYENTESSELLOS.CalCod) "
            "WHERE (ProCod, LocCod, CalCod) IN "
            "(SELECT ProCod, LocCod, CalCod FROM temp.PersonPlaceMoves)");
        db.Execute("DROP TABLE temp.PersonPlaceMoves");
    }
    return static_cast<int>(unmatched);
}

std::string UnmatchedMessage(int persons) {
    return std::to_string(persons) +
           " persona(s) conservan una localidad que no figura en el archivo; revise su domicilio.";
}

}  // namespace kodavi::person_addresses
