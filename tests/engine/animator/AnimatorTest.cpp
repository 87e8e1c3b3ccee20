// The animator on the virtual clock: curves at chosen times, loops and next states, events exactly
// once per crossing, replays from handlers, time scale, colour binding and the once-only warnings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/animator/Animator.h"
#include "engine/animator/AnimatorEvents.h"
#include "engine/animator/detail/AnimationCurve.h"
#include "engine/animator/detail/AnimatorControllerLoader.h"
#include "engine/animator/detail/AnimatorSystem.h"
#include "engine/animator/detail/ColorBinding.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace qe::test {
namespace {

// Every event handler call lands here as "<label>.<method>".
std::vector<std::string>& Heard() {
    // One list serves all listeners in the process and outlives a test, which is why SetUp clears
    // it.
    static std::vector<std::string> heard;
    return heard;
}

// Writes down each event it hears. The label tells two listeners on one object apart, and replayTo
// names the state that OnReplay switches to from inside the event call.
class AnimListener : public Component {
    QE_COMPONENT(AnimListener, Component)
  public:
    std::string label = "L";
    std::string replayTo = "Slide";
    void Note(const char* what) { Heard().push_back(label + "." + what); }
    void OnA() { Note("OnA"); }
    void OnB() { Note("OnB"); }
    void OnC() { Note("OnC"); }
    void OnZero() { Note("OnZero"); }
    void OnIntroDone() { Note("OnIntroDone"); }
    void OnOutroStart() { Note("OnOutroStart"); }
    void OnReplay() {
        Note("OnReplay");
        gameObject()->GetComponent<Animator>()->Play(replayTo);
    }
};

// Overrides one inherited method and keeps the others.
class AnimSubListener : public AnimListener {
    QE_COMPONENT(AnimSubListener, AnimListener)
  public:
    // Registered below under the event name "OnA", so for this type the event arrives here and is
    // noted as "SubA", while the other events still reach the inherited methods.
    void OnSubA() { Note("SubA"); }
};

// Sits between listeners to show components without the method are passed over.
class AnimBystander : public Component {
    QE_COMPONENT(AnimBystander, Component)
};

// Ends the step from inside a handler, by deactivating or destroying its own object.
class AnimQuitter : public Component {
    QE_COMPONENT(AnimQuitter, Component)
  public:
    bool destroy = false;
    void OnA() {
        // Noted before the object goes: after DestroyImmediate this component must not be touched
        // again.
        Heard().push_back("quit");
        if (destroy)
            Engine::Current().DestroyImmediate(gameObject());
        else
            gameObject()->SetActive(false);
    }
};

// A component outside the renderers with a colour and a separate opacity, bound the way the overlay
// UI will bind its own.
class AnimTinted : public Component {
    QE_COMPONENT(AnimTinted, Component)
  public:
    // Colour alpha and opacity are kept apart so that a test can tell which of the two an alpha
    // curve has written.
    Color color{0.9f, 0.9f, 0.9f, 1.0f};
    float opacity = 1.0f;
};

// Counts activations and deactivations, which shows whether a curve switches its object on a
// change of value or on every frame.
class AnimCounter : public Component {
    QE_COMPONENT(AnimCounter, Component)
  public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The lambda is called on the spot to initialise the constant, so the handlers and bindings are
// registered during static initialisation, before a test runs. The value itself is never read.
[[maybe_unused]] const bool kHandlersRegistered = [] {
    AnimatorEvents::Register<AnimListener>("OnA", &AnimListener::OnA);
    AnimatorEvents::Register<AnimListener>("OnB", &AnimListener::OnB);
    AnimatorEvents::Register<AnimListener>("OnC", &AnimListener::OnC);
    AnimatorEvents::Register<AnimListener>("OnZero", &AnimListener::OnZero);
    AnimatorEvents::Register<AnimListener>("OnIntroDone", &AnimListener::OnIntroDone);
    AnimatorEvents::Register<AnimListener>("OnOutroStart", &AnimListener::OnOutroStart);
    AnimatorEvents::Register<AnimListener>("OnReplay", &AnimListener::OnReplay);
    // The same event name as for the base type, but bound to another method: the entry for the
    // derived type has to win over the inherited one.
    AnimatorEvents::Register<AnimSubListener>("OnA", &AnimSubListener::OnSubA);
    AnimatorEvents::Register<AnimQuitter>("OnA", &AnimQuitter::OnA);
    ColorBinding::Register<AnimTinted>([](const AnimTinted& t) { return t.color; },
                                       [](AnimTinted& t, const Color& c) { t.color = c; });
    // Sends alpha curves to opacity; without this entry the colour's own alpha would be the
    // natural place for them.
    ColorBinding::RegisterAlpha<AnimTinted>(&AnimTinted::opacity,
                                            [](AnimTinted& t, float a) { t.opacity = a; });
    return true;
}();

}  // namespace

// The unnamed namespace is closed for the registrations and the Bind definitions and opened again
// after them; its types stay visible here. The Bind bodies are empty because the tests set label,
// replayTo and destroy in code.
QE_REGISTER_COMPONENT_NAMED(AnimListener, "AnimListener")
QE_REGISTER_COMPONENT_NAMED(AnimSubListener, "AnimSubListener")
QE_REGISTER_COMPONENT_NAMED(AnimBystander, "AnimBystander")
QE_REGISTER_COMPONENT_NAMED(AnimQuitter, "AnimQuitter")
QE_REGISTER_COMPONENT_NAMED(AnimTinted, "AnimTinted")
QE_REGISTER_COMPONENT_NAMED(AnimCounter, "AnimCounter")
void AnimListener::Bind(TypeBuilder<AnimListener>&) {}
void AnimSubListener::Bind(TypeBuilder<AnimSubListener>&) {}
void AnimBystander::Bind(TypeBuilder<AnimBystander>&) {}
void AnimQuitter::Bind(TypeBuilder<AnimQuitter>&) {}
void AnimTinted::Bind(TypeBuilder<AnimTinted>&) {}
void AnimCounter::Bind(TypeBuilder<AnimCounter>&) {}

namespace {

// Puts one space between items: "L.OnA" and "L.OnB" become "L.OnA L.OnB". An empty list gives an
// empty string, so comparing with "" means nothing was heard.
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) out += (out.empty() ? "" : " ") + s;
    return out;
}

