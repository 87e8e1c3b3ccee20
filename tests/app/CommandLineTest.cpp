// The command line: options as typed, and clear refusals of what is mistyped.
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/WindowRules.h"

namespace quibo {
namespace {

TEST(CommandLineTest, ParsesOptions) {
    std::string error;
    auto o = ParseCommandLine(
        {"--headless", "--frames", "12", "--seconds", "2.5", "--window", "1280x800", "--screenshots", "shots",
         "--every", "15", "--seed", "7", "--scene", "Playground", "--tap", "512,600@3.5"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 12);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->windowWidth, 1280);
    EXPECT_EQ(o->windowHeight, 800);
    EXPECT_EQ(o->windowMode, AppOptions::WindowMode::Windowed);
    EXPECT_EQ(o->screenshotsDir, "shots");
    EXPECT_EQ(o->every, 15);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->scene, "Playground");
    ASSERT_EQ(o->taps.size(), 1u);
    EXPECT_EQ(o->taps[0].x, 512);
    EXPECT_EQ(o->taps[0].y, 600);
    EXPECT_DOUBLE_EQ(o->taps[0].atSeconds, 3.5);
}

TEST(CommandLineTest, TheGrownUpsOptionsForARun) {
    std::string error;
    auto none = ParseCommandLine({}, error);
    ASSERT_TRUE(none) << error;
    EXPECT_EQ(none->timeLimitMinutes, -1) << "without the option the saved limit holds";
    EXPECT_FALSE(none->phonics);
    auto o = ParseCommandLine({"--time-limit", "0", "--phonics", "--letters-case", "small"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->timeLimitMinutes, 0);
    EXPECT_TRUE(o->phonics);
    EXPECT_EQ(o->lettersCase, "small");
    EXPECT_FALSE(none->lettersCase) << "nor the saved letter case";
}

TEST(CommandLineTest, KioskIsFullScreen) {
    std::string error;
    auto o = ParseCommandLine({"--kiosk"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->kiosk);
    EXPECT_EQ(o->windowMode, AppOptions::WindowMode::Fullscreen);
    EXPECT_FALSE(ParseCommandLine({}, error)->kiosk);
}

// Each mistake is one line that names the option, what it takes and what was typed instead.
TEST(CommandLineTest, RefusesMistypedValuesWithTheirOwnLine) {
    const std::string window =
        "--window expects WIDTHxHEIGHT in pixels, each from 64 to 16384, e.g. 1280x800";
    const std::string tap = "--tap expects X,Y@SECONDS in game-screen pixels, e.g. 512,600@3.5";
    const std::string letter = "--letter expects one letter from A to Z, e.g. --letter C";
    const std::string letters =
        "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. C,K,Z";
    const std::string frames = "--frames expects a whole number of frames from 0 to 100000000";
    const std::string tooSmall =
        " is too small: the smallest window is 528x297, where every button can still be tapped";
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        // what is no option at all
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"C"}, "unexpected 'C': every option starts with -"},
        {{"--headless", ""}, "unexpected '': every option starts with -"},
        {{"--window=800x600"}, "--window=800x600: give the value after a space, --window 800x600"},
        {{"--mute=yes"}, "unknown option --mute=yes"},
        // a value missing
        {{"--frames"}, "--frames needs a value: --frames N"},
        {{"--letter"}, "--letter needs a value: --letter L"},
        {{"--headless", "--window"}, "--window needs a value: --window WxH"},
        // malformed, or out of range
        {{"--frames", "12x"}, frames + ", not '12x'"},
        {{"--frames", "-3"}, frames + ", not '-3'"},
        {{"--frames", "100000001"}, frames + ", not '100000001'"},
        {{"--frames", ""}, frames + ", not ''"},
        {{"--window", "800"}, window + ", not '800'"},
        {{"--window", "800x"}, window + ", not '800x'"},
        {{"--window", "0x600"}, window + ", not '0x600'"},
        {{"--window", "20000x600"}, window + ", not '20000x600'"},
        {{"--seconds", "soon"}, "--seconds expects a number of seconds from 0 to 10000000, not 'soon'"},
        {{"--seconds", "nan"}, "--seconds expects a number of seconds from 0 to 10000000, not 'nan'"},
        {{"--every", "0"}, "--every expects a whole number of frames from 1 to 1000000, not '0'"},
        {{"--seed", "1e9999"}, "--seed expects a whole number from 0 to 2147483647, not '1e9999'"},
        {{"--tap", "5,5"}, tap + ", not '5,5'"},
        {{"--tap", "a,b@1"}, tap + ", not 'a,b@1'"},
        {{"--tap", "5,5@-1"}, tap + ", not '5,5@-1'"},
        {{"--letter", "AB"}, letter + ", not 'AB'"},
        {{"--letter", "1"}, letter + ", not '1'"},
        {{"--letter", "@"}, letter + ", not '@'"},
        {{"--letter", "["}, letter + ", not '['"},
        {{"--letter", ""}, letter + ", not ''"},
        // a window too small for a finger, on either side
        {{"--window", "527x400"}, "--window 527x400" + tooSmall},
        {{"--window", "1280x296"}, "--window 1280x296" + tooSmall},
        {{"--window", "320x240", "--windowed"}, "--window 320x240" + tooSmall},
        {{"--headless", "--window", "10x10"}, window + ", not '10x10'"},
        // a kiosk is full screen on a real display
        {{"--kiosk", "--windowed"}, "--kiosk is always full screen; leave out --windowed and --window"},
        {{"--window", "800x600", "--kiosk"},
         "--kiosk is always full screen; leave out --windowed and --window"},
        {{"--kiosk", "--headless"}, "--kiosk needs a display; it cannot be combined with --headless"},
        // the players
        {{"--autoplay-rounds", "0"}, "--autoplay-rounds expects a whole number from 1 to 10000, not '0'"},
        {{"--autoplay-rounds", "two"}, "--autoplay-rounds expects a whole number from 1 to 10000, not 'two'"},
        {{"--autoplay-letters", "C,,K"}, letters + ", not 'C,,K'"},
        {{"--autoplay-letters", "C,K,C"}, letters + ", not 'C,K,C'"},
        {{"--autoplay-letters", "CK"}, letters + ", not 'CK'"},
        {{"--autoplay-letters", ""}, letters + ", not ''"},
        {{"--monkey", "0"}, "--monkey expects a number of seconds above 0, at most 10000000, not '0'"},
        {{"--monkey", "-5"}, "--monkey expects a number of seconds above 0, at most 10000000, not '-5'"},
        {{"--autoplay", "--monkey", "60"}, "--autoplay and --monkey are two different players; choose one"},
        {{"--autoplay", "--letter", "C"},
         "--autoplay starts from the logo and finds its own way; leave out --letter, --scene and --tap"},
        {{"--autoplay-child", "--tap", "5,5@1"},
         "--autoplay starts from the logo and finds its own way; leave out --letter, --scene and --tap"},
        {{"--time-limit", "-1"}, "--time-limit expects a whole number of minutes from 0 to 1440, not '-1'"},
        {{"--time-limit", "1441"},
         "--time-limit expects a whole number of minutes from 0 to 1440, not '1441'"},
        {{"--time-limit", "ten"}, "--time-limit expects a whole number of minutes from 0 to 1440, not 'ten'"},
        {{"--letters-case", "Capital"}, "--letters-case expects capital, small or both"},
        {{"--letters-case", ""}, "--letters-case expects capital, small or both"},
    };
    for (const auto& [args, line] : bad) {
        std::string error, typed;
        for (const auto& a : args) typed += a + " ";
        EXPECT_FALSE(ParseCommandLine(args, error)) << typed;
        EXPECT_EQ(error, line) << typed;
        EXPECT_EQ(error.find('\n'), std::string::npos) << typed;
    }
}

