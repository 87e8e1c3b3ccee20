// The skeleton components in a running engine: settings from data, posing in the Animate phase,
// drawing in slot order with the skeleton's alpha, and listeners that destroy or rebuild it.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "SkeletonComponentFixture.h"
#include "SkeletonTestSupport.h"
#include "TestColors.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/detail/SkeletonSystem.h"

namespace qe::test {

// Records the frame phases it sees, and where a bone stands in Update and in LateUpdate.
class SkeletonPhaseProbe : public Component {
    QE_COMPONENT(SkeletonPhaseProbe, Component)
  public:
    // Both pointers must be set before the first frame, because Update and LateUpdate dereference
    // them without a check.
    std::vector<std::string>* phases = nullptr;
    SkeletonAnimation* watched = nullptr;
    // Overwritten in each LateUpdate, so after a Tick it holds the hull's height in that frame and
    // can be compared with what the frame raised.
    float lateHullY = 0.0f;
    void Update() override { phases->push_back("Update"); }
    void LateUpdate() override {
        phases->push_back("LateUpdate");
        lateHullY = watched->skeleton().FindBone("hull")->worldPosition().y;
    }
};

QE_REGISTER_COMPONENT(SkeletonPhaseProbe)
void SkeletonPhaseProbe::Bind(TypeBuilder<SkeletonPhaseProbe>&) {}

namespace {

// Hooks the Tweens phase through a System, so its entry lands in the same list as the component
// probe's. It keeps a reference, so the list has to outlive the last frame that runs.
class TweensPhaseProbe : public System {
  public:
    explicit TweensPhaseProbe(std::vector<std::string>& phases) : phases_(phases) {}
    void Tweens(float) override { phases_.push_back("Tweens"); }

  private:
    std::vector<std::string>& phases_;
};

TEST_F(SkeletonComponentTest, SettingsFromATemplatePlayAndDraw) {
    GameObject* boat = Instantiate(Resources::Load<Prefab>("SkeletonTest/Boat"));
    ASSERT_TRUE(boat);
    auto* anim = boat->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->sortingOrder(), 3);
    ASSERT_TRUE(anim->skeleton().skin());
    EXPECT_EQ(anim->skeleton().skin()->name(), "Boat_1");
    // The template alone has to start the animation: nothing here calls Initialize or
    // SetAnimation.
    RunFor(0.5);
    auto current = anim->state().GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Animation().name(), "Bob");
    EXPECT_TRUE(current->loop());
    EXPECT_NEAR(anim->skeleton().FindBone("hull")->worldPosition().y, 5.0f, 0.01f);
    // The boat (16 red units) at the hull, the splash (8 blue units) 20 to its right, object at x = 10.
    EXPECT_TRUE(ColorNear(WorldPixel(10, 5), kRed));
    EXPECT_TRUE(ColorNear(WorldPixel(30, 5), kBlue));
    // The boat reaches 8 units from its centre. At rest it would span y -8 to 8 and cover -6;
    // lifted by 5 it spans -3 to 13, which leaves the background showing.
    EXPECT_TRUE(ColorNear(WorldPixel(10, -6), kBackground)) << "the boat has moved up by 5";
    // The bounds take in both attachments: the boat spans x 2 to 18 and the splash 26 to 34, which
    // together give 2 to 34.
    Bounds b = anim->bounds();
    EXPECT_NEAR(b.min().x, 2.0f, 1e-3f);
    EXPECT_NEAR(b.max().x, 34.0f, 1e-3f);

    // A skin set while the animation plays shows on the next frame, with no new Initialize.
    anim->skeleton().SetSkin("Boat_2");
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(10, 5), kGreen));
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

