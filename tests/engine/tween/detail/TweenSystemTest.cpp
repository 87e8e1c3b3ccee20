// The tween system on the virtual clock: exact ends, delays, loops, killing, callbacks that start and
// kill tweens, targets that die mid-flight, and time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "CoreTestComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/TweenTestSupport.h"
#include "engine/tween/detail/SpriteTweens.h"

namespace qe::test {

// Runs a piece of test code from its Update, the way game code starts tweens.
class TweenStarter : public Component {
    QE_COMPONENT(TweenStarter, Component)
  public:
    std::function<void()> onFirstUpdate;
    void Update() override {
        if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
    }
};

}  // namespace qe::test

QE_REGISTER_COMPONENT_NAMED(qe::test::TweenStarter, "TweenStarter")
void qe::test::TweenStarter::Bind(qe::TypeBuilder<TweenStarter>&) {}

namespace qe::test {
namespace {

TEST(TweenSystemClockTest, ATweenLandsExactlyOnItsEndOnTheFrameItsDurationPasses) {
    struct Case {
        double dt;
        float durationSeconds;
        long expectFrame;
    } cases[] = {
        {1.0 / 60, 1.0f, 60}, {0.25, 1.0f, 4},  // lands exactly on a frame
        {0.3, 1.0f, 4},                         // the first frame past it
        {0.1, 0.3f, 3},  // three float frames sum a hair below the float duration and must count
        {0.5, 0.0f, 1},  // no duration: done on the first frame
    };
    for (auto c : cases) {
        TweenRig rig;
        float value = 2.0f;
        GameObject* go = GameObject::Create("mover");
        long floatDone = 0, moveDone = 0;
        FloatTween(value, 7.5f, c.durationSeconds).OnComplete([&] {
            floatDone = rig.engine.time().frameCount;
        });
        DOMove(go->transform(), {100.3f, -50.7f, 2.0f}, c.durationSeconds).OnComplete([&] {
            moveDone = rig.engine.time().frameCount;
        });
        rig.TickUntil(c.dt, [&] { return floatDone && moveDone; });
        EXPECT_EQ(floatDone, c.expectFrame) << "dt " << c.dt << " duration " << c.durationSeconds;
        EXPECT_EQ(moveDone, c.expectFrame) << "dt " << c.dt << " duration " << c.durationSeconds;
        EXPECT_EQ(value, 7.5f);
        EXPECT_EQ(go->transform().position(), glm::vec3(100.3f, -50.7f, 2.0f));
    }
}

using TweenSystemTest = TweenTest;

TEST_F(TweenSystemTest, ATweenStartedInUpdateStartsCountingOnTheNextFrame) {
    float value = 0.0f;
    long startedFrame = 0, doneFrame = 0;
    auto* starter = GameObject::Create("s")->AddComponent<TweenStarter>();
    starter->onFirstUpdate = [&] {
        startedFrame = engine().time().frameCount;
        FloatTween(value, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            doneFrame = engine().time().frameCount;
        });
    };
    Tick(3);
    ASSERT_EQ(startedFrame, 1);
    // Two frames after the one it started in: 2/60 s of the half second have passed, no more.
    EXPECT_NEAR(value, (2.0f / 60.0f) / 0.5f, 1e-5f);
    RunFor(1.0);
    EXPECT_EQ(doneFrame, startedFrame + 30);  // the same frame a half-second wait started there ends
}

TEST_F(TweenSystemTest, ADelayWaitsAndTheStartValueIsReadWhenItEnds) {
    float value = 0.0f;
    long doneFrame = 0;
    Tweener t = FloatTween(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        doneFrame = engine().time().frameCount;
    });
    RunFor(0.25);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.Elapsed(), 0.0f);
    value = 4.0f;  // changed while the tween waits: it starts from here
    RunFor(0.25);
    EXPECT_NEAR(value, 4.0f, 1e-4f);
    RunFor(0.5);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.5f, 1e-4f);
    RunFor(0.5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(doneFrame, 90);
}

