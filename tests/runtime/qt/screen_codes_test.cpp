// docs/screen-codes.md is the one table from a screen's code to its class and
// file: it must name exactly the screens the program registers, and apart
// the few that only the screen knowing their class opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/screen_registrations.h"
#include "runtime/screens/screen.h"
#include "runtime/screens/screen_registry.h"
#include "runtime/shell/call_by_name.h"

namespace kodavi {
namespace {

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// docs/screen-codes.md: the registered screens first, then, under this
// heading, the screens opened only by the screen that knows their class.
constexpr const char* kDirectHeading = "## Opened directly";

struct Listed {
    std::string code, cls, file;
};

// The rows of a table (code, class, header file), each checked against its
// header: the class is declared there and carries the code as its kCode.
std::vector<Listed> CheckedRows(const std::string& root, const std::string& table) {
    std::vector<Listed> rows;
    const std::regex row(R"(\|\s*`([^`]+)`\s*\|\s*`([^`]+)`\s*\|\s*`([^`]+)`\s*\|)");
    for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
        Listed l{(*it)[1], (*it)[2], (*it)[3]};
        const std::string header = ReadFile(root + "/" + l.file);
        EXPECT_NE(header.find("class " + l.cls + " "), std::string::npos)
            << l.code << ": " << l.file << " declares no class " << l.cls;
        EXPECT_NE(header.find("kCode = \"" + l.code + "\""), std::string::npos)
            << l.code << ": " << l.cls << " does not carry its code";
        rows.push_back(std::move(l));
    }
    return rows;
}

// The registered table and the table of screens opened directly.
std::pair<std::string, std::string> Tables(const std::string& root) {
    const std::string doc = ReadFile(root + "/docs/screen-codes.md");
    const size_t apart = doc.find(kDirectHeading);
    if (apart == std::string::npos) return {doc, ""};
    return {doc.substr(0, apart), doc.substr(apart)};
}

TEST(ScreenCodes, TheTableNamesEveryRegisteredScreenWithItsClassAndFile) {
    RegisterProgramScreens();
    const std::string root = KODAVI_SOURCE_DIR;
    const std::string table = Tables(root).first;
    ASSERT_FALSE(table.empty());

    std::set<std::string> documented;
    for (const Listed& l : CheckedRows(root, table))
        EXPECT_TRUE(documented.insert(Upper(l.code)).second) << l.code << " is listed twice";
    const auto registered = RegisteredScreenNames();
    const std::set<std::string> names(registered.begin(), registered.end());
    for (const auto& name : names)
        EXPECT_TRUE(documented.count(name)) << name << " is registered but not in docs/screen-codes.md";
    for (const auto& code : documented)
        EXPECT_TRUE(names.count(code)) << code << " is in docs/screen-codes.md but not registered";
}

// A screen class that is not registered is opened only by the screen that
// knows its class; the table of those names each, so a screen added without
// its registration is caught: every kCode of the sources (outside comments)
// is registered or listed there, and nothing listed there is registered.
TEST(ScreenCodes, EveryScreenWithACodeIsRegisteredOrOpenedDirectly) {
    RegisterProgramScreens();
    const std::string root = KODAVI_SOURCE_DIR;
    const std::string table = Tables(root).second;
    ASSERT_FALSE(table.empty()) << "docs/screen-codes.md has no \"" << kDirectHeading << "\"";

    const auto registered = RegisteredScreenNames();
    std::set<std::string> known(registered.begin(), registered.end());
    for (const Listed& l : CheckedRows(root, table)) {
        EXPECT_FALSE(known.count(Upper(l.code)))
            << l.code << " is registered: it belongs in the first table";
        known.insert(Upper(l.code));
    }

    const std::regex code(R"re(kCode\s*=\s*"([^"]+)")re");
    int codes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "/src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::istringstream lines(ReadFile(entry.path().string()));
        for (std::string line; std::getline(lines, line);) {
            const size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
            std::smatch m;
            if (!std::regex_search(line, m, code)) continue;
            ++codes;
            EXPECT_TRUE(known.count(Upper(m[1])))
                << m[1] << " (" << entry.path().lexically_relative(root).string()
                << ") is neither registered nor listed in docs/screen-codes.md as opened directly";
        }
    }
    EXPECT_GE(codes, static_cast<int>(known.size()));
}

// The name a screen is opened by is the name it carries: its status texts,
// scripts and menu states go by Name(), so a constructor writing another
// code than its class's kCode would go unnoticed by the table above.
TEST(ScreenCodes, EveryRegisteredScreenCarriesTheNameItIsOpenedBy) {
    RegisterProgramScreens();
    for (const auto& name : RegisteredScreenNames()) {
        Screen* screen = RegisteredScreen(name);
        ASSERT_NE(screen, nullptr) << name << " has no screen object";
        EXPECT_EQ(Upper(screen->Name()), name) << name << " opens a screen of another name";
    }
}

// Every name the by-name call knows reaches an object of the program, but
// one: no procedure empties the exemptions (the user keeps them by hand).
TEST(ScreenCodes, EveryNameOfTheByNameCallReachesAnObjectButTheExemptionsReset) {
    RegisterProgramScreens();
    std::vector<std::string> unanswered;
    for (const auto& name : screen_dispatch::CallableNames()) {
        const auto target = screen_dispatch::TargetOf(name);
        if (target == screen_dispatch::CallTarget::None) unanswered.push_back(name);
        else
            EXPECT_EQ(target, name.front() == 'P' ? screen_dispatch::CallTarget::Procedure
                                                  : screen_dispatch::CallTarget::Screen)
                << name;
    }
    EXPECT_EQ(unanswered, std::vector<std::string>{"PRESETEXENCIONES"});
}

}  // namespace
}  // namespace kodavi
