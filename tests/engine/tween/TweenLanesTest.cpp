// Running tweens stepped together: many at once with some ending or killed in between, changes made
// while they run, and setters that kill, pause or throw while the others are being written.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace qe::test {
namespace {

using TweenLanesTest = TweenTest;

// Steps many tweens through shared frames and checks that each keeps its own value, time and end,
// whatever happens to its neighbours. Setters of one type run as one group, so tweens from
// ProbeTween share a group while those from FloatTween form another, and the tests disturb both
// from inside and outside a step. The tweens write into local variables by reference, so those
// variables must outlive every frame in which their tween still runs. Results are read from the
// written values, the handles and the system's count of active tweens.
TEST_F(TweenLanesTest, ManyTweensEndingAndKilledAtDifferentTimesEachKeepTheirOwnCourse) {
    // More tweens than one block, ending in an interleaved order so lanes leave from everywhere.
    constexpr int kCount = 700;
    // Sized once and never grown, because each tween keeps a reference to its element and a
    // reallocation would leave it dangling.
    std::vector<float> values(kCount, 0.0f);
    std::vector<long> doneFrame(kCount, 0);
    std::vector<Tweener> tweens;
    for (int i = 0; i < kCount; ++i) {
        // As 7 and 8 share no factor, eight neighbours get eight different lengths: i = 0 lasts
        // 0.25 s, i = 1 lasts 2 s, i = 2 lasts 1.75 s.
        const float seconds = 0.25f * static_cast<float>(1 + (i * 7) % 8);  // 0.25 s to 2 s
        // The completion callback copies i, since it runs long after this pass of the loop has
        // ended.
        tweens.push_back(FloatTween(values[i], static_cast<float>(i), seconds)
                             .SetEase(i % 3 == 0 ? Ease::Linear : Ease::OutQuad)
                             .OnComplete([&, i] { doneFrame[i] = engine().time().frameCount; }));
    }
    RunFor(0.5);
    // Some of these have already finished, and killing them must change nothing. For example, i =
    // 15 lasts 0.5 s and is done by now, while i = 5 lasts 1 s and is cut off half way.
    for (int i = 0; i < kCount; i += 5) tweens[i].Kill();
    RunFor(2.0);
    for (int i = 0; i < kCount; ++i) {
        const long quarters = 1 + (i * 7) % 8;
        if (i % 5 == 0 && quarters > 2) {  // killed before its end
            EXPECT_EQ(doneFrame[i], 0) << "tween " << i;
            EXPECT_LT(values[i], static_cast<float>(i)) << "tween " << i;
        } else {
            // A quarter of a second is 15 frames, so a tween of 2 s must report frame 120 exactly,
            // even if others left its group earlier.
            EXPECT_EQ(doneFrame[i], 15 * quarters) << "tween " << i;
            EXPECT_EQ(values[i], static_cast<float>(i)) << "tween " << i;
        }
    }
    EXPECT_EQ(tweens_->activeCount(), 0u);
}

TEST_F(TweenLanesTest, ChangesMadeWhileATweenRunsTakeEffectFromThatFrame) {
    struct Case {
        const char* what;
        void (*change)(const Tweener&);
        // A new ease applies to the whole course, not from the change on, so InQuad gives 0.75² =
        // 0.5625. Snapping rounds 0.75 to 1, and a yoyo set in the first loop is still on its way
        // out at 0.75.
        float expectAtThreeQuarters;
    } cases[] = {
        {"SetEase", [](const Tweener& t) { t.SetEase(Ease::InQuad); }, 0.5625f},
        {"Pause", [](const Tweener& t) { t.Pause(); }, 0.5f},
        {"SetSnapping", [](const Tweener& t) { t.SetSnapping(true); }, 1.0f},
        {"SetLoops yoyo", [](const Tweener& t) { t.SetLoops(2, LoopType::Yoyo); }, 0.75f},
    };
    for (auto c : cases) {
        float value = 0.0f;
        Tweener t = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear);
        RunFor(0.5);
        ASSERT_NEAR(value, 0.5f, 1e-4f) << c.what;
        EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f) << c.what;
        c.change(t);
        RunFor(0.25);
        EXPECT_NEAR(value, c.expectAtThreeQuarters, 1e-4f) << c.what;
        // The tween writes into a variable of this loop pass, so it must be gone before that
        // variable is.
        t.Kill();
    }
    // A paused tween played again goes on from where it stood.
    float value = 0.0f;
    Tweener t = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    RunFor(0.25);
    t.Pause();
    // This half second must not count: 0.25 before the pause and 0.25 after it make 0.5.
    RunFor(0.5);
    t.Play();
    RunFor(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
}

// Tweens whose setters are all of one type, so they run side by side in one group.
struct Probe {
    float value = 0.0f;
    // Counting writes tells a tween that was skipped from one that wrote the same value again.
    int writes = 0;
    std::function<void()> onWrite;
};

