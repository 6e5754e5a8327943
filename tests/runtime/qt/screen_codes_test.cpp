// docs/screen-codes.md is the one table from a screen's code to its class and
// file: it must name exactly the screens the program registers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

TEST(ScreenCodes, TheTableNamesEveryRegisteredScreenWithItsClassAndFile) {
    RegisterProgramScreens();
    const std::string root = KODAVI_SOURCE_DIR;
    const std::string table = ReadFile(root + "/docs/screen-codes.md");
    ASSERT_FALSE(table.empty());

    std::set<std::string> documented;
    const std::regex row(R"(\|\s*`([^`]+)`\s*\|\s*`([^`]+)`\s*\|\s*`([^`]+)`\s*\|)");
    for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
        const std::string code = (*it)[1], cls = (*it)[2], file = (*it)[3];
        EXPECT_TRUE(documented.insert(Upper(code)).second) << code << " is listed twice";
        const std::string header = ReadFile(root + "/" + file);
        EXPECT_NE(header.find("class " + cls + " "), std::string::npos)
            << code << ": " << file << " declares no class " << cls;
        EXPECT_NE(header.find("kCode = \"" + code + "\""), std::string::npos)
            << code << ": " << cls << " does not carry its code";
    }
    const auto registered = RegisteredScreenNames();
    const std::set<std::string> names(registered.begin(), registered.end());
    for (const auto& name : names)
        EXPECT_TRUE(documented.count(name)) << name << " is registered but not in docs/screen-codes.md";
    for (const auto& code : documented)
        EXPECT_TRUE(names.count(code)) << code << " is in docs/screen-codes.md but not registered";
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