// Gives each test an engine with the animator system and the shared Basic controller. Tests build
// objects with Make, start a state, tick a chosen number of frames of chosen length, and compare
// poses and heard events with values worked out from the clip.
class AnimatorTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<AnimatorSystem>());
        Heard().clear();
        controller_ = Resources::Load<AnimatorController>("AnimatorTest/Basic");
        ASSERT_TRUE(controller_);
        // Stops here if the controller logged an error while loading, so that errors counted later
        // belong to the test itself.
        ASSERT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
    }
    // An object with the children the fixture clips address: Layers/Circle1.
    Animator* Make(const char* name = "hero") {
        GameObject* go = GameObject::Create(name);
        GameObject* layers = GameObject::Create("Layers");
        layers->transform().SetParent(&go->transform(), false);
        GameObject* circle = GameObject::Create("Circle1");
        circle->transform().SetParent(&layers->transform(), false);
        auto* animator = go->AddComponent<Animator>();
        // The default state starts at once on an active object, with no tick needed; the
        // activation test relies on this when it finds Idle playing straight after Make.
        animator->SetController(controller_);
        return animator;
    }
    // Follows the same path as the clips and needs an object built by Make, since neither step is
    // checked.
    static GameObject* Circle(Animator* a) {
        return a->transform().Find("Layers")->Find("Circle1")->gameObject();
    }
    // Takes the list and leaves an empty one, so each call returns only what was heard since the
    // call before.
    std::string TakeHeard() { return Join(std::exchange(Heard(), {})); }

    std::shared_ptr<AnimatorController> controller_;
};