// Building every probe tween here gives them all the same lambda types, which is what puts them in
// one group. The probe is captured by reference and must outlive its tween.
Tweener ProbeTween(Probe& p) {
    return DOTween::To([&p] { return p.value; },
                       [&p](float v) {
                           p.value = v;
                           ++p.writes;
                           // The hook is moved out before it is called, so it fires once only, and
                           // it runs after the value and the count are already up to date.
                           if (p.onWrite) std::exchange(p.onWrite, nullptr)();
                       },
                       1.0f, 1.0f)
        .SetEase(Ease::Linear);
}

TEST_F(TweenLanesTest, ASetterThatKillsOrPausesOthersStopsThemWritingThatVeryFrame) {
    Probe before, striker, killed, paused;
    float other = 0.0f;
    Tweener tBefore = ProbeTween(before);  // written ahead of the striker
    Tweener tStriker = ProbeTween(striker);
    Tweener tKilled = ProbeTween(killed);
    Tweener tPaused = ProbeTween(paused);
    Tweener tOther = FloatTween(other, 1.0f, 1.0f).SetEase(Ease::Linear);  // a group of its own
    RunFor(0.25);
    const int killedWrites = killed.writes, pausedWrites = paused.writes;
    const float otherBefore = other;
    // Runs inside the striker's setter, in the middle of the next frame's writes: one tween is
    // already written, two are still to come in the same group, and one is in another group.
    striker.onWrite = [&] {
        tBefore.Kill();
        tKilled.Kill();
        tPaused.Pause();
        tOther.Kill();
    };
    Tick();
    EXPECT_EQ(killed.writes, killedWrites);
    EXPECT_EQ(other, otherBefore);
    // Paused after its time for the frame was taken: it shows that frame and holds there.
    EXPECT_LE(paused.writes, pausedWrites + 1);
    // Holds whether or not the paused tween got its last write, as long as its value and its
    // elapsed time stop at the same point.
    EXPECT_NEAR(paused.value, tPaused.Elapsed(), 1e-5f);
    const int pausedAt = paused.writes;
    EXPECT_FALSE(tBefore.IsActive());
    EXPECT_FALSE(tKilled.IsActive());
    EXPECT_FALSE(tOther.IsActive());
    EXPECT_FALSE(tPaused.IsPlaying());
    RunFor(0.25);
    EXPECT_EQ(paused.writes, pausedAt);
    EXPECT_NEAR(paused.value, tPaused.Elapsed(), 1e-5f);
    // The striker itself loses no time: 0.25 s, the one frame of the strike, then another 0.25 s.
    EXPECT_NEAR(tStriker.Elapsed(), 0.5f + 1.0f / 60.0f, 1e-4f);
    tPaused.Play();
    RunFor(1.0);
    EXPECT_EQ(paused.value, 1.0f);
    EXPECT_EQ(striker.value, 1.0f);
    EXPECT_LT(before.value, 1.0f);
    EXPECT_EQ(tweens_->activeCount(), 0u);
}

TEST_F(TweenLanesTest, ASetterThatThrowsStopsItsTweenAloneAndSaysSo) {
    float a = 0.0f, b = 0.0f;
    bool completed = false;
    Tweener bad = DOTween::To([&a] { return a; },
                              [&a](float v) {
                                  // Throws before the assignment, so the variable keeps the last
                                  // value that was accepted, at most 0.5.
                                  if (v > 0.5f) throw std::runtime_error("setter broke");
                                  a = v;
                              },
                              1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { completed = true; });
    Tweener good = FloatTween(b, 1.0f, 1.0f).SetEase(Ease::Linear);
    RunFor(1.5);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_LE(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(good.IsActive());
    // Exactly one line shows that the tween was dropped at its first throw; one that kept running
    // would log again on each later frame.
    EXPECT_EQ(log_.count(LogLevel::Error, "setter broke"), 1u);
}

TEST_F(TweenLanesTest, ATweenWithNoEndStaysOnItsStart) {
    float value = 3.0f;
    Tweener t = FloatTween(value, 8.0f, std::numeric_limits<float>::infinity());
    RunFor(0.5);
    // A finite time over an infinite duration is a share of 0, so the value stays put while the
    // elapsed time below still counts.
    EXPECT_EQ(value, 3.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
}

TEST_F(TweenLanesTest, SnappedMovesLandOnWholeNumbersAllTheWay) {
    GameObject* go = GameObject::Create("g");
    DOMove(go->transform(), {10, 0, 0}, 1.0f, true).SetEase(Ease::Linear);
    for (int i = 0; i < 80; ++i) {
        // Steps of 0.013 s move the unsnapped x by 0.13, which hits no whole number before the
        // end. The 77th step passes one second, and the last three check that x holds.
        Tick(1, 0.013);
        const float x = go->transform().position().x;
        EXPECT_EQ(x, std::round(x)) << "frame " << i;
    }
    EXPECT_EQ(go->transform().position().x, 10.0f);
}

}  // namespace
}  // namespace qe::test
