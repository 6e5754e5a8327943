#include "printing/rdeclaracionjurada_new_mod.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "documents_fixture.h"

namespace kodavi {
namespace {

using testing::Amount;
using testing::PdfPages;
using testing::PdfWords;
using testing::Ymd;

class SwornDeclaration : public testing::DocumentsFixture {
protected:
    std::string Print(Money key) {
        std::string version;
        RDECLARACIONJURADA_NEW_MOD::Execute(db(), key, version);
        return version;
    }
};

TEST_F(SwornDeclaration, Explore) {
    const Money key = SaveDeed(1, 3, 10);
    Print(key);
    const std::string pdf = LastPdf("ddjj");
    auto pages = PdfPages(pdf);
    for (auto& p : pages) std::cout << p << "\n=========\n";
}

}  // namespace
}  // namespace kodavi