TEST(TweenSystemClockTest, LoopsRestartOrYoyoAndEndOnTime) {
    struct Case {
        int loops;
        LoopType type;
        double dt;
        int sampleFrame;
        float expectSample;
        long expectEndFrame;
        float expectEnd;
    } cases[] = {
        {3, LoopType::Restart, 1.0 / 60, 90, 0.5f, 180, 1.0f},
        {3, LoopType::Restart, 0.3, 4, 0.2f, 10, 1.0f},  // leftover carried: 3 s, not a frame late per loop
        {2, LoopType::Restart, 0.32, 4, 0.28f, 7, 1.0f},
        {2, LoopType::Yoyo, 1.0 / 60, 75, 0.75f, 120, 0.0f},  // on its way back
        {3, LoopType::Yoyo, 0.25, 5, 0.75f, 12, 1.0f},
        {1, LoopType::Yoyo, 0.25, 2, 0.5f, 4, 1.0f},
    };
    for (auto c : cases) {
        TweenRig rig;
        float value = 0.0f;
        long endFrame = 0;
        int loopsDone = 0;
        Tweener t = FloatTween(value, 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++loopsDone; })
                        .OnComplete([&] { endFrame = rig.engine.time().frameCount; });
        EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
        for (int i = 0; i < c.sampleFrame; ++i) rig.engine.Tick(c.dt);
        const char* type = c.type == LoopType::Yoyo ? "yoyo" : "restart";
        EXPECT_NEAR(value, c.expectSample, 1e-4f) << c.loops << " " << type << " dt " << c.dt;
        rig.TickUntil(c.dt, [&] { return endFrame != 0; });
        EXPECT_EQ(endFrame, c.expectEndFrame) << c.loops << " " << type << " dt " << c.dt;
        EXPECT_EQ(value, c.expectEnd) << c.loops << " " << type;
        EXPECT_EQ(loopsDone, c.loops) << c.loops << " " << type;
    }
}

TEST_F(TweenSystemTest, CallbacksRunInOrderUpdateThenLoopThenCompletion) {
    float value = 0.0f;
    std::string events;
    FloatTween(value, 1.0f, 0.5f)
        .SetLoops(2)
        .OnUpdate([&] { events += "U"; })
        .OnStepComplete([&] { events += "S"; })
        .OnComplete([&] { events += "C"; });
    for (int i = 0; i < 5; ++i) {
        Tick(1, 0.25);
        events += "|";
    }
    EXPECT_EQ(events, "U|SU|U|USC||");
}

TEST_F(TweenSystemTest, EndlessLoopsRunUntilKilledAndCannotBeCompleted) {
    float value = 0.0f;
    int loopsDone = 0;
    bool completed = false;
    Tweener t = FloatTween(value, 1.0f, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnStepComplete([&] { ++loopsDone; })
                    .OnComplete([&] { completed = true; });
    RunFor(10.25);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(loopsDone, 20);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    t.Complete();  // no end to go to
    EXPECT_TRUE(t.IsActive());
    t.Kill(true);  // nor to complete on the way out
    EXPECT_FALSE(t.IsActive());
    float stopped = value;
    RunFor(1.0);
    EXPECT_EQ(value, stopped);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens_->activeCount(), 0u);
}

