// The command line: options as typed, and clear refusals of what is mistyped.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace quibo {
namespace {

// Feeds ready-split argument lists, without a program name, to ParseCommandLine and checks both
// outcomes: a result that tests true and holds the options, or an empty one with an exact message
// left in `error`. Accepted lines are checked field by field, including the values that stand when
// an option is left out. Refusals and player options run from tables, where each row gets its own
// `error` and joins its arguments into `typed`, so a failing row can be recognised in the output.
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
    // Neither --windowed nor a mode was typed: giving a size with --window is enough to select a
    // window.
    EXPECT_EQ(o->windowMode, AppOptions::WindowMode::Windowed);
    EXPECT_EQ(o->screenshotsDir, "shots");
    EXPECT_EQ(o->every, 15);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->scene, "Playground");
    // An ASSERT, because taps[0] below would read past the end of an empty vector.
    ASSERT_EQ(o->taps.size(), 1u);
    EXPECT_EQ(o->taps[0].x, 512);
    EXPECT_EQ(o->taps[0].y, 600);
    EXPECT_DOUBLE_EQ(o->taps[0].atSeconds, 3.5);
}

// Parses an empty line and a full one, so that "not given" stays distinct from every value that
// can be typed. A time limit of 0 is a legal choice and must not look like a missing option.
TEST(CommandLineTest, TheGrownUpsOptionsForARun) {
    std::string error;
    auto none = ParseCommandLine({}, error);
    ASSERT_TRUE(none) << error;
    // -1 is free to mean "not given" because typing it is refused: the accepted range is 0 to
    // 1440.
    EXPECT_EQ(none->timeLimitMinutes, -1) << "without the option the saved limit holds";
    EXPECT_FALSE(none->phonics);
    auto o = ParseCommandLine({"--time-limit", "0", "--phonics", "--letters-case", "small"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->timeLimitMinutes, 0);
    EXPECT_TRUE(o->phonics);
    EXPECT_EQ(o->lettersCase, "small");
    // lettersCase is tested for presence here and compared as text above, so unset differs from
    // any typed case. `none` comes from the earlier call, and parsing a second line must leave it
    // as it was.
    EXPECT_FALSE(none->lettersCase) << "nor the saved letter case";
}

TEST(CommandLineTest, KioskIsFullScreen) {
    std::string error;
    auto o = ParseCommandLine({"--kiosk"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->kiosk);
    // No mode was typed; --kiosk has to set it by itself.
    EXPECT_EQ(o->windowMode, AppOptions::WindowMode::Fullscreen);
    EXPECT_FALSE(ParseCommandLine({}, error)->kiosk);
}

// Each row pairs a command line with the whole message it must produce. Besides plain typing
// mistakes, the rows cover values just past a limit, options that exclude each other, and lists
// with an empty, repeated or overlong item.
TEST(CommandLineTest, RefusesMistypedValuesWithTheirOwnLine) {
    // Some rows sit on an edge on purpose: "@" and "[" are the ASCII neighbours of A and Z, 1441
    // is one past the largest time limit, and "nan" is text that standard number parsing accepts.
    // The kiosk conflict is tried with --kiosk first and last, so the check can't depend on the
    // order of the options.
    const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "--frames expects a whole number"},
        {{"--frames", "-3"}, "--frames expects a whole number"},
        {{"--window", "800"}, "--window expects WIDTHxHEIGHT, each from 64 to 16384, e.g. 1280x800"},
        {{"--window", "10x10"}, "--window expects WIDTHxHEIGHT, each from 64 to 16384, e.g. 1280x800"},
        {{"--seconds", "soon"}, "--seconds expects a number of seconds"},
        {{"--seconds", "nan"}, "--seconds expects a number of seconds"},
        {{"--every", "0"}, "--every expects a whole number of frames, at least 1"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seed", "1e9999"}, "--seed expects a whole number"},
        {{"--tap", "5,5"}, "--tap expects X,Y@SECONDS in game-screen pixels, e.g. 512,600@3.5"},
        {{"--tap", "a,b@1"}, "--tap expects X,Y@SECONDS in game-screen pixels, e.g. 512,600@3.5"},
        {{"--tap", "5,5@-1"}, "--tap expects X,Y@SECONDS in game-screen pixels, e.g. 512,600@3.5"},
        {{"--letter"}, "--letter needs a value"},
        {{"--letter", "AB"}, "--letter expects one letter from A to Z, e.g. --letter C"},
        {{"--letter", "1"}, "--letter expects one letter from A to Z, e.g. --letter C"},
        {{"--letter", "@"}, "--letter expects one letter from A to Z, e.g. --letter C"},
        {{"--letter", "["}, "--letter expects one letter from A to Z, e.g. --letter C"},
        {{"--letter", ""}, "--letter expects one letter from A to Z, e.g. --letter C"},
        // a kiosk is full screen on a real display
        {{"--kiosk", "--windowed"}, "--kiosk is always full screen; leave out --windowed and --window"},
        {{"--window", "800x600", "--kiosk"},
         "--kiosk is always full screen; leave out --windowed and --window"},
        {{"--kiosk", "--headless"}, "--kiosk needs a display; it cannot be combined with --headless"},
        // the players
        {{"--autoplay-rounds", "0"}, "--autoplay-rounds expects a whole number from 1 to 10000"},
        {{"--autoplay-rounds", "two"}, "--autoplay-rounds expects a whole number from 1 to 10000"},
        {{"--autoplay-letters", "C,,K"},
         "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. C,K,Z"},
        {{"--autoplay-letters", "C,K,C"},
         "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. C,K,Z"},
        {{"--autoplay-letters", "CK"},
         "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. C,K,Z"},
        {{"--autoplay-letters", ""},
         "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. C,K,Z"},
        {{"--monkey", "0"}, "--monkey expects a number of seconds above 0"},
        {{"--monkey", "-5"}, "--monkey expects a number of seconds above 0"},
        {{"--autoplay", "--monkey", "60"}, "--autoplay and --monkey are two different players; choose one"},
        {{"--autoplay", "--letter", "C"},
         "--autoplay starts from the logo and finds its own way; leave out --letter, --scene and --tap"},
        {{"--autoplay-child", "--tap", "5,5@1"},
         "--autoplay starts from the logo and finds its own way; leave out --letter, --scene and --tap"},
        {{"--time-limit", "-1"}, "--time-limit expects a whole number of minutes from 0 to 1440"},
        {{"--time-limit", "1441"}, "--time-limit expects a whole number of minutes from 0 to 1440"},
        {{"--time-limit", "ten"}, "--time-limit expects a whole number of minutes from 0 to 1440"},
        {{"--letters-case", "Capital"}, "--letters-case expects capital, small or both"},
        {{"--letters-case", ""}, "--letters-case expects capital, small or both"},
    };
    for (const auto& [args, line] : bad) {
        // A fresh `error` for each row, so a message left by the row before can't satisfy the
        // comparison.
        std::string error, typed;
        for (const auto& a : args) typed += a + " ";
        // EXPECT lets the remaining rows run after a failure; the result is never read through, so
        // no ASSERT is needed.
        EXPECT_FALSE(ParseCommandLine(args, error)) << typed;
        // Compares the full text, so rewording a message means changing its rows here too.
        EXPECT_EQ(error, line) << typed;
    }
}

// A letter is stored as its distance from A, whichever case was typed: "c" gives 2, and "Z" and
// "z" both give 25.
TEST(CommandLineTest, LetterIsEitherCaseAndDefaultsToNone) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"A", 0}, {"a", 0}, {"c", 2}, {"Z", 25}, {"z", 25}};
    for (const auto& [typed, index] : cases) {
        std::string error;
        auto o = ParseCommandLine({"--letter", typed}, error);
        ASSERT_TRUE(o) << typed << ": " << error;
        EXPECT_EQ(o->letter, index) << typed;
        // --letter alone must not fill in a scene name as well.
        EXPECT_TRUE(o->scene.empty()) << typed;
    }
    std::string error;
    // 0 already means A, so no letter has to be -1.
    EXPECT_EQ(ParseCommandLine({}, error)->letter, -1);
}

// Checks all five player fields in every row, so an option that disturbs a neighbouring field is
// caught too. --autoplay-rounds, --autoplay-letters and --autoplay-child each turn autoplay on
// without --autoplay being typed.
TEST(CommandLineTest, PlayerOptionsSetThePlayer) {
    struct Case {
        std::vector<std::string> args;
        bool autoplay, child;
        int rounds;
        // Indices from A in the order typed: "c,K,Z" becomes 2, 10, 25. Empty when no list was
        // given; the --letter in the monkey row must not end up here.
        std::vector<int> letters;
        // -1.0 when there is no monkey, a value --monkey itself refuses since it wants more than
        // 0.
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