TEST_F(AnimatorTest, PositionCurvesAtChosenTimesThenHoldTheEnd) {
    Animator* a = Make();
    // Sevens differ from all the values the curves give, so an axis that is written and one that
    // is left alone can be told apart.
    a->transform().SetLocalPosition({7, 7, 7});
    ASSERT_TRUE(a->Play("Slide"));
    // x is linear 0 -> 100 over the second; y holds 5 until 0.5, then runs 20 -> 40.
    struct Row {
        int frame;
        float x, y;
    } rows[] = {{1, 10, 5}, {4, 40, 5}, {5, 50, 20}, {7, 70, 28}, {10, 100, 40}, {12, 100, 40}};
    // Frame 7 is 0.7 s, so y = 20 + 20 * (0.7 - 0.5) / 0.5 = 28. Frame 5 falls on the key at 0.5
    // and must already show the new value 20; frame 12 is past the end and holds 100 and 40.
    int frame = 0;
    for (const Row& r : rows) {
        // Rows hold absolute frames, so only the difference is ticked: from row 1 to row 4 that is
        // three frames.
        Tick(r.frame - frame, 0.1);
        frame = r.frame;
        glm::vec3 p = a->transform().localPosition();
        EXPECT_NEAR(p.x, r.x, 1e-3) << "frame " << r.frame;
        EXPECT_NEAR(p.y, r.y, 1e-3) << "frame " << r.frame;
        EXPECT_FLOAT_EQ(p.z, 7.0f) << "z is not animated";
    }
    // An ended state no longer counts as playing but remains the current one.
    EXPECT_FALSE(a->IsPlaying("Slide"));
    EXPECT_EQ(a->GetCurrentStateName(), "Slide");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
    // An ended state keeps writing its last pose, as it does while it plays.
    a->transform().SetLocalPosition({0, 0, 0});
    Tick(1, 0.1);
    EXPECT_NEAR(a->transform().localPosition().x, 100.0f, 1e-3);
}

TEST_F(AnimatorTest, RotationScaleAndDepthOfDescendants) {
    Animator* a = Make();
    a->Play("Spin");
    // Half a second in. The scale's y, which stays 1, shows that a curve for one axis leaves the
    // others as they were.
    Tick(5, 0.1);
    Transform& layers = *a->transform().Find("Layers");
    EXPECT_NEAR(layers.localEulerAngles().z, 45.0f, 1e-3);
    EXPECT_NEAR(layers.localScale().x, 2.0f, 1e-4);
    EXPECT_FLOAT_EQ(layers.localScale().y, 1.0f);
    EXPECT_FLOAT_EQ(Circle(a)->transform().localPosition().z, -2.0f);
}

TEST_F(AnimatorTest, ActiveCurveTogglesAChildOnlyWhenItChanges) {
    Animator* a = Make();
    auto* counter = Circle(a)->AddComponent<AnimCounter>();
    a->Play("Blink");  // on at 0, off at 0.2, looping every 0.4 s
    std::string seen;
    for (int i = 0; i < 6; ++i) {
        Tick(1, 0.1);
        seen += Circle(a)->activeSelf() ? 'T' : 'F';
    }
    EXPECT_EQ(seen, "TFFTTF");
    // The frames end at 0.1 to 0.6 s. The child goes off at 0.2 and 0.6 and on at the wrap at 0.4;
    // the frames at 0.3 and 0.5 repeat the value and must cause no call.
    EXPECT_EQ(counter->disables, 2);
    EXPECT_EQ(counter->enables, 2);  // the one at creation and the one at the wrap
}

TEST_F(AnimatorTest, LoopingStateCountsLoopsWhileAStateWithANextOneMovesOn) {
    Animator* looping = Make("loop");
    looping->Play("Idle");
    Animator* chain = Make("chain");
    chain->gameObject()->AddComponent<AnimListener>();
    chain->Play("Intro");  // 0.5 s, then Outro (0.5 s) with the time left over

    // 0.6 s in all: Intro uses 0.5 and the remaining 0.1 goes to Outro, which gives 0.1 / 0.5 =
    // 0.2. Losing the remainder at the change would leave 0.
    Tick(3, 0.2);
    EXPECT_EQ(chain->GetCurrentStateName(), "Outro");
    EXPECT_TRUE(chain->IsPlaying("Outro"));
    EXPECT_FALSE(chain->IsPlaying("Intro"));
    EXPECT_NEAR(chain->normalizedTime(), 0.2f, 1e-4);
    EXPECT_EQ(TakeHeard(), "L.OnIntroDone L.OnOutroStart");

    // Another 0.4 s brings Outro exactly to its end. It has no next state, so it stays current
    // without playing and its start event is not heard again.
    Tick(2, 0.2);
    EXPECT_EQ(chain->GetCurrentStateName(), "Outro");
    EXPECT_FALSE(chain->IsPlaying("Outro"));
    EXPECT_EQ(TakeHeard(), "");

    Tick(15, 0.1);  // 2.5 s in all
    EXPECT_TRUE(looping->IsPlaying("Idle"));
    // Normalised time keeps the finished loops in its whole part: 2.5 is two loops and a half.
    EXPECT_NEAR(looping->normalizedTime(), 2.5f, 1e-4);
}

