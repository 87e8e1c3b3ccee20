// The players over the real game, from the logo on, touching only through the pointer and the keys:
// the autoplay player finishes the lessons it is given, tidy or clumsy, and reports a lesson that
// cannot end by its letter and step before going on through the panel's buttons; the monkey's
// random input logs no error and asks for no outside page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "GrownUpAtTheGate.h"
#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Prefs.h"
#include "game/config/GrownUps.h"
#include "game/dev/Autoplay.h"
#include "game/dev/BotSight.h"
#include "game/dev/Monkey.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneTwo.h"
#include "game/ui/OutsidePage.h"

namespace {

class PlayersTest : public qe::test::AssetsTest {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        qe::InstallHeadlessSystems(engine(), 1024, 768);
        OutsidePage::SetLauncher([this](const std::string&) {
            ++outsidePages_;
            return false;
        });
        ASSERT_TRUE(engine().LoadFirstScene());
    }
    // Frames of 1/60 s with the player looking before each, until it is done or `seconds` pass.
    template <class Player>
    void Play(Player& player, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (!player.BeforeFrame(engine(), 1.0 / 60.0)) return;
            Tick();
        }
        ADD_FAILURE() << "the player was still playing after " << seconds << " s";
    }
    Autoplay MakeAutoplay(Autoplay::Options options, uint64_t seed) {
        Autoplay bot(std::move(options), seed);
        bot.out = [this](const std::string& line) { lines_ += line + "\n"; };
        return bot;
    }

    // Plays the lesson of C while `breakIt` runs before every frame.
    Autoplay PlayCBroken(const std::function<void(qe::Engine&)>& breakIt) {
        Autoplay::Options options;
        options.letters = {2};
        options.lessonSeconds = 90.0;
        Autoplay bot = MakeAutoplay(options, 3);
        for (int f = 0; f < 200 * 60 && bot.BeforeFrame(engine(), 1.0 / 60.0); ++f) {
            breakIt(engine());
            Tick();
        }
        EXPECT_EQ(bot.finished(), 0) << lines_;
        return bot;
    }

    int outsidePages_ = 0;
    std::string lines_;
};

TEST_F(PlayersTest, AutoplayFinishesThreeLessonsReachedByTheWheelAndTheMenuButton) {
    // C by turning the wheel from A, then K and Z by the lesson's menu button and the wheel again.
    Autoplay::Options options;
    options.letters = {2, 10, 25};
    Autoplay bot = MakeAutoplay(options, 3);
    Play(bot, 600);
    EXPECT_EQ(bot.finished(), 3) << lines_;
    EXPECT_EQ(bot.SummaryLine(), "autoplay: 3 of 3 lessons finished");
    // On the way, in C: Again, the arrow keys, Previous, Next and Menu, each checked by what it opened;
    // and every other touch by finger.
    EXPECT_NE(lines_.find("autoplay: in lesson C, Again, the arrow keys, Previous, Next and Menu each opened "
                          "what they should\n"),
              std::string::npos)
        << lines_;
    EXPECT_EQ(bot.buttonFaults(), 0);
    EXPECT_GT(bot.fingerTouches(), 10);
    EXPECT_LE(std::abs(bot.fingerTouches() - bot.mouseTouches()), 1);
    for (const char* letter : {"C", "K", "Z"})
        EXPECT_NE(lines_.find(std::string("autoplay: lesson ") + letter + " finished in "), std::string::npos)
            << letter << "\n"
            << lines_;
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    EXPECT_EQ(outsidePages_, 0);
    // The grown-ups' progress holds exactly the three lessons finished, not the ones the tour of the
    // buttons opened and left, and it is on disk for the next run.
    std::string played;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (GrownUps::Progress(letter).played()) played += letter;
    EXPECT_EQ(played, "CKZ");
    EXPECT_EQ(GrownUps::LessonsToday(), 3);
    EXPECT_EQ(qe::Prefs(TempDir()).GetInt("Progress.K.Lessons"), 1);
}

