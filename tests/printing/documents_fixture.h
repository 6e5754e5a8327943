#pragma once
// Saved declarations for the document tests: the program's database in a
// temporary folder with the rate tables, agents and persons, declarations
// built through the working tables and saved by the deed store, a fixed
// clock, the scripted host and the documents captured as they end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "deeds/deed_fixtures.h"
#include "deeds/deed_store.h"
#include "runtime/values/clock.h"
#include "runtime/reports/print_jobs.h"
#include "runtime/database/program_state.h"
#include "runtime/values/regional.h"
#include "support/calc_fixtures.h"
#include "support/pdf_text.h"
#include "support/program_database.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

// Keeps every delivered document.
class CaptureOutput : public print_jobs::ReportOutput {
public:
    int Deliver(const ReportDocument& doc) override {
        documents.push_back(doc);
        return 1;
    }
    std::vector<ReportDocument> documents;
};

class DocumentsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        program_.emplace(dir);
        previousOutput_ = print_jobs::SetReportOutput(output);
        SetRegional(RegionalSettings{});
        LoadRateTables(db());
        deed_fixtures::AddPartyReferences(db());
        // The agents' telephones and states, the parameters' date.
        db().Execute("UPDATE AGENTESSELLOS SET AgentesSellosTelefono = 'tel 4455', "
                     "AgentesSellosEstado = ?",
                     {Value(Money())});
        db().Execute("UPDATE PARAMETROS SET ParametrosParmFecha = ?, ParametrosTasaMinimo = ?",
                     {Value(Ymd(2019, 3, 14)), Value(Amount("120"))});
    }
    void TearDown() override {
        print_jobs::SetReportOutput(previousOutput_);
        SetRegional(RegionalSettings{});
        program_.reset();
    }
    Database& db() { return ProgramDatabase(); }

    // Saves the declaration of the working tables with header h.
    Money Save(const DeclarationHeader& h) {
        Money key;
        std::string answer;
        deed_save::Execute(db(), key, h, answer);
        EXPECT_EQ(answer, "T") << ::testing::PrintToString(host.MessageTexts());
        return key;
    }
    // A declaration of `parties` parties and `acts` acts shared among
    // `properties` properties, saved.
    Money SaveDeed(int parties, int properties, int acts,
                   DeclarationHeader h = deed_fixtures::SampleHeader()) {
        deed_fixtures::FillWorkingDeed(db(), parties, properties, acts);
        return Save(h);
    }
    // The last document as a PDF in the test's folder.
    std::string LastPdf(const std::string& name) {
        EXPECT_FALSE(output->documents.empty());
        if (output->documents.empty()) return {};
        return WritePdf(output->documents.back(), dir.file(name + ".pdf"));
    }

    TempDir dir;
    std::optional<kodavi::testing::ScopedProgramDatabase> program_;
    FixedClock clock{Date::fromYMDHMS(2024, 4, 15, 10, 20, 30)};
    ScriptedHost host;
    std::shared_ptr<CaptureOutput> output = std::make_shared<CaptureOutput>();

private:
    std::shared_ptr<print_jobs::ReportOutput> previousOutput_;
};

// Words of a page, in reading order.
inline std::vector<std::string> PageWords(const std::vector<PdfWord>& words, int page) {
    std::vector<std::string> out;
    for (const PdfWord& w : words)
        if (w.page == page) out.push_back(w.text);
    return out;
}

}  // namespace kodavi::testing
