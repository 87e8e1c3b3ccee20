// Sprite effects on the virtual clock: one frame of 1/60 s is one physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TestEngine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/effects/SpriteEffect.h"

namespace {

using Name = EffectInfo::EFFECT_NAME;
using qe::GameObject;

// Drives sprite effects frame by frame and checks when they finish and what they leave behind. The
// fixture puts a sprite and a SpriteEffect on one object and records the play and finish signals
// as texts in events_. StepsUntilFinished ticks until the finish handler has noted the step count,
// so the handler and the loop share steps_ and finishedAtStep_. Tests that need the values in
// between tick by themselves and ask IsRunning instead.
class SpriteEffectTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        go_ = GameObject::Create("piece");
        sprite_ = go_->AddComponent<qe::SpriteRenderer>();
        fx_ = go_->AddComponent<SpriteEffect>();
        // Entries hold the number of the effect's enum value, such as "play 2", so reordering
        // EFFECT_NAME breaks the expected texts below.
        fx_->OnPlay.connect(
            fx_, [this](EffectInfo i) { events_.push_back("play " + std::to_string(int(i.name))); });
        fx_->OnFinishEffect.connect(fx_, [this](EffectInfo i) {
            events_.push_back("finish " + std::to_string(int(i.name)));
            // steps_ is raised after each tick, so a finish during tick 31 is noted as 30: the
            // number of steps completed before it.
            finishedAtStep_ = steps_;
        });
    }
    // Runs physics steps until the effect finishes (or a cap), counting the steps it ran.
    int StepsUntilFinished(int cap = 2000) {
        finishedAtStep_ = -1;
        steps_ = 0;
        Tick();  // the delay of zero ends on the next frame; its step runs in the following one
        // An effect that finishes in the tick above gives 0 and skips the loop; one that never
        // finishes within the cap gives -1, which fails the callers' step checks.
        for (; steps_ < cap && finishedAtStep_ < 0; ++steps_) Tick();
        return finishedAtStep_;
    }
    GameObject* go_ = nullptr;
    qe::SpriteRenderer* sprite_ = nullptr;
    SpriteEffect* fx_ = nullptr;
    std::vector<std::string> events_;
    int steps_ = 0, finishedAtStep_ = -1;
};

TEST_F(SpriteEffectTest, FadesTakeSixtyStepsPerSecondAndEndAtTheirTarget) {
    sprite_->SetColor({1, 1, 1, 0});
    // The target alpha is given on a scale of 0 to 255, while the colour stores 0 to 1.
    fx_->PlayFadeIn(255, 0.5f, 0);
    EXPECT_EQ(StepsUntilFinished(), 30);  // 30 steps change it, the 31st sees it done
    EXPECT_NEAR(sprite_->color().a, 1.0f, 1e-4);
    // Tighter than the check above on the low side: the fade must end at full alpha, not just
    // short of it.
    EXPECT_GE(sprite_->color().a, 1.0f - 1e-6);

    fx_->PlayFadeOut(100, 0.5f, 0);
    EXPECT_EQ(StepsUntilFinished(), 30);
    // The target 100 becomes 100 / 255, about 0.392.
    EXPECT_NEAR(sprite_->color().a, 100.0f / 255, 1e-4);
    EXPECT_EQ(events_, (std::vector<std::string>{"play 2", "finish 2", "play 3", "finish 3"}));
}

TEST_F(SpriteEffectTest, OneTimesElacSwellsOnceAndSnapsBack) {
    go_->transform().SetLocalScale(glm::vec3(0.5f));
    fx_->PlayOneTimesElac(0.8f, 1.0f, 0);
    Tick();  // delay
    std::vector<float> xs;
    for (int i = 0; i < 40 && fx_->IsRunning(Name::ONETIMES_ELAC); ++i) {
        Tick();
        xs.push_back(go_->transform().localScale().x);
    }
    // From 0.5 to 0.8 at 0.03 a step takes 10 steps, the way back at 0.06 takes 5, and the end
    // comes after that, hence at least 16 samples.
    ASSERT_GE(xs.size(), 16u);
    EXPECT_NEAR(xs[0], 0.53f, 1e-5);
    EXPECT_NEAR(xs[1] - xs[0], 0.03f, 1e-5);
    auto peak = std::max_element(xs.begin(), xs.end());
    EXPECT_GE(*peak, 0.8f - 1e-4);
    // The scale shrinks twice as fast as it grew. Reading the sample after the peak is valid
    // because the peak is followed by the way back.
    EXPECT_NEAR(*(peak + 1) - *peak, -0.06f, 1e-5);
    EXPECT_EQ(go_->transform().localScale(), glm::vec3(0.5f));  // all three axes at the end
    EXPECT_FALSE(fx_->IsRunning(Name::ONETIMES_ELAC));
}

