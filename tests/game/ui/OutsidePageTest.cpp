// The outside-page opener hands over plain https: addresses only, and then only to its launcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "game/ui/OutsidePage.h"

namespace {

class OutsidePageTest : public qe::test::EngineTest {};

TEST_F(OutsidePageTest, OnlyPlainHttpsAddressesAreOpened) {
    struct Case {
        std::string address;
        bool safe;
    };
    const Case cases[] = {
        {"https://store.example/app", true},
        {"https://store.example/details?id=org.example.letters&hl=en", true},
        {"https://store.example/app#top", true},
        {"http://store.example/app", false},
        {"HTTPS://store.example/app", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://store.example/app;rm -rf ~", false},
        {"https://store.example/$(reboot)", false},
        {"https://store.example/`id`", false},
        {"https://store.example/a b", false},
        {"https://store.example/a\nb", false},
        {"https://store.example/a'b", false},
        {"https://store.example/a\"b", false},
        {"https://store.example/a|b", false},
        {"https://store.example/a>b", false},
        {"https://store.example/a\\b", false},
        {std::string("https://store.example/a\0b", 25), false},
        {"", false},
        {"https://store.example/" + std::string(3000, 'a'), false},
        {" https://store.example/app", false},
        {"-https://store.example/app", false},
    };
    std::vector<std::string> opened;
    OutsidePage::SetLauncher([&opened](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(OutsidePage::IsSafeAddress(c.address), c.safe);
        opened.clear();
        EXPECT_EQ(OutsidePage::Open(c.address), c.safe);
        EXPECT_EQ(opened.size(), c.safe ? 1u : 0u);
    }
}

}  // namespace
