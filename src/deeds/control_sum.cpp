/*
 * Turns a stored declaration into its control checksum. ReadControlValues finds the header row by
 * key in DECJURESCRIBANOSSELLOS. ControlString joins fourteen numeric components into one string.
 * Execute resets the sum, then runs char_checksum over that string, so a missing row yields 0.
 */
#include "deeds/control_sum.h"

#include "deeds/char_checksum.h"
#include "runtime/values/field_text.h"
#include "runtime/values/trim.h"

namespace kodavi::control_sum {

namespace {

// value × 100 as a whole number in the width, blanks removed.
std::string Component(Money value, int width) {
    // Scaling by 100 keeps two decimals as digits: 12.34 becomes 1234, formatted with no decimals.
    // Trimming removes the width's blanks so the components abut.
    return TrimBlanks(field_text::NumToStr(value * 100, width, 0));
}

}  // namespace

std::string ControlString(const ControlValues& v) {
    std::string s;
    // The first two components are built from zero whatever the row holds.
    s += Component(Money(), 10);
    s += Component(Money(), 11);
    s += Component(v.escritura, 10);
    s += Component(Money::fromInt(v.rectific), 2);
    s += Component(v.taf, 12);
    s += Component(v.cef, 12);
    s += Component(v.actaAlic, 12);
    s += Component(v.tfojasI, 12);
    s += Component(v.interesA, 12);
    s += Component(v.ttf, 12);
    s += Component(v.actaTas, 12);
    s += Component(v.tfojasT, 12);
    s += Component(v.interesT, 12);
    s += Component(v.tgf, 12);
    return TrimBlanks(s);
}

std::optional<ControlValues> ReadControlValues(Database& db, Money key) {
    auto rs = db.OpenTable("DECJURESCRIBANOSSELLOS", "IDECJURESCRIBANOSSELLOS");
    // A ">=" seek can land on a later key when the asked one is absent. The id check below rejects
    // that row, so a missing key gives nullopt.
    rs->Seek(">=", {Value(key)});
    if (rs->NoMatch() || !rs->HasCurrent() || rs->Eof()) return std::nullopt;
    if (rs->Get("DecJurEscribanosSellosid").toMoney() != key) return std::nullopt;
    ControlValues v;
    v.escritura = rs->Get("DecJurEscribanosSellosEscritur").toMoney();
    v.rectific = static_cast<int>(rs->Get("DecJurEscribanosSellosRectific").toInt());
    v.taf = rs->Get("DecJurEscribanosSellosTAF").toMoney();
    v.cef = rs->Get("DecJurEscribanosSellosCEF").toMoney();
    v.actaAlic = rs->Get("DecJurEscribanosSellosACtaAlic").toMoney();
    v.tfojasI = rs->Get("DecJurEscribanosSellosTFojasI").toMoney();
    v.interesA = rs->Get("DecJurEscribanosSellosInteresA").toMoney();
    v.ttf = rs->Get("DecJurEscribanosSellosTTF").toMoney();
    v.actaTas = rs->Get("DecJurEscribanosSellosACtaTas").toMoney();
    v.tfojasT = rs->Get("DecJurEscribanosSellosTFojasT").toMoney();
    v.interesT = rs->Get("DecJurEscribanosSellosInteresT").toMoney();
    v.tgf = rs->Get("DecJurEscribanosSellosTGF").toMoney();
    return v;
}

void Execute(Database& db, Money key, Money& sum) {
    // Reset first: char_checksum::Execute only adds, so without this the caller's old value would
    // leak in.
    sum = Money();
    const auto values = ReadControlValues(db, key);
    if (!values) return;
    char_checksum::Execute(ControlString(*values), sum);
}

}  // namespace kodavi::control_sum