// A day's limit of one minute: the lesson under way when it runs out is finished, then the goodbye
// scene keeps the child (the player taps about on it), and a grown-up through the gate gives more time,
// which takes the game back to the wheel.
TEST_F(PlayersTest, ADailyLimitEndsOnTheGoodbyeSceneAfterTheLessonInProgress) {
    GrownUps::RunOverrides oneMinute;
    oneMinute.dailyLimitMinutes = 1;
    GrownUps::SetRunOverrides(oneMinute);
    Autoplay::Options options;
    options.letters = {2, 10, 25};
    Autoplay bot = MakeAutoplay(options, 3);
    Play(bot, 400);
    EXPECT_TRUE(bot.goodbyeHeld()) << lines_;
    EXPECT_TRUE(bot.allFinished());
    EXPECT_EQ(bot.SummaryLine(), "autoplay: time limit reached after 1 lessons") << lines_;
    EXPECT_NE(lines_.find("autoplay: lesson C finished in "), std::string::npos) << lines_;
    EXPECT_GT(GrownUps::SecondsPlayedToday(), 60.0) << "the limit came during the lesson, which went on";
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Goodbye");

    Tick(60);  // the player's last tap let go
    // Behind the lock and the gate, the grown-ups' corner offers the time.
    qe::test::GrownUpAtTheGate grownUp(engine(), [this] { Tick(); });
    ASSERT_TRUE(grownUp.OpenTheLock());
    grownUp.Tap("GrownUpsCorner/Board/Panel/Home/AllowMore");
    EXPECT_FALSE(GrownUps::TimeLimitReached()) << "the grown-up who answered gave more time";
    for (int f = 0; f < 10 * 60 && engine().activeSceneName() != "QuiboABC_Menu"; ++f) Tick();
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu") << "more time leads back to the wheel";
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

// With letter sounds the judge holds every piece to its sound, and the word comes after its first one.
TEST_F(PlayersTest, WithLetterSoundsALessonIsJudgedByTheSoundsAndTheWordFollowsItsFirstSound) {
    GrownUps::SetLetterSounds(true);
    Autoplay::Options options;
    options.letters = {2};
    Autoplay bot = MakeAutoplay(options, 3);
    Play(bot, 200);
    EXPECT_EQ(bot.finished(), 1) << lines_;
    const auto started = engine().GetSystem<qe::AudioSystem>()->mixer().StartedSince(0);
    size_t word = started.size();
    for (size_t i = 0; i < started.size() && word == started.size(); ++i)
        if (started[i].clip.rfind("Word-", 0) == 0) word = i;
    ASSERT_LT(word, started.size()) << "the word was spoken";
    size_t sound = word;
    for (size_t i = 0; i < word; ++i)
        if (started[i].clip == "C") sound = i;
    ASSERT_LT(sound, word) << "the sound of C before " << started[word].clip;
    const double gapSeconds =
        static_cast<double>(started[word].mixedFrame - started[sound].mixedFrame) / 48000.0;
    EXPECT_GT(gapSeconds, 0.2) << "the word waits for its first sound";
    EXPECT_LT(gapSeconds, 1.2) << "and follows it at once";
    for (const auto& s : started) EXPECT_NE(s.clip.rfind("Letter-", 0), 0u) << s.clip;
}

TEST_F(PlayersTest, TheChildStillEndsEveryLessonItStaysIn) {
    // Two rounds of two neighbours: the end panel's next button, and its wrap from Z back round to A.
    Autoplay::Options options;
    options.letters = {25, 0};
    options.rounds = 2;
    options.child = true;
    Autoplay bot = MakeAutoplay(options, 21);
    Play(bot, 1200);
    EXPECT_EQ(bot.finished(), 4) << lines_;
    EXPECT_NE(bot.SummaryLine().find("autoplay: 4 of 4 lessons finished ("), std::string::npos)
        << bot.SummaryLine();
    // Each lesson tried a wrong frame at least once, and every such drop was refused as a child sees
    // and hears it; every near miss locked in.
    const auto drops = bot.dropCounts();
    EXPECT_GE(drops.wrongTried, 4) << bot.SummaryLine();
    EXPECT_GT(drops.nearTried, 0) << bot.SummaryLine();
    EXPECT_TRUE(bot.dropsAsExpected()) << bot.SummaryLine();
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    EXPECT_EQ(outsidePages_, 0);
}

TEST_F(PlayersTest, ALessonThatDoesNotEndInTimeIsReportedAndThePlayerGoesOn) {
    // Far too little time for any lesson: each is reported with the step it had reached, and the
    // player still reaches the next letter through the lesson's own next button.
    Autoplay::Options options;
    options.letters = {2, 3};
    options.lessonSeconds = 4.0;
    Autoplay bot = MakeAutoplay(options, 5);
    Play(bot, 120);
    EXPECT_EQ(bot.finished(), 0);
    EXPECT_EQ(bot.SummaryLine(), "autoplay: 0 of 2 lessons finished");
    for (const char* letter : {"C", "D"}) {
        const std::string stuck = std::string("autoplay: lesson ") + letter + " stuck at ";
        size_t at = lines_.find(stuck);
        ASSERT_NE(at, std::string::npos) << lines_;
        // Stuck inside the lesson, at one of its steps: not on the way to it.
        const std::string step = lines_.substr(at + stuck.size(), lines_.find('\n', at) - at - stuck.size());
        EXPECT_TRUE(step.rfind("piece ", 0) == 0 || step.rfind("the pieces' show", 0) == 0) << step;
    }
}

// The lesson of C with one thing it must show taken out of the running game as soon as it exists:
// the player has to name the step, not only fail.
TEST_F(PlayersTest, AnEggTakenOutOfTheLiveGameIsNamed) {
    Autoplay bot = PlayCBroken([](qe::Engine& engine) {
        if (SceneTwo* two = SceneTwo::Instance(); two && two->m_gEgg.get()) engine.Destroy(two->m_gEgg.get());
    });
    EXPECT_FALSE(bot.allFinished());
    EXPECT_NE(lines_.find("autoplay: lesson C stuck at the egg after "), std::string::npos) << lines_;
    EXPECT_NE(lines_.find(": no egg\n"), std::string::npos) << lines_;
}

TEST_F(PlayersTest, AWordThatNeverShowsIsNamed) {
    Autoplay bot = PlayCBroken([](qe::Engine& engine) {
        GameCharacterController* lesson = GameCharacterController::Instance();
        SceneTwo* two =
            lesson && lesson->m_gSceneTwo.get() ? lesson->m_gSceneTwo->GetComponent<SceneTwo>() : nullptr;
        if (two && two->m_gTextVocabulary.get()) engine.Destroy(two->m_gTextVocabulary.get());
    });
    EXPECT_FALSE(bot.allFinished());
    EXPECT_NE(lines_.find(": the word was not shown with the letter's frame\n"), std::string::npos) << lines_;
}

TEST_F(PlayersTest, TheMonkeyLogsNoErrorAndOpensNoOutsidePage) {
    Monkey monkey(60.0, 8);
    Play(monkey, 61);
    EXPECT_TRUE(monkey.Failures().empty()) << monkey.SummaryLine(0, 0);
    const Monkey::Counts& counts = monkey.counts();
    EXPECT_GT(counts.taps + counts.drags + counts.buttonTaps, 60) << monkey.SummaryLine(0, 0);
    EXPECT_GT(counts.scenes, 2) << "it got past the logo and the intro: " << monkey.SummaryLine(0, 0);
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    EXPECT_EQ(outsidePages_, 0);
}

TEST_F(PlayersTest, AMonkeyHeldAtAnIntroThatIgnoresItsPlayButtonFailsTheRun) {
    // The intro's touch areas switched off as soon as they exist: the monkey never gets further, and
    // says the run reached too few scenes for its length.
    Monkey monkey(60.0, 8);
    std::vector<std::string> reported;
    monkey.report = [&](const std::string& line) { reported.push_back(line); };
    for (int f = 0; f < 61 * 60 && monkey.BeforeFrame(engine(), 1.0 / 60.0); ++f) {
        if (qe::GameObject* intro = BotSight::Root(engine(), "IntroABC"))
            for (auto* c : intro->GetComponentsInChildren<qe::Collider2D>()) c->SetEnabled(false);
        Tick();
    }
    ASSERT_FALSE(reported.empty()) << monkey.SummaryLine(0, 0);
    EXPECT_NE(reported.front().find("monkey: 2 scenes in 60 s, fewer than the 3"), std::string::npos)
        << reported.front();
    EXPECT_EQ(monkey.Failures(), reported);
}

TEST_F(PlayersTest, AParentsExitPassedByChanceEndsTheSegmentAndTheRunGoesOnInAFreshEngine) {
    Monkey monkey(40.0, 8);
    for (int f = 0; f < 20 * 60; ++f) {
        ASSERT_TRUE(monkey.BeforeFrame(engine(), 1.0 / 60.0));
        Tick();
    }
    const long scenes = monkey.counts().scenes;
    const long touches = monkey.counts().taps + monkey.counts().drags + monkey.counts().buttonTaps;
    // As the exit button does when the gate lets it through: the monkey leaves the request alone.
    engine().quitRequested = true;
    EXPECT_FALSE(monkey.BeforeFrame(engine(), 1.0 / 60.0));
    EXPECT_TRUE(monkey.SegmentEnded());
    EXPECT_TRUE(engine().quitRequested);
    EXPECT_FALSE(monkey.TimeUp());
    EXPECT_NE(monkey.SummaryLine(0, 0).find("; the parents' exit ended this engine's segment"),
              std::string::npos);

    TearDown();
    SetUp();
    monkey.ContinueInNewEngine();
    int frames = 0;
    while (monkey.BeforeFrame(engine(), 1.0 / 60.0) && frames++ < 30 * 60) Tick();
    EXPECT_TRUE(monkey.TimeUp());
    EXPECT_EQ(monkey.counts().exitsPassed, 1);
    EXPECT_EQ(monkey.counts().segments, 2);
    ASSERT_EQ(monkey.passes().size(), 1u);
    EXPECT_NEAR(monkey.passes()[0].seconds, 20.0, 0.02);
    EXPECT_EQ(monkey.passes()[0].touch, touches) << "the pass is told by the touch it came after";
    EXPECT_EQ(monkey.SummaryLine(0, 0).find("ended this engine's segment"), std::string::npos)
        << "it played on: " << monkey.SummaryLine(0, 0);
    EXPECT_GT(monkey.counts().scenes, scenes) << "the fresh engine's logo and on count as well";
    EXPECT_TRUE(monkey.Failures().empty()) << monkey.SummaryLine(0, 0);
}

}  // namespace