TEST_F(AnimatorTest, AnEndOnAFrameBoundaryLandsOnThatFrame) {
    // 25 frames of 1/50 s (0.02 rounds down as a float) sum to a hair under 0.5 s.
    Animator* a = Make();
    a->gameObject()->AddComponent<AnimListener>();
    a->Play("Intro");
    Tick(24, 1.0 / 50.0);
    EXPECT_EQ(TakeHeard(), "");
    // The sum is still slightly short of 0.5 here, so the end must be found with some tolerance;
    // an exact comparison would put the change one frame later.
    Tick(1, 1.0 / 50.0);
    EXPECT_EQ(TakeHeard(), "L.OnIntroDone L.OnOutroStart");
    EXPECT_EQ(a->GetCurrentStateName(), "Outro");
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingInTimeOrderOnEveryComponent) {
    Animator* a = Make();
    GameObject* go = a->gameObject();
    go->AddComponent<AnimListener>()->label = "first";
    go->AddComponent<AnimBystander>();
    go->AddComponent<AnimSubListener>()->label = "second";
    a->Play("Ticks");  // loop of 1 s: OnZero 0, OnA 0.25, OnB 0.3, OnC 0.9
    std::vector<std::string> frames;
    // The frames end at 0.28, 0.56, 0.84, 1.12 and 1.40 s. The third crosses nothing, the fourth
    // passes 0.9 and the wrap at 1.0, and the fifth passes 1.25 and 1.30.
    for (int i = 0; i < 5; ++i) {
        Tick(1, 0.28);
        frames.push_back(TakeHeard());
    }
    // Time comes first, then the order in which the components were added: both listeners hear
    // OnZero before either hears OnA.
    EXPECT_EQ(frames[0], "first.OnZero second.OnZero first.OnA second.SubA");
    EXPECT_EQ(frames[1], "first.OnB second.OnB");
    EXPECT_EQ(frames[2], "");
    EXPECT_EQ(frames[3], "first.OnC second.OnC first.OnZero second.OnZero");  // across the wrap
    EXPECT_EQ(frames[4], "first.OnA second.SubA first.OnB second.OnB");
    // The bystander has no such methods, but an event that some component answers gives no
    // warning.
    EXPECT_EQ(log_.count(LogLevel::Warning), 0u) << log_.text();
}

TEST_F(AnimatorTest, SpeedScalesTheClockAndOneStepCanCrossAWholeLoop) {
    Animator* a = Make();
    a->gameObject()->AddComponent<AnimListener>();
    a->SetSpeed(5.0f);
    a->Play("Ticks");
    Tick(1, 0.25);  // 1.25 s of clip time
    // The step ends exactly on the second OnA, at 1.25, and that event still belongs to this step.
    EXPECT_EQ(TakeHeard(), "L.OnZero L.OnA L.OnB L.OnC L.OnZero L.OnA");
    EXPECT_NEAR(a->normalizedTime(), 1.25f, 1e-4);
}

TEST_F(AnimatorTest, HandlerPlayingOnTheSameAnimatorDropsTheRestOfTheOldState) {
    Animator* a = Make();
    a->gameObject()->AddComponent<AnimListener>()->label = "first";
    a->gameObject()->AddComponent<AnimListener>()->label = "second";
    a->transform().SetLocalPosition({7, 7, 0});
    a->Play("Replay");  // OnReplay and OnB at 0.2, OnC at 0.3
    // One step reaches all three events, yet the first listener's Play ends the old state at once:
    // the second listener misses OnReplay, and OnB and OnC are dropped.
    Tick(1, 0.3);
    EXPECT_EQ(TakeHeard(), "first.OnReplay");
    EXPECT_EQ(a->GetCurrentStateName(), "Slide");
    // The new state shows its first pose in the same frame and plays from the next.
    EXPECT_NEAR(a->transform().localPosition().x, 0.0f, 1e-4);
    EXPECT_NEAR(a->transform().localPosition().y, 5.0f, 1e-4);
    Tick(1, 0.3);
    // 0.3 s of Slide gives 30. The 0.1 s left over after the event at 0.2 was not passed on to the
    // new state, or this would be 40.
    EXPECT_NEAR(a->transform().localPosition().x, 30.0f, 1e-3);
    EXPECT_EQ(TakeHeard(), "");
}