TEST_F(TweenSystemTest, KillingEndsWhereItStandsUnlessAskedToComplete) {
    struct Case {
        const char* what;
        void (*end)(const Tweener&);
        bool expectAtEnd;
    } cases[] = {
        {"Kill()", [](const Tweener& t) { t.Kill(); }, false},
        {"Kill(true)", [](const Tweener& t) { t.Kill(true); }, true},
        {"Complete()", [](const Tweener& t) { t.Complete(); }, true},
    };
    for (auto c : cases) {
        float value = 0.0f;
        int completions = 0;
        Tweener t = FloatTween(value, 8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        RunFor(0.5);
        c.end(t);
        EXPECT_FALSE(t.IsActive()) << c.what;
        RunFor(1.0);
        EXPECT_NEAR(value, c.expectAtEnd ? 8.0f : 4.0f, 1e-4f) << c.what;
        EXPECT_EQ(completions, c.expectAtEnd ? 1 : 0) << c.what;
    }
    // Completing a tween still in its delay reads its start value first.
    float value = 3.0f;
    Tweener delayed = FloatTween(value, 5.0f, 1.0f).SetDelay(2.0f).SetLoops(2, LoopType::Yoyo);
    delayed.Complete();
    EXPECT_EQ(value, 3.0f);  // a yoyo of two loops ends where it started
}

TEST_F(TweenSystemTest, KillByTargetAndKillAllEndOnlyWhatTheyName) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    float value = 0.0f;
    int completions = 0;
    auto count = [&] { ++completions; };
    DOMove(a->transform(), {10, 0, 0}, 1.0f).OnComplete(count);
    DOScale(a->transform(), 2.0f, 1.0f).OnComplete(count);
    DOMove(b->transform(), {0, 10, 0}, 1.0f).OnComplete(count);
    FloatTween(value, 1.0f, 1.0f).OnComplete(count);
    EXPECT_TRUE(DOTween::IsTweening(a));
    EXPECT_EQ(DOTween::Kill(a), 2);
    EXPECT_FALSE(DOTween::IsTweening(a));
    EXPECT_TRUE(DOTween::IsTweening(b));
    RunFor(0.5);
    EXPECT_EQ(a->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(a->transform().localScale(), glm::vec3(1.0f));
    EXPECT_GT(b->transform().position().y, 0.0f);
    EXPECT_EQ(DOTween::KillAll(), 2);
    EXPECT_EQ(tweens_->activeCount(), 0u);
    RunFor(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_LT(value, 1.0f);

    DOMove(b->transform(), {0, 20, 0}, 1.0f).OnComplete(count);
    EXPECT_EQ(DOKill(b->transform(), true), 1);
    EXPECT_EQ(b->transform().position(), glm::vec3(0, 20, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, ATweenWhoseTargetDiesEndsSilentlyAndTouchesNothing) {
    GameObject* go = GameObject::Create("mover");
    auto* holder = go->AddComponent<FieldHolder>();
    int updates = 0;
    bool completed = false;
    Tweener move = DOMove(go->transform(), {100, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        completed = true;
    });
    // Raw pointers in the getter and setter: only the target check keeps them from being used late.
    Tweener custom =
        DOTween::To([holder] { return holder->speed; }, [holder](float v) { holder->speed = v; }, 5.0f, 1.0f)
            .SetTarget(holder)
            .OnComplete([&] { completed = true; });
    RunFor(0.5);
    Destroy(go);
    Tick();  // still tweened in the frame it is destroyed in; gone at its end
    const int updatesAtDeath = updates;
    // Freed slots are reused at once; the dead handles must not reach the newcomers.
    GameObject* newcomer = GameObject::Create("newcomer");
    newcomer->AddComponent<FieldHolder>();
    RunFor(1.0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(custom.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(updates, updatesAtDeath);
    EXPECT_EQ(newcomer->transform().position(), glm::vec3(0.0f));
    EXPECT_EQ(newcomer->GetComponent<FieldHolder>()->speed, 0.0f);
    EXPECT_EQ(tweens_->activeCount(), 0u);

    // A component target dies alone: its tween ends, the object's own tweens go on.
    GameObject* keeper = GameObject::Create("keeper");
    auto* part = keeper->AddComponent<FieldHolder>();
    Tweener partTween =
        DOTween::To([part] { return part->speed; }, [part](float v) { part->speed = v; }, 5.0f, 1.0f)
            .SetTarget(part);
    Tweener keeperMove = DOMove(keeper->transform(), {1, 1, 0}, 1.0f);
    Tick();
    Destroy(part);
    RunFor(0.5);
    EXPECT_FALSE(partTween.IsActive());
    EXPECT_TRUE(keeperMove.IsActive());
}

TEST_F(TweenSystemTest, ACompletionCallbackThatStartsATweenChainsWithoutLosingTime) {
    float value = 0.0f;
    long doneFrame = 0;
    FloatTween(value, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        FloatTween(value, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            doneFrame = engine().time().frameCount;
        });
    });
    Tick(2, 0.3);  // the first ends at 0.5 in the frame reaching 0.6: the second already ran 0.1
    EXPECT_NEAR(value, 1.2f, 1e-4f);
    Tick(1, 0.3);
    EXPECT_NEAR(value, 1.8f, 1e-4f);
    Tick(1, 0.3);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(doneFrame, 4);
}

TEST_F(TweenSystemTest, CallbacksMayKillOtherTweensThemselvesOrEverything) {
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
    bool bCompleted = false, cCompleted = false, dCompleted = false;
    Tweener tb = FloatTween(b, 1.0f, 1.0f).OnComplete([&] { bCompleted = true; });
    FloatTween(a, 1.0f, 0.25f).OnComplete([&] { tb.Kill(); });
    // Kills itself from its own update, capturing heap-held state that must outlive the call.
    Tweener tc;
    int selfKills = 0;
    tc = FloatTween(c, 1.0f, 1.0f)
             .OnUpdate([&, tag = std::string(100, 'c')] {
                 tc.Kill();
                 selfKills += tag.size() == 100;
             })
             .OnComplete([&] { cCompleted = true; });
    RunFor(0.5);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(selfKills, 1);
    RunFor(1.0);
    EXPECT_FALSE(bCompleted);
    EXPECT_FALSE(cCompleted);

    // A callback replacing itself, and a completion that kills everything then starts anew.
    int replaced = 0;
    Tweener te;
    te = FloatTween(c, 0.0f, 1.0f).OnUpdate([&, tag = std::string(100, 'e')] {
        te.OnUpdate([&] { ++replaced; });
        replaced += tag.size() == 100 ? 100 : 0;
    });
    Tweener tf = FloatTween(b, 5.0f, 2.0f);
    FloatTween(a, 0.0f, 0.5f).OnComplete([&] {
        EXPECT_EQ(DOTween::KillAll(), 2);
        FloatTween(d, 3.0f, 0.5f).OnComplete([&] { dCompleted = true; });
    });
    RunFor(2.0);
    EXPECT_GE(replaced, 101);
    EXPECT_FALSE(te.IsActive());
    EXPECT_FALSE(tf.IsActive());
    EXPECT_TRUE(dCompleted);
    EXPECT_EQ(d, 3.0f);

    // Killed by its own last loop's callback, it does not complete after all.
    bool hCompleted = false;
    Tweener th;
    th = FloatTween(b, 1.0f, 0.25f).OnStepComplete([&] { th.Kill(); }).OnComplete([&] { hCompleted = true; });
    RunFor(0.5);
    EXPECT_FALSE(th.IsActive());
    EXPECT_FALSE(hCompleted);

    // Completing itself from its own update ends it once, at its end.
    int completions = 0;
    Tweener tg;
    tg = FloatTween(a, 9.0f, 1.0f).OnUpdate([&] { tg.Complete(); }).OnComplete([&] { ++completions; });
    RunFor(0.5);
    EXPECT_EQ(a, 9.0f);
    EXPECT_EQ(completions, 1);
}

// Calls back into the tweens from its destructor, as a handle-owning helper captured by a callback might.
struct KillsAndStartsWhenReleased {
    float* value;
    Tweener* started;
    ~KillsAndStartsWhenReleased() {
        DOTween::KillAll();
        *started = FloatTween(*value, 5.0f, 0.5f);
    }
};

TEST_F(TweenSystemTest, ReleasingACallbackWhoseCapturesCallBackInIsSafe) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    Tweener late;
    auto guard = std::make_shared<KillsAndStartsWhenReleased>(KillsAndStartsWhenReleased{&c, &late});
    Tweener first = FloatTween(a, 1.0f, 0.25f).OnComplete([guard] {});
    guard.reset();  // the callback holds the last reference: it goes when the finished tween is recycled
    Tweener other = FloatTween(b, 1.0f, 2.0f);
    RunFor(0.5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(late.IsActive());
    RunFor(0.6);
    EXPECT_EQ(c, 5.0f);
    EXPECT_EQ(tweens_->activeCount(), 0u);
}

TEST_F(TweenSystemTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float scaled = 0.0f, unscaled = 0.0f;
    Tweener ts = FloatTween(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    Tweener tu = FloatTween(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    RunFor(0.25);
    Time::SetTimeScale(0.0f);
    RunFor(2.0);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(tu.IsActive());
    Time::SetTimeScale(2.0f);
    RunFor(0.25);
    EXPECT_NEAR(scaled, 0.75f, 1e-4f);
    EXPECT_TRUE(ts.IsActive());
}

TEST_F(TweenSystemTest, APausedTweenHoldsAndAStaleHandleControlsNothing) {
    float value = 0.0f;
    Tweener t = FloatTween(value, 1.0f, 1.0f).SetEase(Ease::Linear);
    RunFor(0.25);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    RunFor(1.0);
    EXPECT_NEAR(value, 0.25f, 1e-4f);
    t.Play();
    RunFor(0.25);
    EXPECT_NEAR(value, 0.5f, 1e-4f);

    t.Kill();
    Tick();  // the record goes back to the pool
    float other = 0.0f;
    Tweener next = FloatTween(other, 1.0f, 1.0f);
    EXPECT_EQ(tweens_->poolSize(), 1u);  // the same record, reused
    t.Kill();
    t.SetLoops(-1);
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(next.Duration(), 1.0f);
}

TEST_F(TweenSystemTest, AnErrorInACallbackStopsThatTweenOnly) {
    float a = 0.0f, b = 0.0f;
    Tweener bad = FloatTween(a, 1.0f, 1.0f).OnUpdate([] { throw std::runtime_error("bad tween"); });
    FloatTween(b, 1.0f, 1.0f);
    RunFor(1.0);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log_.count(LogLevel::Error, "bad tween"), 1u);
}

TEST(TweenSystemClockTest, WithoutATweenSystemTweensDoNothingAndSaySoOnce) {
    LogCapture log;
    Engine engine{EngineOptions{}};
    float value = 0.0f;
    Tweener t = FloatTween(value, 1.0f, 1.0f);
    Tweener u = DOScale(GameObject::Create("g")->transform(), 2.0f, 1.0f);
    engine.Tick(1.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(log.count(LogLevel::Error, "TweenSystem"), 1u);
}

using TweenTargetsTest = TweenTest;

TEST_F(TweenTargetsTest, TheTweenEndsWithTheComponentNotJustItsObject) {
    GameObject* go = GameObject::Create("g");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* source = go->AddComponent<AudioSource>();
    Tweener fade = DOFade(*sprite, 0.0f, 1.0f);
    Tweener quiet = DOFade(*source, 0.0f, 1.0f);
    EXPECT_TRUE(DOTween::IsTweening(sprite));
    EXPECT_FALSE(DOTween::IsTweening(go));
    RunFor(0.25);
    Destroy(sprite);
    RunFor(0.5);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(quiet.IsActive());
    EXPECT_EQ(DOTween::Kill(source), 1);
    EXPECT_GT(source->volume, 0.0f);
}

}  // namespace
}  // namespace qe::test