// The smallest window is taken, on both sides, and --help gives it as it is; off screen, less is.
TEST(CommandLineTest, TheSmallestWindowIsTakenAndNamedInTheHelp) {
    std::string error;
    const std::string smallest = std::to_string(kSmallestWindow.w) + "x" + std::to_string(kSmallestWindow.h);
    auto o = ParseCommandLine({"--window", smallest}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, kSmallestWindow.w);
    EXPECT_EQ(o->windowHeight, kSmallestWindow.h);
    EXPECT_NE(CommandLineHelp().find("(a window at least " + smallest + ")"), std::string::npos);
    // Off screen no one taps, and a smaller frame is drawn faster.
    o = ParseCommandLine({"--window", "320x240", "--headless"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->windowWidth, 320);
    EXPECT_TRUE(LargeEnough(kSmallestWindow.w, kSmallestWindow.h));
    EXPECT_FALSE(LargeEnough(kSmallestWindow.w - 1, 4000));
    EXPECT_FALSE(LargeEnough(4000, kSmallestWindow.h - 1));
}

TEST(CommandLineTest, LetterIsEitherCaseAndDefaultsToNone) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"A", 0}, {"a", 0}, {"c", 2}, {"Z", 25}, {"z", 25}};
    for (const auto& [typed, index] : cases) {
        std::string error;
        auto o = ParseCommandLine({"--letter", typed}, error);
        ASSERT_TRUE(o) << typed << ": " << error;
        EXPECT_EQ(o->letter, index) << typed;
        EXPECT_TRUE(o->scene.empty()) << typed;
    }
    std::string error;
    EXPECT_EQ(ParseCommandLine({}, error)->letter, -1);
}

TEST(CommandLineTest, PlayerOptionsSetThePlayer) {
    struct Case {
        std::vector<std::string> args;
        bool autoplay, child;
        int rounds;
        std::vector<int> letters;
        double monkey;
    } cases[] = {
        {{}, false, false, 1, {}, -1.0},
        {{"--autoplay"}, true, false, 1, {}, -1.0},
        {{"--autoplay-child"}, true, true, 1, {}, -1.0},
        {{"--autoplay-rounds", "2"}, true, false, 2, {}, -1.0},
        {{"--autoplay-letters", "c,K,Z"}, true, false, 1, {2, 10, 25}, -1.0},
        {{"--autoplay-letters", "B"}, true, false, 1, {1}, -1.0},
        {{"--monkey", "60", "--letter", "C"}, false, false, 1, {}, 60.0},
    };
    for (const Case& c : cases) {
        std::string error, typed;
        for (const auto& a : c.args) typed += a + " ";
        auto o = ParseCommandLine(c.args, error);
        ASSERT_TRUE(o) << typed << error;
        EXPECT_EQ(o->autoplay, c.autoplay) << typed;
        EXPECT_EQ(o->autoplayChild, c.child) << typed;
        EXPECT_EQ(o->autoplayRounds, c.rounds) << typed;
        EXPECT_EQ(o->autoplayLetters, c.letters) << typed;
        EXPECT_DOUBLE_EQ(o->monkeySeconds, c.monkey) << typed;
    }
}

}  // namespace
}  // namespace quibo
