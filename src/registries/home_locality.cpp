/*
 * Finds the home locality with one joined query and copies its four columns into a Locality; no
 * row gives nothing.
 */
#include "registries/home_locality.h"

namespace kodavi::home_locality {

std::optional<Locality> Find(Database& db, int postalCode) {
    // Descending keys with LIMIT 1 keep the last match, and the LEFT JOIN with COALESCE gives ""
    // for a missing province.
    auto q = db.Select(
        "SELECT l.ProCod, l.LocCod, COALESCE(p.ProDenominacion, ''), l.LocDescripcion "
        "FROM PROVINCIASLOCALIDADES l LEFT JOIN PROVINCIAS p ON p.ProCod = l.ProCod "
        "WHERE l.LocCPost = ? AND l.LocSPost = 0 ORDER BY l.ProCod DESC, l.LocCod DESC LIMIT 1",
        {Value(postalCode)});
    if (q->Eof()) return std::nullopt;
    Locality home;
    home.province = static_cast<int>(q->Get(0).toInt());
    home.locality = static_cast<int>(q->Get(1).toInt());
    home.provinceName = q->Get(2).toText();
    home.localityName = q->Get(3).toText();
    return home;
}

}  // namespace kodavi::home_locality