TEST_F(SkeletonComponentTest, SlotsDrawInOrderWithTheSkeletonAlpha) {
    auto* layers = AddSkeleton("Layers");
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), kBlue)) << "the later slot is in front";
    // The blue dot reaches 4 units from the centre and the red square 8, so x = 6 lies on the
    // square alone.
    EXPECT_TRUE(ColorNear(WorldPixel(6, 0), kRed));

    layers->skeleton().color.a = 0.5f;
    Tick();
    // Only one slot covers this pixel, so the expected colour is a single blend: half background,
    // half red.
    EXPECT_TRUE(ColorNear(WorldPixel(6, 0), Color::Lerp(kBackground, kRed, 0.5f)));

    layers->skeleton().color.a = 1.0f;
    // The skeleton's own alpha is back at 1, so only the slot's alpha hides the front dot and
    // uncovers the square behind it.
    layers->skeleton().FindSlot("Front")->color.a = 0.0f;
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), kRed));
}

TEST_F(SkeletonComponentTest, SkeletonsPoseAfterTweensAndBeforeLateUpdate) {
    std::vector<std::string> phases;
    // The fixture has already added the SkeletonSystem, so this probe is registered after it. Its
    // entry can come before the event only because the phases run in that order.
    engine().AddSystem(std::make_unique<TweensPhaseProbe>(phases));
    auto* boat = AddSkeleton("Boat");
    auto* probe = GameObject::Create("probe")->AddComponent<SkeletonPhaseProbe>();
    probe->phases = &phases;
    probe->watched = boat;
    boat->state().SetAnimation(0, "Bob", true);
    boat->state().Event.connect(
        probe, [&](TrackEntry*, const EventData& e) { phases.push_back("Event " + e.name); });
    Tick();
    // The loop tests its condition before its first Tick, so entries left from the frame above
    // must not be there to satisfy it.
    phases.clear();
    // Runs until a frame raises the event. The list is emptied at the start of each pass, so it
    // ends up holding that one frame alone. The cap of 120 frames, 2 seconds, stops the loop if
    // the event never comes, and the comparison below then fails.
    for (int frame = 0; frame < 120 && std::find(phases.begin(), phases.end(), "Event Sound") == phases.end();
         ++frame) {
        phases.clear();
        Tick();
    }
    EXPECT_EQ(phases, (std::vector<std::string>{"Update", "Tweens", "Event Sound", "LateUpdate"}));
    // The event is raised in the first frame that reaches its time, so the pose may already be up
    // to a frame further on; the tolerance allows for that.
    EXPECT_NEAR(probe->lateHullY, 10.0f, 0.2f) << "LateUpdate sees this frame's pose, at the event's time";
}

TEST_F(SkeletonComponentTest, TimeScaleZeroAndInactiveObjectsFreeze) {
    auto* frozen = AddSkeleton("Story");
    frozen->timeScale = 0.0f;
    auto frozenEntry = frozen->state().SetAnimation(0, "Loop", true);
    auto* hidden = AddSkeleton("Story");
    auto hiddenEntry = hidden->state().SetAnimation(0, "Loop", true);
    auto* running = AddSkeleton("Story");
    auto runningEntry = running->state().SetAnimation(0, "Loop", true);
    // Six frames are 0.1 s, which all but the frozen skeleton play before one of them is hidden.
    Tick(6);
    hidden->gameObject()->SetActive(false);
    RunFor(1.0);
    // The running skeleton is the control: 0.1 s and then 1.0 s give 1.1, while the hidden one
    // stays at 0.1 and the frozen one at 0.
    EXPECT_NEAR(frozenEntry->TrackTime(), 0.0, 1e-6);
    EXPECT_NEAR(hiddenEntry->TrackTime(), 0.1, 1e-4);
    EXPECT_NEAR(runningEntry->TrackTime(), 1.1, 1e-4);
    hidden->gameObject()->SetActive(true);
    // Another 0.1 s takes the hidden entry from 0.1 to 0.2. The second it spent inactive is not
    // caught up.
    Tick(6);
    EXPECT_NEAR(hiddenEntry->TrackTime(), 0.2, 1e-4) << "carries on where it stopped";
}