TEST_F(AnimatorTest, HandlerReplayingItsOwnStateRestartsItOncePerFrame) {
    Animator* a = Make();
    a->gameObject()->AddComponent<AnimListener>()->replayTo = "Replay";
    a->Play("Replay");
    // Each step runs from 0 past the event at 0.2 and restarts the state at 0. Spending the
    // leftover time in the restarted state could, with a long enough step, fire the event again
    // within the same frame.
    Tick(1, 0.3);
    Tick(1, 0.3);
    EXPECT_EQ(TakeHeard(), "L.OnReplay L.OnReplay");
    EXPECT_TRUE(a->IsPlaying("Replay"));
    EXPECT_NEAR(a->normalizedTime(), 0.0f, 1e-6);
}

TEST_F(AnimatorTest, HandlerThatDeactivatesOrDestroysItsObjectEndsTheStep) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        Animator* a = Make();
        // The reference turns false once the object is destroyed, while the plain pointer `a` must
        // not be used after the tick in that case.
        Ref<GameObject> go = a->gameObject();
        go->AddComponent<AnimQuitter>()->destroy = destroy;
        go->AddComponent<AnimListener>();  // would hear OnA and OnB after the quitter
        a->Play("Ticks");
        // The step covers OnZero at 0, OnA at 0.25 and OnB at 0.3. The quitter was added first, so
        // its OnA ends the step before the listener's turn.
        Tick(1, 0.3);
        EXPECT_EQ(TakeHeard(), "L.OnZero quit");
        EXPECT_EQ(bool(go), !destroy);
        // Another 0.9 s would cross more events if the animator were still being stepped.
        Tick(3, 0.3);
        EXPECT_EQ(TakeHeard(), "");
    }
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesScaledAnimatorsButNotUnscaledOnes) {
    Animator* scaled = Make("scaled");
    Animator* unscaled = Make("unscaled");
    unscaled->SetUnscaledTime(true);
    scaled->Play("Slide");
    unscaled->Play("Slide");
    Time::SetTimeScale(0.0f);
    Tick(5, 0.1);
    EXPECT_NEAR(scaled->transform().localPosition().x, 0.0f, 1e-4);
    EXPECT_NEAR(unscaled->transform().localPosition().x, 50.0f, 1e-3);
    Time::SetTimeScale(1.0f);
    Tick(2, 0.1);
    // Two frames of 0.1 s give 20, so the 0.5 s spent frozen is not made up afterwards.
    EXPECT_NEAR(scaled->transform().localPosition().x, 20.0f, 1e-3);
}

