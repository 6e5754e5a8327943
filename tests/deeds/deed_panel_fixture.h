#pragma once
// The deed panel's test bed: a fresh program database with the reference
// tables a notary needs (parameters, an active agent, capacities, a
// calendar, interest rates), today fixed at 15/04/2024, and stand-ins for the
// party and property dialogs and the act panel that answer what the test
// queues.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "acts/working_tables.h"
#include "deeds/deed_store.h"
#include "deeds/deed_panel.h"
#include "deed_fixtures.h"
#include "runtime/values/clock.h"
#include "runtime/database/program_state.h"
#include "runtime/screens/screen_registry.h"
#include "support/calc_fixtures.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::deed_panel {

using deed_fixtures::AddDollar;
using deed_fixtures::AddDollarRate;
using deed_fixtures::M;
using testing::Ymd;
using W = DeedPanel;

struct PartyAnswer {
    std::string cancel = "F";
    Money person;
    std::string name;
    int16_t cap = 1;
    std::string capDet = "VENDEDOR";
    int16_t counterpart = 2;
    int16_t optional = 0;
};

struct PropertyAnswer {
    std::string cancel = "F";
    Money partida, certificado, certLib, valuacion, nControl;
};

struct ActAnswer {
    std::string cancel = "F";
    WorkingAct act;
    int16_t valuation = 0;
};

// An act as the act panel hands it back: tax and fee, their interest flags.
inline WorkingAct Act(int16_t code, Money tax, Money fee, int16_t taxInterest,
                      int16_t feeInterest) {
    WorkingAct a;
    a.actoId = code;
    a.actoDetalle = "ACTO " + std::to_string(code);
    a.tasaId = 10;
    a.tasaDetalle = "TASA GENERAL";
    a.totalImpuesto = tax;
    a.totTasa = fee;
    a.total = tax + fee;
    a.alicInteres = taxInterest;
    a.tasaInteres = feeInterest;
    return a;
}

class DeedPanelTest : public ::testing::Test {
public:
    DeedPanelTest() : clock_(Ymd(2024, 4, 15)) {
        program_.emplace(dir_);
        Database& db = ProgramDatabase();
        deed_fixtures::AddPartyReferences(db);  // persons and agents 1 and 2, currency 1
        testing::LoadCalendar(db);
        testing::LoadInterestTable(db);
        testing::AddParametersRow(db, 1);
        db.Execute(
            "UPDATE PARAMETROS SET ParametrosAgente = ?, ParametrosParmFecha = ?, "
            "ParametrosPeriodo = 15, ParametrosPeriodoDoc = 10, ParametrosPorcEscribanos = ?",
            {Value(Money::fromInt(1)), Value(Ymd(2024, 1, 2)), Value(Money::fromInt(2))});
        seller_ = deed_fixtures::AddPerson(db, "GOMEZ ANA");
        buyer_ = deed_fixtures::AddPerson(db, "PEREZ LUIS");
        RegisterScreen("WCARGACONTRATANTES", [this](std::vector<Value>& a) {
            ++partyCalls;
            if (parties.empty()) return;
            const PartyAnswer p = parties.front();
            parties.pop_front();
            a[0] = Value(p.cancel);
            a[1] = Value(p.person);
            a[2] = Value(p.name);
            a[3] = Value(static_cast<int>(p.cap));
            a[4] = Value(p.capDet);
            a[5] = Value(static_cast<int>(p.counterpart));
            a[6] = Value(static_cast<int>(p.optional));
        });
        RegisterScreen("WCARGAINMUEBLES", [this](std::vector<Value>& a) {
            ++propertyCalls;
            if (properties.empty()) return;
            const PropertyAnswer p = properties.front();
            properties.pop_front();
            a[0] = Value(p.cancel);
            a[1] = Value(p.partida);
            a[2] = Value(p.certificado);
            a[3] = Value(p.certLib);
            a[4] = Value(p.valuacion);
            a[6] = Value(p.nControl);
        });
        deed_panel_testing::SetActPanel([this](ActPanelCall& call) {
            actCalls.push_back(call);
            if (acts.empty()) return;
            const ActAnswer a = acts.front();
            acts.pop_front();
            call.result = a.cancel;
            call.act = a.act;
            call.valuationFlag = a.valuation;
        });
    }
    ~DeedPanelTest() override {
        deed_panel_testing::SetActPanel({});
        program_.reset();
    }

    Database& db() { return ProgramDatabase(); }

    void QueueSellerAndBuyer() {
        parties.push_back({.person = seller_, .name = "GOMEZ ANA"});
        parties.push_back({.person = buyer_, .name = "PEREZ LUIS", .cap = 2,
                           .capDet = "COMPRADOR", .counterpart = 1});
    }
    void QueueProperty() {
        properties.push_back({.partida = Money::fromInt(1001), .certificado = Money::fromInt(2001),
                              .certLib = Money::fromInt(3001), .valuacion = M(250000),
                              .nControl = Money::fromInt(4001)});
    }
    // Two acts: taxes 600.00 and 400.00, fees 50.00 (with interest) and 30.00.
    void QueueTwoActs() {
        acts.push_back({.act = Act(100, M(600), M(50), 1, 1), .valuation = 1});
        acts.push_back({.act = Act(101, M(400), M(30), 0, 0)});
    }

    // Types a header field and leaves it for the next one (its rule runs).
    static void Enter(Screen& s, const char* field, const std::string& text,
                      const char* next = W::kObservation) {
        s.UserFocus(field);
        s.UserType(field, text);
        s.UserFocus(next);
    }

    // Fills a whole new deed on the panel: number 123, deed date 01/03/2024,
    // seller and buyer, one property, two acts.
    void FillNewDeed(Screen& s) {
        QueueSellerAndBuyer();
        QueueProperty();
        QueueTwoActs();
        Enter(s, W::kNumber, "123", W::kDeedDate);
        Enter(s, W::kDeedDate, "01/03/2024");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_contratantemas");
        s.UserClick("Btn_inmueblemas");
        s.UserClick("Btn_impuestomas");
        s.UserClick("Btn_impuestomas");
    }

    // Saves a deed through the panel and returns its key.
    Money SaveNewDeed(testing::ScriptedHost& host) {
        host.OnScreen("WESCRITURAS", [this](Screen& s) {
            FillNewDeed(s);
            s.UserClick("Btn_enter");
        });
        return OpenNewDeed();
    }

    // Opens the panel for a new deed; returns the key it hands back.
    static Money OpenNewDeed() {
        Money key;
        std::string mode = "A";
        ScreenInstance<DeedPanel>().VNObjDsp(key, mode);
        return key;
    }

    static W& Panel(Screen& s) { return static_cast<W&>(s); }

    std::deque<PartyAnswer> parties;
    std::deque<PropertyAnswer> properties;
    std::deque<ActAnswer> acts;
    int partyCalls = 0, propertyCalls = 0;
    std::vector<ActPanelCall> actCalls;
    Money seller_, buyer_;

private:
    testing::TempDir dir_;
    std::optional<kodavi::testing::ScopedProgramDatabase> program_;
    FixedClock clock_;
};

}  // namespace kodavi::deed_panel
