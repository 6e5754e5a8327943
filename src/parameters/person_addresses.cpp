#include "parameters/person_addresses.h"

#include <map>
#include <tuple>
#include <utility>

#include "runtime/values/trim.h"

namespace kodavi::person_addresses {

namespace {

// Names compare as the database compares them (ASCII letters without case),
// trailing blanks aside.
std::string Fold(std::string_view text) {
    std::string out = TrimTrailingBlanks(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

int Int(const Query& q, int i) { return static_cast<int>(q.Get(i).toInt()); }

using Place = std::pair<int, int>;  // ProCod, LocCod

// The localities of the new tables, by the names and postal code that
// identify them.
struct Localities {
    // Of several with the same names and postal code, the first in key order.
    std::map<std::tuple<std::string, std::string, int>, Place> byNamesAndPostal;
    std::map<std::pair<std::string, std::string>, Place> byNames;
    std::map<std::pair<std::string, std::string>, int> countByNames;

    explicit Localities(Database& db) {
        auto q = db.Select(
            "SELECT l.ProCod, l.LocCod, COALESCE(p.ProDenominacion, ''), l.LocDescripcion, "
            "l.LocCPost FROM PROVINCIASLOCALIDADES l LEFT JOIN PROVINCIAS p ON p.ProCod = l.ProCod "
            "ORDER BY l.ProCod, l.LocCod");
        for (; !q->Eof(); q->MoveNext()) {
            const Place place{Int(*q, 0), Int(*q, 1)};
            std::string province = Fold(q->Get(2).toText()), locality = Fold(q->Get(3).toText());
            byNamesAndPostal.try_emplace({province, locality, Int(*q, 4)}, place);
            byNames.try_emplace({province, locality}, place);
            ++countByNames[{std::move(province), std::move(locality)}];
        }
    }

    const Place* Find(const HeldPlace& h) const {
        const std::string province = Fold(h.provinceName), locality = Fold(h.localityName);
        if (auto it = byNamesAndPostal.find({province, locality, h.postal});
            it != byNamesAndPostal.end())
            return &it->second;
        auto it = byNames.find({province, locality});
        if (it == byNames.end() || countByNames.at({province, locality}) != 1) return nullptr;
        return &it->second;
    }
};

// The streets of the new tables.
struct Streets {
    std::map<std::tuple<int, int, int>, std::string> nameByCode;
    std::map<std::tuple<int, int, std::string>, int> codeByName;  // the lowest code of a name

    explicit Streets(Database& db) {
        auto q = db.Select(
            "SELECT ProCod, LocCod, CalCod, CalDescripcion FROM PROVINCIASLOCALIDADESCALLES "
            "ORDER BY ProCod, LocCod, CalCod");
        for (; !q->Eof(); q->MoveNext()) {
            const int province = Int(*q, 0), locality = Int(*q, 1), code = Int(*q, 2);
            std::string name = Fold(q->Get(3).toText());
            codeByName.try_emplace({province, locality, name}, code);
            nameByCode.emplace(std::make_tuple(province, locality, code), std::move(name));
        }
    }

    // The street of that name in the locality: the one of the held code
    // when it still bears the name; 0 when none does.
    int Find(const Place& place, const HeldPlace& h) const {
        const std::string name = Fold(h.streetName);
        if (name.empty()) return 0;
        if (auto it = nameByCode.find({place.first, place.second, h.street});
            it != nameByCode.end() && it->second == name)
            return h.street;
        auto it = codeByName.find({place.first, place.second, name});
        return it == codeByName.end() ? 0 : it->second;
    }
};

}  // namespace

std::vector<HeldPlace> Remember(Database& db) {
    std::vector<HeldPlace> held;
    auto q = db.Select(
        "SELECT c.ContribuyentesSellosid, c.ProCod, c.LocCod, c.CalCod, "
        "COALESCE(p.ProDenominacion, ''), l.LocDescripcion, l.LocCPost, "
        "COALESCE(s.CalDescripcion, '') "
        "FROM CONTRIBUYENTESSELLOS c "
        "JOIN PROVINCIASLOCALIDADES l ON l.ProCod = c.ProCod AND l.LocCod = c.LocCod "
        "LEFT JOIN PROVINCIAS p ON p.ProCod = c.ProCod "
        "LEFT JOIN PROVINCIASLOCALIDADESCALLES s ON c.CalCod <> 0 AND s.ProCod = c.ProCod "
        "AND s.LocCod = c.LocCod AND s.CalCod = c.CalCod "
        "ORDER BY c.ContribuyentesSellosid");
    for (; !q->Eof(); q->MoveNext()) {
        HeldPlace h;
        h.person = q->Get(0).toInt();
        h.province = Int(*q, 1);
        h.locality = Int(*q, 2);
        h.street = Int(*q, 3);
        h.provinceName = q->Get(4).toText();
        h.localityName = q->Get(5).toText();
        h.postal = Int(*q, 6);
        h.streetName = q->Get(7).toText();
        held.push_back(std::move(h));
    }
    return held;
}

int Rematch(Database& db, const std::vector<HeldPlace>& held) {
    if (held.empty()) return 0;
    const Localities localities(db);
    const Streets streets(db);
    int unmatched = 0;
    for (const HeldPlace& h : held) {
        const Place* place = localities.Find(h);
        if (!place) {
            ++unmatched;
            continue;
        }
        const int street = streets.Find(*place, h);
        if (place->first == h.province && place->second == h.locality && street == h.street)
            continue;
        db.Execute(
            "UPDATE CONTRIBUYENTESSELLOS SET ProCod = ?, LocCod = ?, CalCod = ? "
            "WHERE ContribuyentesSellosid = ?",
            {Value(place->first), Value(place->second), Value(street), Value(h.person)});
    }
    return unmatched;
}

std::string UnmatchedMessage(int persons) {
    return std::to_string(persons) +
           " persona(s) conservan una localidad que no figura en el archivo; revise su domicilio.";
}

}  // namespace kodavi::person_addresses
