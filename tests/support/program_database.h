#pragma once
// The program's database in a private folder, with TEMP and the grids'
// temporary database pointed there too, for tests that open real screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/database/dao.h"
#include "support/scripted_host.h"
#include "support/test_db.h"

namespace kodavi::testing {

// Opens a fresh VN_DATA.MDB in `dir` as the program's database and points
// TEMP at `dir`; when it goes, the database is closed, the grids' temporary
// database dropped and TEMP put back as it was.
class ScopedProgramDatabase {
public:
    explicit ScopedProgramDatabase(const TempDir& dir);
    ~ScopedProgramDatabase();
    ScopedProgramDatabase(const ScopedProgramDatabase&) = delete;
    ScopedProgramDatabase& operator=(const ScopedProgramDatabase&) = delete;
    Database& db();

private:
    std::optional<std::string> oldTemp_;
};

// A scripted host that also keeps every status text it was given.
class StatusRecordingHost : public ScriptedHost {
public:
    std::vector<std::pair<int, std::string>> statusLog;
    void SetStatusText(int panel, const std::string& text) override {
        statusLog.emplace_back(panel, text);
        ScriptedHost::SetStatusText(panel, text);
    }
    int DoneCount() const {
        return static_cast<int>(
            std::count(statusLog.begin(), statusLog.end(), std::make_pair(2, std::string("Done"))));
    }
    bool ShowedDone() const { return DoneCount() > 0; }
    int CountOf(const std::string& text) const {
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                               [&](const ShownMessage& m) { return m.text == text; }));
    }
    const ShownMessage* Find(const std::string& text) const {
        for (const auto& m : messages)
            if (m.text == text) return &m;
        return nullptr;
    }
};

// Screen tests on the program's database in a private folder, starting with
// no error left over from an earlier test.
class ProgramDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { program_.reset(); }
    Database& db() { return program_->db(); }

    TempDir dir;

private:
    std::optional<ScopedProgramDatabase> program_;
};

}  // namespace kodavi::testing
