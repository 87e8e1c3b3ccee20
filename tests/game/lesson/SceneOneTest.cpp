// Phase one on its own: the frame row by number of pieces, the order of the show, the jump
// patterns, the main character, the idle runs and the end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LessonFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace lesson_test {
namespace {

using Dir = SpriteEffect::DIR_EFFECT;
using Name = EffectInfo::EFFECT_NAME;

// Plays phase one of a lesson frame by frame: a case builds a lesson from a set of pieces and a
// letter number, lets the clock run, and reads back places, states, sounds or log entries. Cases
// that loop over several lessons call Restart before MakeLesson, so that each round starts from a
// new scene. Moments are caught either by listeners on the effects' play and finish events or by a
// condition that RunUntil tries while time passes.
class SceneOneTest : public LessonTest {
  protected:
    // A set of n pieces named A, B, C ...
    static Option Letters(int n) {
        // The number beside each name counts from zero as well: Letters(3) gives {"A", 0}, {"B",
        // 1}, {"C", 2}. Past 26 the names would leave the alphabet.
        Option o;
        for (int i = 0; i < n; ++i) o.push_back({std::string(1, static_cast<char>('A' + i)), i});
        return o;
    }
};

TEST_F(SceneOneTest, TheFramesStandInARowByTheNumberOfPieces) {
    struct Case {
        int n;
        std::vector<float> x;
        float scale;
    };
    const std::vector<Case> cases = {
        {1, {0}, 0.32f},
        {2, {-200, 200}, 0.3f},
        {3, {-250, 0, 250}, 0.25f},
        {4, {-300, -100, 100, 300}, 0.2f},
        {5, {-300, -150, 0, 150, 300}, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Restart();
        MakeLesson({Letters(c.n)}, 0);
        Tick(2);
        ASSERT_EQ(Pieces().size(), static_cast<size_t>(c.n));
        // Half the first piece's height as the template draws it: 200 pixels at scale 0.5.
        EXPECT_FLOAT_EQ(SceneOne::Instance()->deltaPivot(), -50.0f);
        // The frames are checked from left to right in the order of the pieces, and their y of -50
        // is the same value as deltaPivot.
        for (int i = 0; i < c.n; ++i) {
            GameObject* frame = FrameOf(PieceAt(i));
            EXPECT_EQ(frame->transform().position(), glm::vec3(c.x[i], -50, 0)) << i;
            EXPECT_EQ(frame->transform().localScale(), glm::vec3(c.scale)) << i;
        }
    }
}

TEST_F(SceneOneTest, ARowOfMoreThanFiveKeepsItsFramesWhereTheTemplatePutThemAndStillPlays) {
    MakeLesson({Letters(6)}, 0);
    Tick(2);
    EXPECT_EQ(log_.count(qe::LogLevel::Error, " Ask god !!!!"), 1u);
    EXPECT_EQ(FrameOf(PieceAt(5))->transform().position(), glm::vec3(900, 900, 0));
    // Pieces come in one a second from zero, so the sixth arrives at about 5 s; 6.2 s also covers
    // the draw of the jump pattern that follows.
    RunFor(6.2);
    EXPECT_TRUE(PieceAt(5)->gameObject()->activeSelf()) << "the sixth piece comes in too";
    EXPECT_EQ(PieceAt(5)->m_dirMoveEffect, Dir::AUTO) << "and keeps its own jump";
    EXPECT_NE(PieceAt(4)->m_dirMoveEffect, Dir::AUTO);
}

TEST_F(SceneOneTest, WithoutAnOptionSetPhaseOneSaysSoAndDoesNothingMore) {
    // A lesson without any set and a lesson whose only set is empty must end up alike: one error,
    // no pieces and no end.
    for (bool emptySet : {false, true}) {
        SCOPED_TRACE(emptySet ? "an empty set" : "no set");
        Restart();
        MakeLesson(emptySet ? std::vector<Option>{Option{}} : std::vector<Option>{}, 0);
        int ends = 0;
        Tick();
        SceneOne::Instance()->OnEnd.connect(lesson_, [&] { ++ends; });
        RunFor(10.0);
        EXPECT_EQ(log_.count(qe::LogLevel::Error, " Missing option character"), 1u);
        EXPECT_TRUE(SceneOne::Instance()->m_listChar.empty());
        EXPECT_EQ(ends, 0);
    }
}

TEST_F(SceneOneTest, PiecesComeInOneASecondAndTheFramesPulseOnlyOnceTheLastHasFadedIn) {
    // The letter asked for is 0, but this case looks only at arrivals and pulses, which concern
    // all four pieces.
    MakeLesson({Letters(4)}, 0);
    double lastFadeIn = -1, firstPulse = -1;
    int pulses = 0;
    Tick();
    for (size_t i = 0; i < 4; ++i) {
        auto* effect = FrameOf(PieceAt(i))->GetComponent<SpriteEffect>();
        effect->OnFinishEffect.connect(lesson_, [&](EffectInfo info) {
            // Every finished fade overwrites the time, so after the run this holds the latest of
            // the four.
            if (info.name == Name::FADE_IN) lastFadeIn = qe::Time::time();
        });
        effect->OnPlay.connect(lesson_, [&](EffectInfo info) {
            if (info.name != Name::ONETIMES_ELAC) return;
            // The first pulse is kept and later ones only counted; -1 stands for "not yet", as it
            // does in the arrival times.
            if (firstPulse < 0) firstPulse = qe::Time::time();
            ++pulses;
        });
    }
    double start = qe::Time::time();
    std::vector<double> arrived(4, -1);
    // The condition doubles as a sampler: while it waits for the fourth pulse it notes the first
    // frame in which each piece is active.
    RunUntil([&] {
        for (size_t i = 0; i < 4; ++i)
            if (arrived[i] < 0 && PieceAt(i)->gameObject()->activeSelf())
                arrived[i] = qe::Time::time() - start;
        return pulses == 4;
    });
    // The arrivals are expected at 0, 1, 2 and 3 s, give or take 0.05 s, which is three frames at
    // 60 a second.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(arrived[i], static_cast<double>(i), 0.05) << i;
    ASSERT_GT(lastFadeIn, 0);
    // Equality is allowed, since the last fade may finish and the first pulse begin in the same
    // frame and so carry the same time.
    EXPECT_GE(firstPulse, lastFadeIn);
    Tick();
    // Each piece said its letter as its frame's pulse began (the clips are long enough to still play).
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Saying(PieceAt(i)->gameObject()), "Letter-" + std::string(1, 'A' + i)) << i;
}

TEST_F(SceneOneTest, EachLessonJumpsInOneOfTheThreePatterns) {
    using P = std::vector<Dir>;
    const std::set<P> patterns = {
        {Dir::DOWNLEFT, Dir::UPRIGHT, Dir::DOWNLEFT, Dir::DOWNRIGHT, Dir::UPLEFT},
        {Dir::UP, Dir::DOWNLEFT, Dir::UPLEFT, Dir::DOWNLEFT, Dir::UPRIGHT},
        {Dir::UPRIGHT, Dir::DOWNRIGHT, Dir::DOWNRIGHT, Dir::UPLEFT, Dir::DOWNRIGHT},
    };
    std::set<P> seen;
    // The loop stops as soon as all three patterns have turned up; 40 seeds is only the upper
    // limit.
    for (int seed = 1; seed <= 40 && seen.size() < patterns.size(); ++seed) {
        Restart();
        // The seed is set after Restart and before the lesson is built, so nothing drawn earlier
        // can shift the pattern.
        qe::Random::InitState(static_cast<uint64_t>(seed));
        MakeLesson({Letters(5)}, 0);
        RunFor(5.1);  // every piece in: the pattern is drawn after the last one's second
        P dirs;
        for (auto* p : Pieces()) dirs.push_back(p->m_dirMoveEffect);
        EXPECT_EQ(patterns.count(dirs), 1u) << "seed " << seed;
        seen.insert(dirs);
    }
    // The check inside the loop rejects an unknown pattern, while this one makes sure that none of
    // the three is left out.
    EXPECT_EQ(seen, patterns);
}

TEST_F(SceneOneTest, TheMainCharacterIsThePieceOfTheLessonsLetter) {
    struct Case {
        Option set;
        int letter;
        size_t main;  // index of the piece that becomes m_gMainChar
        std::vector<bool> marked;
    };
    // The number decides, not the place in the set: with the cat set, 2 picks the first piece, 0
    // the second and 19 the third.
    const std::vector<Case> cases = {
        {kCat, 2, 0, {true, false, false}},
        {kCat, 0, 1, {false, true, false}},
        {kCat, 19, 2, {false, false, true}},
        {{{"C", 2}, {"c", 2}}, 2, 1, {true, true}},  // a later match replaces an earlier one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        Restart();
        MakeLesson({c.set}, c.letter);
        // One second for each piece and a little more: three pieces are given 3.1 s, by which time
        // the last has arrived and the main one is chosen.
        RunFor(c.set.size() + 0.1);
        EXPECT_EQ(SceneOne::Instance()->m_gMainChar.get(), PieceAt(c.main)->gameObject());
        // The mark and m_gMainChar are separate: with two matching pieces both are marked, yet
        // only the later one is the main character.
        for (size_t i = 0; i < c.set.size(); ++i) EXPECT_EQ(PieceAt(i)->IsMainChar(), c.marked[i]) << i;
    }
}

TEST_F(SceneOneTest, AHeldFingerKeepsIdleRunsAwayAndThreeSecondsWithoutOneStartARun) {
    MakeDraggableLesson();
    auto running = [this] {
        int n = 0;
        // Each true adds one, so the sum is the number of pieces on an idle run.
        for (auto* p : Pieces()) n += p->isFreeTouch();
        return n;
    };
    pointer().Down({20, 20});  // on nothing
    // Six seconds is twice the idle limit, so a counter that ignored the held pointer would have
    // started a run by now.
    RunFor(6.0);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(SceneOne::Instance()->idleSeconds(), 0.0f);
    pointer().Up();
    // The count begins at the release: 2.9 s is just short of the limit, and the 0.3 s allowed
    // below carries it past.
    RunFor(2.9);
    EXPECT_EQ(running(), 0);
    // The places are noted before the run starts, because its length has to be measured from where
    // the piece stood and not from where it is now.
    std::vector<glm::vec3> before;
    for (auto* p : Pieces()) before.push_back(Pos(p));
    ASSERT_TRUE(RunUntil([&] { return running() > 0; }, 0.3));
    EXPECT_EQ(running(), 1);
    for (size_t i = 0; i < before.size(); ++i) {
        if (PieceAt(i)->isFreeTouch()) {
            EXPECT_GE(glm::distance(glm::vec2(before[i]), PieceAt(i)->pointInScreen()), 300.0f);
        }
    }
}

TEST_F(SceneOneTest, IdleRunsAlternateBetweenTheRowsAndNeverGoLessThan300Units) {
    MakeDraggableLesson();
    SceneOne* one = SceneOne::Instance();
    // Far from every target, the first draw of each run is taken: runs alternate strictly.
    for (auto* p : Pieces()) p->transform().SetPosition({0, 1200, 0});
    for (int run = 0; run < 20; ++run) {
        int previous = one->freeTouchRan();
        // No frame passes between these calls, so the pieces stay where they were put and every
        // draw is measured from the same place.
        one->RandomMove();
        int now = one->freeTouchRan();
        // The switch lies at 11, not at 10: after a run to 11 the next must be below 10, while
        // after a run to 10 another of 10 or more is expected.
        if (previous >= 11) {
            EXPECT_LT(now, 10) << run;
        } else {
            EXPECT_GE(now, 10) << run;
        }
    }
    // Where the pieces stand, a target too near is drawn again.
    for (auto* p : Pieces()) p->transform().SetPosition({0, 200, 0});
    for (int run = 0; run < 20; ++run) {
        one->RandomMove();
        // The index of the last run leads back to its target, and the depth is dropped because the
        // distance is taken in the plane.
        glm::vec2 target(SceneOne::posFreeTouch[one->freeTouchRan()]);
        EXPECT_GE(glm::distance(target, glm::vec2(0, 200)), 300.0f) << run;
    }
}

TEST_F(SceneOneTest, AfterTheLastPieceThePiecesPulseAndSpeakInTurnAndPhaseOneEndsASecondLater) {
    MakeDraggableLesson();
    double ended = -1;
    SceneOne::Instance()->OnEnd.connect(lesson_, [&] { ended = qe::Time::time(); });
    std::vector<double> pulsed(3, -1), pulseEnded(3, -1);
    for (size_t i = 0; i < 3; ++i) {
        auto* effect = PieceAt(i)->gameObject()->GetComponent<SpriteEffect>();
        // The index is captured by value, since the listener fires long after this loop has ended;
        // the two vectors are captured by reference.
        effect->OnPlay.connect(lesson_, [&, i](EffectInfo info) {
            if (info.name == Name::ONETIMES_ELAC) pulsed[i] = qe::Time::time();
        });
        effect->OnFinishEffect.connect(lesson_, [&, i](EffectInfo info) {
            if (info.name == Name::ONETIMES_ELAC) pulseEnded[i] = qe::Time::time();
        });
    }
    for (auto* p : Pieces()) Drop(p, LockedPlace(p));
    // The last piece is taken to have locked two frames before Drop returned, and the pulse times
    // below are measured from there.
    double locked = qe::Time::time() - 2.0 / 60.0;
    EXPECT_TRUE(SceneOne::Instance()->stopUpdate());
    ASSERT_TRUE(RunUntil([&] { return pulsed[2] > 0; }, 10.0));
    Tick();
    const char* letters[] = {"Letter-C", "Letter-A", "Letter-T"};
    for (size_t i = 0; i < 3; ++i) {
        // The pulses start 0.5, 1.2 and 1.9 s after the lock: half a second of rest, then 0.7 s
        // from piece to piece.
        EXPECT_NEAR(pulsed[i] - locked, 0.5 + 0.7 * static_cast<double>(i), 0.05) << i;
        EXPECT_EQ(Saying(PieceAt(i)->gameObject()), letters[i]) << "said as its pulse began";
    }
    ASSERT_TRUE(RunUntil([&] { return ended > 0; }, 10.0));
    // The second is counted from the end of the third pulse, not from its start, with a frame and
    // a half of leeway.
    EXPECT_NEAR(ended - pulseEnded[2], 1.0, 1.5 / 60.0);
    for (auto* p : Pieces()) EXPECT_FALSE(p->isFreeTouch()) << "no idle run once all are placed";

    // Phase two pulses the pieces again: that is no longer phase one's to voice.
    PieceAt(0)->gameObject()->GetComponent<SpriteEffect>()->PlayOneTimesElac(0.9f, 1.0f, 0.0f);
    // Three frames are enough for a voice to start if phase one still answered to the pulse.
    Tick(3);
    EXPECT_EQ(Saying(PieceAt(0)->gameObject()), "");
}

}  // namespace
}  // namespace lesson_test
