// The lifecycle and frame order the whole game relies on.
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "TestEngine.h"
#include "engine/core/detail/System.h"
#include "engine/routine/Routine.h"

namespace qe::test {
namespace {

using Calls = std::vector<std::string>;

// Components and systems append to one shared CallLog, and the tests compare it with the exact
// order they expect. It outlives a single test, so SetUp empties it.
class LifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        CallLog().clear();
    }
    // Empties the log as it returns it, so each check sees only the calls made since the previous
    // Take.
    Calls Take() { return std::exchange(CallLog(), {}); }
};

TEST_F(LifecycleTest, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Both calls run inside AddComponent, before any frame. Start waits for the next frame and, as
    // the second Tick shows, is not repeated.
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    // A 1/60 s frame holds exactly one physics step.
    Tick();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    Tick();
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForItsFirstActivationAndAwakesOnce) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c");
    // The child itself stays active; only its parent is off, and that alone must hold back Awake.
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Recorder>();
    Tick(3);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    // SetActive makes these calls before it returns, with no Tick between. Start is absent because
    // no frame has run since.
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabledOrStarted) {
    GameObject* go = GameObject::Create("a");
    Recorder* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    // Drops what was logged while the component was added and switched off, leaving Start as the
    // call still owed.
    Take();
    Tick(2);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));
    Tick();
    // Start was held back through the disabled frames and must come before the other calls of the
    // first enabled one.
    EXPECT_EQ(Take().front(), "a.Start");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // The Ref turns false once the object is gone, so it can be tested where using `go` would not
    // be valid.
    Ref<GameObject> ref(go);
    Tick();
    Take();
    Destroy(go);
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Tick();
    // The object still gets its full frame after Destroy; OnDisable and OnDestroy follow only
    // after LateUpdate.
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAParentTakesItsChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    c->transform().SetParent(&p->transform());
    c->AddComponent<Recorder>();
    Ref<GameObject> childRef(c);
    Take();
    Destroy(p);
    Tick();
    EXPECT_FALSE(childRef);
    Calls calls = Take();
    // Only the last call is checked, since the frame that removes the child may log others before
    // it.
    EXPECT_EQ(calls.back(), "c.OnDestroy");
}

// Steps follow scaled time, not the number of frames. A 0.1 s frame holds six steps at full scale,
// none at scale 0 and three at 0.5, so ten frames give 60, 0 and 30.
TEST_F(LifecycleTest, FixedUpdateRunsAtSixtyStepsPerSecondOfScaledTime) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    auto countFixed = [&] {
        Calls calls = Take();
        return std::count(calls.begin(), calls.end(), "a.FixedUpdate");
    };
    // Drops the calls logged while the component was added.
    Take();
    Tick(10, 0.1);  // one second in big frames
    EXPECT_EQ(countFixed(), 60);
    Time::SetTimeScale(0.0f);
    Tick(10, 0.1);
    EXPECT_EQ(countFixed(), 0);
    Time::SetTimeScale(0.5f);
    Tick(10, 0.1);
    EXPECT_EQ(countFixed(), 30);
}

// A system that records the phases it is called in.
class PhaseRecorder : public System {
  public:
    // Each phase goes into the same log the components use, so one list shows how system phases
    // and component callbacks interleave.
    void BeginFrame() override { CallLog().push_back("sys.Input"); }
    void FixedStep(float) override { CallLog().push_back("sys.Physics"); }
    void PointerEvents() override { CallLog().push_back("sys.Pointer"); }
    void Tweens(float) override { CallLog().push_back("sys.Tweens"); }
    void Animate(float) override { CallLog().push_back("sys.Animate"); }
    void Render() override { CallLog().push_back("sys.Render"); }
};

TEST_F(LifecycleTest, FrameOrder) {
    engine().AddSystem(std::make_unique<PhaseRecorder>());
    GameObject::Create("r")->AddComponent<RoutineRecorder>();
    Tick();
    // The first frame also carries one-time calls such as Start, so it is thrown away and the
    // second is compared.
    Take();
    Tick();
    EXPECT_EQ(Take(), (Calls{"sys.Input", "r.FixedUpdate", "sys.Physics", "r.afterPhysics", "sys.Pointer",
                             "r.Update", "r.routine", "sys.Tweens", "sys.Animate", "r.LateUpdate",
                             "sys.Render", "r.endOfFrame"}));
}

TEST_F(LifecycleTest, AnErrorInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject::Create("t")->AddComponent<Thrower>();
    GameObject::Create("a")->AddComponent<Recorder>();
    Take();
    Tick();
    Calls calls = Take();
    // Looks for the one call that matters instead of the whole list: the other object must still
    // be updated in the frame where Thrower fails.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a.Update"), calls.end());
    EXPECT_EQ(log_.count(LogLevel::Error, "boom"), 1u) << log_.text();
}

}  // namespace
}  // namespace qe::test