TEST_F(AnimatorTest, UnknownStateMethodAndPathAreLoggedOnceAndPlayGoesOn) {
    Animator* a = Make();
    // Gives Fade's alpha curve something to write to, so the last check can show that the curves
    // beside the missing path still play.
    a->gameObject()->AddComponent<AnimTinted>();
    a->Play("Idle");
    Tick(1, 0.1);
    EXPECT_FALSE(a->Play("Nope"));
    EXPECT_FALSE(a->Play("Nope"));
    // A failed Play returns false and leaves the running state and its time, 0.1, untouched.
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_NEAR(a->normalizedTime(), 0.1f, 1e-4);
    EXPECT_EQ(log_.count("no state 'Nope'"), 1u) << log_.text();

    a->Play("Unheard");  // an event nobody answers, crossed five times
    Tick(10, 0.1);
    EXPECT_EQ(log_.count("'OnNobody'"), 1u) << log_.text();

    a->Play("Fade");  // addresses Ghost/Child, which is not there; its other curves still play
    Tick(5, 0.1);
    // Starting the state again meets the missing path a second time, and the count below must
    // still be one.
    a->Play("Fade");
    Tick(5, 0.1);
    EXPECT_EQ(log_.count("'Ghost/Child'"), 1u) << log_.text();
    EXPECT_NEAR(a->gameObject()->GetComponent<AnimTinted>()->opacity, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, ColourAndAlphaCurvesReachSpriteRenderersAndBoundComponents) {
    Animator* sprite = Make("sprite");
    auto* renderer = sprite->gameObject()->AddComponent<SpriteRenderer>();
    renderer->SetColor({0.9f, 0.9f, 0.9f, 1.0f});
    Animator* tinted = Make("tinted");
    auto* own = tinted->gameObject()->AddComponent<AnimTinted>();
    sprite->Play("Fade");  // alpha 1 -> 0 over 1 s; green steps to 0.25 at 0.5
    tinted->Play("Fade");
    Tick(4, 0.1);
    EXPECT_NEAR(renderer->color().a, 0.6f, 1e-4);
    // The value comes from the curve, which holds 1 until its step, and not from the 0.9 set
    // above. Red has no curve and keeps 0.9.
    EXPECT_FLOAT_EQ(renderer->color().g, 1.0f);
    Tick(1, 0.1);
    EXPECT_NEAR(renderer->color().a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(renderer->color().g, 0.25f);
    EXPECT_FLOAT_EQ(renderer->color().r, 0.9f);
    // A type with an alpha of its own fades that, and leaves its colour's a alone.
    EXPECT_NEAR(own->opacity, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(own->color.a, 1.0f);
    EXPECT_FLOAT_EQ(own->color.g, 0.25f);
}

TEST_F(AnimatorTest, EveryActivationStartsTheDefaultStateUnlessAStateWasChosen) {
    Animator* a = Make();
    // No Play was called: adding the animator to an active object was enough.
    EXPECT_TRUE(a->IsPlaying("Idle"));
    a->Play("Slide");
    Tick(3, 0.1);
    a->gameObject()->SetActive(false);
    Tick(2, 0.1);
    EXPECT_NEAR(a->transform().localPosition().x, 30.0f, 1e-3);  // nothing moves while inactive
    a->gameObject()->SetActive(true);
    // Slide was interrupted at 0.3 and is not resumed; coming back starts the default state.
    EXPECT_TRUE(a->IsPlaying("Idle"));

    a->gameObject()->SetActive(false);
    // A state chosen while the object is inactive is kept for the next activation, along with its
    // start at 0.5; one frame of 0.1 s then gives 0.6, so x is 60.
    a->Play("Slide", 0.5f);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("Slide"));
    Tick(1, 0.1);
    EXPECT_NEAR(a->transform().localPosition().x, 60.0f, 1e-3);
}

TEST_F(AnimatorTest, TemplateFieldsLoadAndCopiesPlayOnTheirOwn) {
    auto prefab = Resources::Load<Prefab>("AnimatorTest/Animated");
    ASSERT_TRUE(prefab);
    GameObject* first = Instantiate(prefab);
    ASSERT_TRUE(first);
    auto* a = first->GetComponent<Animator>();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->controller(), controller_);  // one shared controller
    EXPECT_FLOAT_EQ(a->speed(), 2.0f);
    Tick(5, 0.05);
    // The template's speed of 2 doubles the clock: 5 * 0.05 * 2 = 0.5 s of clip time, so x is 50.
    EXPECT_NEAR(first->transform().localPosition().x, 50.0f, 1e-3);
    GameObject* copy = Instantiate(first);
    // The copy starts its state from the beginning and reaches 10, while the first goes on from 50
    // to 60: the controller is shared, the playing time is not.
    Tick(1, 0.05);
    EXPECT_NEAR(copy->transform().localPosition().x, 10.0f, 1e-3);
    EXPECT_NEAR(first->transform().localPosition().x, 60.0f, 1e-3);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// A state of no length passes its time on undiminished, so a step that moves on while time is left
// would go round A and B forever. Getting past the ticks is the main check; the name then shows
// that the animator rests in a state.
TEST_F(AnimatorTest, ACycleOfZeroLengthStatesDoesNotHangTheFrame) {
    nlohmann::json data = nlohmann::json::parse(R"({"states": [
        {"name": "A", "length": 0, "next": "B"}, {"name": "B", "length": 0, "next": "A"}]})");
    auto cycle = AnimatorControllerLoader::FromJson(data, "cycle", "cycle");
    Animator* a = Make();
    a->SetController(cycle);
    Tick(3);
    EXPECT_FALSE(a->GetCurrentStateName().empty());
}

}  // namespace
}  // namespace qe::test