TEST_F(SpriteEffectTest, ElacticityBoundsCloseInUntilThePulseDiesDown) {
    fx_->PlayElacticity(1.2f, 0.8f, 0);
    int steps = StepsUntilFinished();
    // The range leaves the exact length open; a pulse that never died down would give -1 and fail
    // here.
    EXPECT_GT(steps, 20);
    EXPECT_LT(steps, 400);
    EXPECT_EQ(events_.back(), "finish 4");
}

TEST_F(SpriteEffectTest, EffectsThatCouldNeverEndFinishAtOnceAfterTheirDelay) {
    // The lesson waits for these events, so an effect that cannot run must still report.
    struct Case {
        const char* call;
        std::function<void(SpriteEffect&)> start;
        Name name;
    } cases[] = {
        {"PlayElacticity(0.8, 1.2)", [](SpriteEffect& fx) { fx.PlayElacticity(0.8f, 1.2f, 0.2f); },
         Name::ELACTICITY},
        {"PlayElacticity(1, 1)", [](SpriteEffect& fx) { fx.PlayElacticity(1.0f, 1.0f, 0.2f); },
         Name::ELACTICITY},
        {"PlayOneTimesElac(0.9) at scale 1", [](SpriteEffect& fx) { fx.PlayOneTimesElac(0.9f, 1, 0.2f); },
         Name::ONETIMES_ELAC},
        {"PlayOneTimesElac(1) at scale 1", [](SpriteEffect& fx) { fx.PlayOneTimesElac(1.0f, 1, 0.2f); },
         Name::ONETIMES_ELAC},
        {"PlayChangePosition at speed 0",
         [](SpriteEffect& fx) {
             fx.PlayChangePosition(SpriteEffect::DIR_EFFECT::UP, {300, 300}, 0, 0.2f, false);
         },
         Name::MOVE},
        {"PlayChangePosition at speed -5",
         [](SpriteEffect& fx) {
             fx.PlayChangePosition(SpriteEffect::DIR_EFFECT::AUTO, {0, 0}, -5, 0.2f, false);
         },
         Name::MOVE},
        {"PlaySpineFadeOut without a skeleton",
         [](SpriteEffect& fx) { fx.PlaySpineFadeOut(nullptr, 0, 1, 0.2f); }, Name::SPINE_FADE_OUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        events_.clear();
        // Position and scale are set back for each case: the swell to 0.9 or 1 is impossible just
        // because the piece stands at scale 1, and the final checks compare with these values.
        go_->transform().SetPosition({10, 20, 0});
        go_->transform().SetLocalScale(glm::vec3(1.0f));
        c.start(*fx_);
        // The delay is 0.2 s, so the first wait ends before it at 0.15 s and the second after it
        // at 0.25 s.
        RunFor(0.15);
        EXPECT_TRUE(events_.empty()) << "nothing before the delay";
        RunFor(0.1);
        std::string n = std::to_string(int(c.name));
        // Both signals must arrive exactly once and in this order, even though the effect never
        // moved anything.
        EXPECT_EQ(events_, (std::vector<std::string>{"play " + n, "finish " + n}));
        EXPECT_FALSE(fx_->IsRunning(c.name));
        EXPECT_EQ(go_->transform().localScale(), glm::vec3(1.0f));
        EXPECT_EQ(go_->transform().position(), glm::vec3(10, 20, 0));
    }
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

TEST_F(SpriteEffectTest, ASpineFadeWhoseSkeletonIsGoneNoLongerHoldsUpTheOtherEffects) {
    GameObject* singer = GameObject::Create("singer");
    auto* ske = singer->AddComponent<qe::SkeletonAnimation>();
    fx_->PlaySpineFadeOut(ske, 0, 1.0f, 0);
    // Lets the zero delay pass and the fade take a few steps, so the skeleton disappears from
    // under a running effect.
    Tick(3);
    qe::Destroy(singer);                               // gone while its fade runs
    fx_->PlayMoveAndScale({60, 0, 0}, 2.0f, 0.1f, 0);  // steps after the skeleton fade in each physics step
    RunFor(0.5);
    // 7 is the skeleton fade, which must report its finish although its target is gone; 5 is the
    // move started after it.
    EXPECT_NE(std::find(events_.begin(), events_.end(), "finish 7"), events_.end());
    EXPECT_NE(std::find(events_.begin(), events_.end(), "finish 5"), events_.end()) << "the move ran";
    EXPECT_NEAR(go_->transform().position().x, 60, 1e-3);
}

TEST_F(SpriteEffectTest, AutoMoveGoesExactly200InAnAllowedDirectionAtItsSpeed) {
    // The direction is drawn at random, so twelve runs give several directions a chance. Position
    // and rotation are reset each time because both are measured from zero.
    for (int run = 0; run < 12; ++run) {
        go_->transform().SetPosition({0, 0, 5});
        go_->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        fx_->PlayChangePosition(SpriteEffect::DIR_EFFECT::AUTO, {0, 0}, 15, 0, false);
        glm::vec3 prev = go_->transform().position();
        Tick();
        float maxStep = 0;
        // The i == 0 part guarantees at least one tick in the loop. The diagonal of about 283
        // units needs 19 steps at 15 each, so 100 is ample.
        for (int i = 0; i < 100 && (fx_->IsRunning(Name::MOVE) || i == 0); ++i) {
            Tick();
            glm::vec3 p = go_->transform().position();
            maxStep = std::max(maxStep, glm::distance(p, prev));
            prev = p;
        }
        glm::vec3 end = go_->transform().position();
        // An upper bound only, since the last step is cut short: 18 steps cover 270 of the 283
        // units.
        EXPECT_LE(maxStep, 15.0f + 1e-3);
        EXPECT_NEAR(std::fabs(end.x), 200, 1e-3);
        EXPECT_NEAR(std::fabs(end.y), 200, 1e-3);
        EXPECT_FALSE(end.x > 0 && end.y < 0) << "down-right is never chosen";
        float spin = go_->transform().localEulerAngles().z;
        EXPECT_NEAR(spin, std::round(spin), 1e-2);  // whole degrees per step
    }
}

TEST_F(SpriteEffectTest, AbsoluteMoveLandsOnThePointAtDepthZero) {
    go_->transform().SetPosition({10, 10, 7});
    // With the last argument true, the pair is the end point itself, not an offset from the start.
    // The distance of about 108 units is no multiple of 40, so the last step has to be shortened
    // to land exactly on it.
    fx_->PlayChangePosition(SpriteEffect::DIR_EFFECT::UP, {100, -50}, 40, 0, true);
    StepsUntilFinished();
    EXPECT_EQ(go_->transform().position(), glm::vec3(100, -50, 0));
}

TEST_F(SpriteEffectTest, HaloTurnsForItsPhysicsTimeAndStaysVisible) {
    GameObject* halo = GameObject::Create("halo");
    halo->SetActive(false);
    halo->AddComponent<qe::SpriteRenderer>();
    fx_->m_gHalo = halo;
    fx_->PlayHaloRotate(5, 2, 0, false);
    // Parent, layer and sorting order are already set when the call returns, before any tick.
    EXPECT_EQ(halo->transform().parent(), &go_->transform());
    EXPECT_EQ(halo->layer(), 2);
    EXPECT_EQ(halo->GetComponent<qe::SpriteRenderer>()->sortingOrder(), 6);
    int steps = StepsUntilFinished();
    // 120 steps are 2 s of physics time, with one step of tolerance.
    EXPECT_NEAR(steps, 120, 1);
    // The halo was switched off before the call and must still be on after the effect has ended.
    EXPECT_TRUE(halo->activeSelf());

    // With no halo assigned, the effect has nothing to turn and logs a single error.
    fx_->m_gHalo = nullptr;
    fx_->PlayHaloRotate(5, 2, 0, true);
    StepsUntilFinished();
    EXPECT_EQ(log_.count(qe::LogLevel::Error, "Missing halo object"), 1u);
}

TEST_F(SpriteEffectTest, OnPlayWaitsForTheDelayAndReachesLateListeners) {
    sprite_->SetColor({1, 1, 1, 1});
    fx_->PlayFadeOut(0, 0.1f, 0.5f);
    int late = 0;
    // Connected after the effect was requested but before its 0.5 s delay ends, so this listener
    // must still hear the start, between the checks at 0.45 and 0.55 s.
    qe::ScopedConnection counting = fx_->OnPlay.connect([&](EffectInfo) { ++late; });
    RunFor(0.45);
    EXPECT_EQ(late, 0);
    EXPECT_FLOAT_EQ(sprite_->color().a, 1.0f);  // parameters taken at the start, nothing moves yet
    RunFor(0.1);
    EXPECT_EQ(late, 1);
}

TEST_F(SpriteEffectTest, MoveAndScaleReachesThePointAndScalesByEqualSteps) {
    fx_->PlayMoveAndScale({60, 0, 0}, 2.0f, 0.5f, 0);
    // Half a second is 30 steps, the same length as the fades.
    EXPECT_EQ(StepsUntilFinished(), 30);
    EXPECT_NEAR(go_->transform().position().x, 60, 1e-3);
    EXPECT_NEAR(go_->transform().localScale().x, 2.0f, 1e-3);
    // Scaling to 2 leaves the depth axis alone.
    EXPECT_FLOAT_EQ(go_->transform().localScale().z, 1.0f);
}

}  // namespace