TEST_F(SkeletonComponentTest, AMissingSpriteDrawsNothingAndIsReportedOnce) {
    AddSkeleton("MissingSprite");
    // Many frames are run, so a report made on each draw would push the counts below above 1.
    RunFor(0.5);
    EXPECT_EQ(CountDrawnPixels(), 0);
    EXPECT_EQ(log_.count(LogLevel::Error, "not found"), 1u) << log_.text();
    // The total is checked as well as the message, so an additional error of another kind fails
    // the test too.
    EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
}

TEST_F(SkeletonComponentTest, DataAssignedAfterWakingTakesEffectAndNoDataIsReportedOnce) {
    auto* empty = GameObject::Create("empty")->AddComponent<SkeletonAnimation>();
    // Initialize is not called for this one: the fields are set after AddComponent, and the
    // component has to pick them up in the frames that follow.
    auto* late = GameObject::Create("late")->AddComponent<SkeletonAnimation>();
    late->skeletonDataAsset = Resources::Load<SkeletonData>("SkeletonTest/Story");
    late->animationName = "Loop";
    late->loop = true;
    Tick(3);
    EXPECT_EQ(log_.count(LogLevel::Error, "SkeletonAnimation on 'empty' has no skeleton data"), 1u)
        << log_.text();
    EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
    // Without data the accessors still work: the skeleton has no bones, and asking for an
    // animation gives null.
    EXPECT_TRUE(empty->skeleton().bones().empty());
    EXPECT_EQ(empty->state().SetAnimation(0, "Loop", true), nullptr);
    ASSERT_TRUE(late->state().GetCurrent(0));
    EXPECT_EQ(late->state().GetCurrent(0)->Animation().name(), "Loop");
    EXPECT_GT(late->state().GetCurrent(0)->TrackTime(), 0.0);
}

TEST_F(SkeletonComponentTest, ListenersMayDestroyOrRebuildTheirSkeleton) {
    auto* doomed = AddSkeleton("Story");
    doomed->state().SetAnimation(0, "Once", false)->Complete.connect(doomed, [doomed](TrackEntry*) {
        Destroy(doomed->gameObject());
    });
    auto* rebuilt = AddSkeleton("Story");
    int rebuilds = 0;
    rebuilt->animationName = "Short";
    rebuilt->Initialize();
    // Connected after Initialize, because Initialize replaces the state and a listener on the
    // earlier one would be lost with it.
    rebuilt->state().Complete.connect(rebuilt, [&](TrackEntry*) {
        ++rebuilds;
        rebuilt->Initialize();  // drops the very state raising this
    });
    // Taken while the object is alive. The raw pointer must not be used after the run, but the Ref
    // can be asked whether its target still exists.
    Ref<SkeletonAnimation> doomedRef(doomed);
    RunFor(1.0);
    EXPECT_FALSE(doomedRef);
    EXPECT_EQ(rebuilds, 1) << "the new state has none of the old listeners";
    ASSERT_TRUE(rebuilt->state().GetCurrent(0));
    EXPECT_EQ(rebuilt->state().GetCurrent(0)->Animation().name(), "Short");
    // The destroyed skeleton has left the system, and the rebuilt one is registered once, not once
    // per Initialize.
    EXPECT_EQ(skeletons_->registeredCount(), 1u);
}

// Built on the plain engine fixture, since SkeletonComponentTest adds a SkeletonSystem in SetUp.
class SkeletonWithoutSystemTest : public EngineTest {};

TEST_F(SkeletonWithoutSystemTest, SaysOnceThatNothingWillMove) {
    // Three components share one message, so it is not repeated per component. No frame is run:
    // adding them is enough to raise it.
    for (int i = 0; i < 3; ++i) GameObject::Create("s")->AddComponent<SkeletonAnimation>();
    EXPECT_EQ(log_.count(LogLevel::Error, "no SkeletonSystem runs"), 1u) << log_.text();
}

}  // namespace
}  // namespace qe::test
