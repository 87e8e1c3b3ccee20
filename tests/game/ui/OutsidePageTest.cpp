// The door to pages outside the game: which addresses pass, that a refused one never reaches the opener, and
// that the desktop's opener gets the address as one untouched argument, with no shell in between.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestEngine.h"
#include "game/ui/OutsidePage.h"

namespace qe::test {
namespace {

// The checks go from the inside out: IsSafeAddress alone against a table, then Open with a
// launcher that records what gets through, then OpenWithDesktop starting a real process. In the
// last one a script takes the opener's place through PATH and leaves its arguments in a file,
// which the test waits for and reads back. PATH belongs to the whole process, so it is put back
// before the first assertion can leave the test.
TEST(OutsidePageTest, OnlyPlainHttpsAddressesAreSafe) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://store.example/apps/details?id=org.example.letters&hl=en", true},
        {"https://store.example", true},
        {"https://store.example:8443/a/b#top", true},
        {"https://apps.example/app/letters/id123?mt=8&a%20b", true},
        {"http://store.example/apps", false},
        {"HTTPS://store.example/apps", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https:/store.example", false},
        {"https://", false},
        {"https://:443/x", false},
        {"https://-store.example/", false},
        {"https://user@store.example/", false},
        {"https://store.example:/x", false},
        {"https://store.example:123456/x", false},
        {"https://store.example/a;touch${IFS}/tmp/x", false},
        {"https://store.example/$(reboot)", false},
        {"https://store.example/`id`", false},
        {"https://store.example/a' -e 'x", false},
        {"https://store.example/a\" b", false},
        {"https://store.example/a b", false},
        {"https://store.example/a|b", false},
        {"https://store.example/a>b", false},
        {"https://store.example/a\\b", false},
        {"https://store.example/a\nb", false},
        {"https://store.example/a\x7f", false},
        {"https://st\xc3\xb6re.example/", false},
        {"https:///etc/passwd", false},
        {"", false},
        {" https://store.example/app", false},
        {"-https://store.example/app", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(OutsidePage::IsSafeAddress(c.url), c.safe);
    }
    // The prefix has 22 characters, so this address is 2070 long; each character would pass by
    // itself, and the length alone must refuse it.
    EXPECT_FALSE(OutsidePage::IsSafeAddress("https://store.example/" + std::string(2048, 'a')));
    // The explicit length keeps the zero byte: 22 for the prefix, then a, the zero and b make 25.
    // Without it the string would end after the a and the case would test an ordinary address.
    EXPECT_FALSE(OutsidePage::IsSafeAddress(std::string("https://store.example/a\0b", 25)));
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the cases that need the engine and
// its log get a suite of their own.
class OutsidePageRunTest : public EngineTest {};

TEST_F(OutsidePageRunTest, ARefusedAddressNeverReachesTheOpener) {
    std::vector<std::string> opened;
    OutsidePage::SetLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_FALSE(OutsidePage::Open("javascript:alert(1)"));
    EXPECT_FALSE(OutsidePage::Open(""));
    EXPECT_TRUE(OutsidePage::Open("https://store.example/a"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/a"}));
    // One warning for each of the two refusals, and none for the address that was opened.
    EXPECT_EQ(log_.count(LogLevel::Warning, "not opening"), 2u);
}

TEST_F(OutsidePageRunTest, TheDesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open first on the PATH writes down each argument it was given, one per line.
    const std::string bin = TempDir() + "/bin";
    const std::string record = TempDir() + "/args";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin + "/xdg-open");
        // The script writes to a temporary name and renames it at the end, so once the record
        // exists it is complete.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record << ".tmp'\nmv '"
               << record << ".tmp' '" << record << "'\n";
    }
    chmod((bin + "/xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The old PATH stays behind the new directory because the script itself still needs to find
    // mv.
    setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
    // A shell would end the command at the unquoted &, leaving an address that stops after
    // org.example.letters.
    const std::string url = "https://store.example/apps/details?id=org.example.letters&hl=en#x";
    const bool started = OutsidePage::OpenWithDesktop(url);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);

    std::string line, lines;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The script may still be running when OpenWithDesktop returns. If it never writes the record,
    // the read below finds no lines and the count check fails.
    while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(record);
    int count = 0;
    while (std::getline(in, line)) {
        lines += line;
        ++count;
    }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(lines, url);
}

}  // namespace
}  // namespace qe::test
