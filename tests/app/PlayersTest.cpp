// The players' wiring: the player the options ask for, every error line and outside page counted
// while one plays (none opened), the log given back at the end, and what the run's end learns.
#include <gtest/gtest.h>

#include "app/Players.h"
#include "engine/core/Engine.h"
#include "game/ui/OutsidePage.h"

namespace quibo {
namespace {

AppOptions WithAutoplay() {
    AppOptions o;
    o.autoplay = true;
    return o;
}

AppOptions WithMonkey() {
    AppOptions o;
    o.monkeySeconds = 3.0;
    return o;
}

class AppPlayersTest : public testing::Test {
  protected:
    AppPlayersTest() {
        qe::EngineOptions o;
        o.dataDir = QUIBO_SOURCE_ASSETS;
        o.prefsDir = testing::TempDir();
        engine_ = std::make_unique<qe::Engine>(o);
    }
    qe::LogCapture log_;
    std::unique_ptr<qe::Engine> engine_;
};

TEST_F(AppPlayersTest, TheOptionsChooseThePlayerAndWhetherAParentsExitEndsTheRun) {
    struct Case {
        const char* what;
        AppOptions options;
        RunEnd::Player player;
        bool endsOnQuit;
    } cases[] = {
        {"none", AppOptions(), RunEnd::Player::None, true},
        {"autoplay", WithAutoplay(), RunEnd::Player::Autoplay, true},
        {"monkey", WithMonkey(), RunEnd::Player::Monkey, false},
    };
    for (const Case& c : cases) {
        Players players(c.options, 7);
        EXPECT_EQ(players.player(), c.player) << c.what;
        EXPECT_EQ(players.EndsOnQuit(), c.endsOnQuit) << c.what;
        EXPECT_EQ(players.End(0).player, c.player) << c.what;
    }
    // An autoplay that has played nothing yet has not finished its plan.
    EXPECT_FALSE(Players(WithAutoplay(), 7).End(0).everyLessonFinished);
    EXPECT_TRUE(Players(AppOptions(), 7).End(0).everyLessonFinished);
}

TEST_F(AppPlayersTest, APlayerCountsErrorsAndOutsidePagesAndGivesTheLogBack) {
    {
        Players monkey(WithMonkey(), 7);
        qe::Log::Warning("a warning is not an error");
        qe::Log::Error("first");
        qe::Log::Error("second");
        EXPECT_FALSE(OutsidePage::Open("https://example.org/app")) << "never opened while a player plays";
        EXPECT_EQ(monkey.errorsLogged(), 2);
        EXPECT_EQ(monkey.outsidePages(), 1);
        EXPECT_FALSE(log_.contains("first")) << "the player's sink has the lines while it plays";
        const RunEnd end = monkey.End(4);
        EXPECT_EQ(end.errorsLogged, 2);
        EXPECT_EQ(end.outsidePages, 1);
        EXPECT_EQ(end.failedScreenshots, 4);
        EXPECT_NE(monkey.MonkeySummary().find("2 errors logged"), std::string::npos)
            << monkey.MonkeySummary();
        monkey.ReleaseLog();
        qe::Log::Error("after the monkey");
        EXPECT_EQ(monkey.errorsLogged(), 2) << "counting ends with the release";
        EXPECT_TRUE(log_.contains("after the monkey"));
    }
    log_.clear();
    {
        Players none(AppOptions(), 7);
        qe::Log::Error("no player");
        EXPECT_EQ(none.errorsLogged(), 0);
        EXPECT_TRUE(log_.contains("no player")) << "without a player the log is left alone";
    }
}

// The game's asking to quit ends the monkey's segment, not its run; the fresh engine it goes on in
// has the outside pages counted (and none opened) as the first had.
TEST_F(AppPlayersTest, AMonkeysSegmentEndsOnTheGamesQuitAndItsFreshEngineCountsOutsidePagesToo) {
    Players monkey(WithMonkey(), 7);
    EXPECT_FALSE(monkey.EndSegment(*engine_)) << "the game has not asked to quit";
    engine_->quitRequested = true;
    EXPECT_FALSE(Players(WithAutoplay(), 7).EndSegment(*engine_)) << "only the monkey plays on";
    EXPECT_TRUE(monkey.EndSegment(*engine_));
    EXPECT_TRUE(monkey.EndSegment(*engine_)) << "asked again";

    qe::EngineOptions o = engine_->options();
    engine_.reset();
    engine_ = std::make_unique<qe::Engine>(o);
    monkey.ContinueInFreshEngine();
    EXPECT_FALSE(OutsidePage::Open("https://example.org/app")) << "never opened in the fresh engine either";
    EXPECT_EQ(monkey.outsidePages(), 1);
    EXPECT_NE(
        monkey.MonkeySummary().find("passed by chance 1 times (at touch 0 at 0 s); 2 segments; 0 errors "
                                    "logged, 1 outside pages opened"),
        std::string::npos)
        << monkey.MonkeySummary();
}

}  // namespace
}  // namespace quibo
