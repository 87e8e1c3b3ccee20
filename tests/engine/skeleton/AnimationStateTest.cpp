// AnimationState playback: looping, completion, queues, events in order, listeners changing the
// state from inside a notification, time scales.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

namespace qe::test {
namespace {

using Lines = std::vector<std::string>;

// Gives each test a fresh state on track data from "Story", with a log of every notification as
// text. Members are destroyed in reverse order, so the recorder goes before the state it listens
// to.
class SkeletonStateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = Resources::Load<SkeletonData>("SkeletonTest/Story");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use state_
        // without checking it.
        ASSERT_TRUE(data_);
        state_ = std::make_unique<AnimationState>(data_);
        recorder_ = std::make_unique<NotificationLog>(*state_);
    }
    std::shared_ptr<SkeletonData> data_;
    std::unique_ptr<AnimationState> state_;
    std::unique_ptr<NotificationLog> recorder_;
};

TEST_F(SkeletonStateTest, LoopingTimeWrapsAndEveryLoopCompletes) {
    auto entry = state_->SetAnimation(0, "Loop", true);
    ASSERT_TRUE(entry);
    int completes = 0;
    // The returned connection is kept in a local because it disconnects when it goes out of scope.
    auto counting = entry->Complete.connect([&](TrackEntry*) { ++completes; });
    AdvanceState(*state_, 2.5);
    EXPECT_EQ(completes, 2);
    // Track time keeps counting across loops while animation time wraps: 2.5 s into a 1 s loop
    // gives 2.5 and 0.5, with completions at 1.0 and 2.0.
    EXPECT_NEAR(entry->TrackTime(), 2.5, 1e-4);
    EXPECT_NEAR(entry->AnimationTime(), 0.5f, 1e-4f);
    EXPECT_EQ(state_->GetCurrent(0), entry);
    EXPECT_EQ(&state_->GetCurrent(0)->Animation(), data_->FindAnimation("Loop"));
    EXPECT_FLOAT_EQ(state_->GetCurrent(0)->Animation().durationSeconds(), 1.0f);
}

TEST_F(SkeletonStateTest, ANonLoopedAnimationCompletesOnceHoldsItsEndAndEndsWhenReplaced) {
    auto once = state_->SetAnimation(0, "Once", false);
    AdvanceState(*state_, 2.0);
    EXPECT_EQ(recorder_->Take(), (Lines{"Start Once", "Event Once Sound once @0.25", "Complete Once @0.50"}));
    EXPECT_EQ(state_->GetCurrent(0), once) << "a finished entry stays current, holding its last pose";
    EXPECT_FLOAT_EQ(once->AnimationTime(), 0.5f);
    EXPECT_FALSE(once->ended());

    // Replacing marks the old entry as ended at once, but its End and the new entry's Start are
    // held back until the next Update.
    state_->SetAnimation(0, "Loop", true);
    EXPECT_TRUE(once->ended());
    EXPECT_TRUE(recorder_->Take().empty()) << "notifications wait for the update";
    // A step of zero is enough to deliver what is pending, and it also fires the new animation's
    // key at time 0.
    state_->Update(0.0f);
    EXPECT_EQ(recorder_->Take(), (Lines{"End Once", "Start Loop", "Event Loop Text begin @0.00"}));
}

TEST_F(SkeletonStateTest, EventsFireOnceEachCrossingInTimeOrder) {
    state_->SetAnimation(0, "Loop", true);
    struct Step {
        float dt;
        Lines expected;
    };
    // The steps add up to 0.25, 0.25, 0.55, 0.85, 1.15, 1.51 and 3.51 s, and each one may report
    // only the keys crossed since the step before. The 1.51 stops just short of sound b at 1.52,
    // which therefore opens the last step. The zero step checks that the key at time 0 is not
    // reported twice. Times after the @ are track times, so they keep growing over the loops.
    const Step steps[] = {
        {0.25f, {"Start Loop", "Event Loop Text begin @0.00"}},
        {0.0f, {}},
        {0.3f, {"Event Loop Sound a @0.50", "Event Loop Sound b @0.52"}},  // two in one frame
        {0.3f, {}},
        // Across the wrap: the end of one loop, its completion, the start of the next.
        {0.3f, {"Event Loop Text end @1.00", "Complete Loop @1.00", "Event Loop Text begin @1.00"}},
        {0.36f, {"Event Loop Sound a @1.50"}},
        // Two whole loops in one step.
        {2.0f,
         {"Event Loop Sound b @1.52", "Event Loop Text end @2.00", "Complete Loop @2.00",
          "Event Loop Text begin @2.00", "Event Loop Sound a @2.50", "Event Loop Sound b @2.52",
          "Event Loop Text end @3.00", "Complete Loop @3.00", "Event Loop Text begin @3.00",
          "Event Loop Sound a @3.50"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        state_->Update(steps[i].dt);
        EXPECT_EQ(recorder_->Take(), steps[i].expected) << "step " << i;
    }
}

TEST_F(SkeletonStateTest, EventsCarryTheirKeyValuesOverTheDeclaredDefaults) {
    state_->SetAnimation(0, "Loop", false);
    std::vector<EventData> seen;
    auto seeing = state_->Event.connect([&](TrackEntry*, const EventData& e) { seen.push_back(e); });
    // Running past the 1 s end without looping crosses each of the four keys once: text at 0,
    // sounds at 0.50 and 0.52, text at 1.0. A looping entry would add a fifth event at the wrap.
    AdvanceState(*state_, 1.1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].name, "Text");
    EXPECT_EQ(seen[0].intValue, 7);  // declared default
    EXPECT_FLOAT_EQ(seen[0].floatValue, 0.5f);
    EXPECT_EQ(seen[1].stringValue, "a");
    EXPECT_FLOAT_EQ(seen[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(seen[2].volume, 1.0f);
    // The same event as seen[0], but this key sets its own int, which wins over the declared 7.
    EXPECT_EQ(seen[3].intValue, 3);
}

TEST_F(SkeletonStateTest, SettingAnAnimationFromCompleteCarriesOnWithTheRestOfTheFrame) {
    auto once = state_->SetAnimation(0, "Once", false);
    std::shared_ptr<TrackEntry> next;
    // The listener holds its own entry: the state must still let it go (no cycle left behind).
    once->Complete
        .connect([&, once](TrackEntry* e) {
            EXPECT_EQ(e, once.get());
            next = state_->SetAnimation(0, "Loop", true);
        })
        .release();
    // Once ends at 0.5, so 0.1 s of this step is left. The entry set by the listener must start
    // within the same Update and receive that rest.
    state_->Update(0.6f);
    EXPECT_EQ(recorder_->Take(), (Lines{"Start Once", "Event Once Sound once @0.25", "Complete Once @0.50",
                                        "End Once", "Start Loop", "Event Loop Text begin @0.00"}));
    ASSERT_TRUE(next);
    EXPECT_EQ(state_->GetCurrent(0), next);
    EXPECT_NEAR(next->TrackTime(), 0.1, 1e-5);
    // The lambda holds a shared pointer to the entry that stores it, and release() leaves the
    // connection in place. Dropping the listeners when the entry ends is what breaks that cycle.
    EXPECT_EQ(once->Complete.count(), 0u) << "an ended entry drops its listeners";
}

TEST_F(SkeletonStateTest, ListenersMayClearOrReplaceFromAnyNotification) {
    struct Case {
        const char* label;
        const char* notification;  // where the listener acts
        bool clear;                // clear the track, or set "Short"
        Lines expected;
    };
    // A replacement made from Start happens at time 0, so the sound at 0.25 never fires. One made
    // from the event comes after that sound but before Once could complete at 0.50, so no Complete
    // Once appears in any case.
    const Case cases[] = {
        {"replace from Start",
         "Start",
         false,
         {"Start Once", "End Once", "Start Short", "Complete Short @0.10"}},
        {"clear from Start", "Start", true, {"Start Once", "End Once"}},
        {"replace from an event",
         "Event",
         false,
         {"Start Once", "Event Once Sound once @0.25", "End Once", "Start Short", "Complete Short @0.10"}},
        {"set from the End of a clear",
         "End",
         false,
         {"Start Once", "Event Once Sound once @0.25", "End Once", "Start Short", "Complete Short @0.10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        AnimationState state(data_);
        NotificationLog recorder(state);
        auto entry = state.SetAnimation(0, "Once", false);
        bool acted = false;
        auto act = [&](TrackEntry*) {
            // Limits the listener to one action per case, so the expected lines describe a single
            // change.
            if (acted) return;
            acted = true;
            if (c.clear)
                state.ClearTrack(0);
            else
                state.SetAnimation(0, "Short", false);
        };
        std::string n = c.notification;
        // Declared after the state and the recorder, so the listeners are disconnected before
        // either is destroyed.
        std::vector<ScopedConnection> listening;
        if (n == "Start") listening.push_back(entry->Start.connect(act));
        if (n == "Event")
            listening.push_back(entry->Event.connect([&](TrackEntry* e, const EventData&) { act(e); }));
        // Needs two listeners: the first clears the track from the event, which raises End, and
        // the second then sets Short from inside that End.
        if (n == "End") {
            listening.push_back(
                entry->Event.connect([&](TrackEntry*, const EventData&) { state.ClearTrack(0); }));
            listening.push_back(entry->End.connect(act));
        }
        // 0.4 s leaves enough for Short, which is 0.1 s long, to complete in the same step: even
        // when it takes over at 0.25 there is 0.15 s left.
        state.Update(0.4f);
        EXPECT_EQ(recorder.Take(), c.expected);
        EXPECT_NO_FATAL_FAILURE(state.Update(1.0f));
    }
}

TEST_F(SkeletonStateTest, QueuedAnimationsTakeOverWithTheLeftoverTime) {
    auto once = state_->SetAnimation(0, "Once", false);
    auto shortEntry = state_->AddAnimation(0, "Short", false, 0.0f);
    // The delay counts from the end of the entry before it, not from now. Once ends at 0.5 and
    // Short at 0.6, so Loop is due at 0.8.
    auto loop = state_->AddAnimation(0, "Loop", true, 0.2f);
    EXPECT_EQ(once->next(), shortEntry);
    state_->Update(0.55f);
    EXPECT_EQ(recorder_->Take(), (Lines{"Start Once", "Event Once Sound once @0.25", "Complete Once @0.50",
                                        "End Once", "Start Short"}));
    // 0.55 s minus the 0.5 s of Once leaves 0.05 s for Short.
    EXPECT_NEAR(shortEntry->TrackTime(), 0.05, 1e-5);
    // Short ends at 0.1 and Loop starts 0.2 s later.
    state_->Update(0.25f);
    EXPECT_EQ(recorder_->Take(),
              (Lines{"Complete Short @0.10", "End Short", "Start Loop", "Event Loop Text begin @0.00"}));
    // 0.55 + 0.25 lands exactly on the 0.8 at which Loop is due, so it has started with no time
    // left over. Short stayed current through the 0.2 s gap, and its End comes just before Loop's
    // Start.
    EXPECT_NEAR(loop->TrackTime(), 0.0, 1e-5);
    EXPECT_EQ(state_->GetCurrent(0), loop);
}

TEST_F(SkeletonStateTest, AQueuedAnimationFollowsALoopAtTheEndOfTheLoopInProgress) {
    auto loop = state_->SetAnimation(0, "Loop", true);
    AdvanceState(*state_, 1.25);
    // Discards the notifications up to 1.25 so that the next comparison covers only the step after
    // queuing.
    recorder_->Take();
    // A loop has no final end, so a delay of zero means the next loop boundary: from 1.25 that is
    // 2.0, which leaves 0.05 s of the step to 2.05.
    auto once = state_->AddAnimation(0, "Once", false, 0.0f);
    state_->Update(0.8f);  // to 2.05: the loop ends at 2.0 and its next loop never begins
    EXPECT_EQ(recorder_->Take(),
              (Lines{"Event Loop Sound a @1.50", "Event Loop Sound b @1.52", "Event Loop Text end @2.00",
                     "Complete Loop @2.00", "End Loop", "Start Once"}));
    EXPECT_NEAR(once->TrackTime(), 0.05, 1e-4);
}

TEST_F(SkeletonStateTest, AddingToAnEmptyTrackWaitsForTheDelay) {
    // With nothing to follow, the delay runs from the moment of adding. The two steps make 0.6 s,
    // so the entry starts at 0.5 and has played 0.1.
    auto entry = state_->AddAnimation(0, "Once", false, 0.5f);
    state_->Update(0.3f);
    EXPECT_TRUE(recorder_->Take().empty());
    EXPECT_FALSE(entry->started());
    state_->Update(0.3f);
    EXPECT_EQ(recorder_->Take(), (Lines{"Start Once"}));
    EXPECT_NEAR(entry->TrackTime(), 0.1, 1e-5);
}

TEST_F(SkeletonStateTest, AnEntryReplacedBeforeItsFirstUpdateStillStartsAndEnds) {
    auto first = state_->SetAnimation(0, "Once", false);
    auto queued = state_->AddAnimation(0, "Short", false, 0.0f);
    // Once was already current and so still gets its Start and End in a pair. Short was only
    // queued: it is marked as ended but never started, and no notification mentions it.
    state_->SetAnimation(0, "Loop", true);
    EXPECT_TRUE(queued->ended()) << "the replaced entry's queue is discarded";
    state_->Update(0.0f);
    EXPECT_EQ(recorder_->Take(),
              (Lines{"Start Once", "End Once", "Start Loop", "Event Loop Text begin @0.00"}));
    EXPECT_FALSE(queued->started());
}

TEST_F(SkeletonStateTest, ClearingATrackEndsItsEntry) {
    state_->SetAnimation(0, "Loop", true);
    state_->SetAnimation(2, "Once", false);
    state_->Update(0.1f);
    recorder_->Take();
    // Both tracks read as empty right away, but the End notifications wait for the next Update and
    // then come in track order. Track 1 was never used and adds nothing.
    state_->ClearTracks();
    EXPECT_EQ(state_->GetCurrent(0), nullptr);
    EXPECT_EQ(state_->GetCurrent(2), nullptr);
    state_->Update(0.1f);
    EXPECT_EQ(recorder_->Take(), (Lines{"End Loop", "End Once"}));
}

TEST_F(SkeletonStateTest, TimeScaleZeroFreezesPlayback) {
    struct Case {
        const char* label;
        bool onState;
    };
    for (const Case& c : {Case{"state", true}, Case{"entry", false}}) {
        SCOPED_TRACE(c.label);
        AnimationState state(data_);
        NotificationLog recorder(state);
        auto entry = state.SetAnimation(0, "Loop", true);
        AdvanceState(state, 0.3);
        recorder.Take();
        (c.onState ? state.timeScale : entry->timeScale) = 0.0f;
        AdvanceState(state, 3.0);
        EXPECT_TRUE(recorder.Take().empty());
        EXPECT_NEAR(entry->TrackTime(), 0.3, 1e-4);
        (c.onState ? state.timeScale : entry->timeScale) = 2.0f;
        // At double speed 0.1 s counts as 0.2, taking the entry from 0.3 to the key at 0.50 but
        // not to the one at 0.52. Had the frozen 3 s counted, more events would appear.
        state.Update(0.1f);
        EXPECT_EQ(recorder.Take(), (Lines{"Event Loop Sound a @0.50"}));
    }
}

TEST_F(SkeletonStateTest, BadRequestsAreRefusedAndReported) {
    EXPECT_EQ(state_->SetAnimation(0, "Missing", true), nullptr);
    EXPECT_EQ(state_->SetAnimation(0, "Missing", true), nullptr);
    // Third request for the same unknown name, through the other method: set and add share the one
    // report per name.
    EXPECT_EQ(state_->AddAnimation(0, "Missing", true, 0), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "no animation 'Missing'"), 1u) << "once per name: " << log_.text();
    EXPECT_TRUE(log_.contains("Story.skel.json"));
    EXPECT_EQ(state_->SetAnimation(-1, "Loop", true), nullptr);
    // kMaxTracks itself is already out of range, as the highest valid index is one below it.
    // Unlike missing names, each bad index is reported, hence two errors.
    EXPECT_EQ(state_->SetAnimation(AnimationState::kMaxTracks, "Loop", true), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "outside 0 to"), 2u);
    EXPECT_EQ(state_->GetCurrent(99), nullptr);

    auto entry = state_->SetAnimation(0, "Loop", true);
    // An Update from inside a listener is refused and logged. The entry must end at 0.1, the outer
    // step alone, and not gain the inner 5 s.
    auto reentering = entry->Start.connect([&](TrackEntry*) { state_->Update(5.0f); });
    state_->Update(0.1f);
    EXPECT_EQ(log_.count(LogLevel::Error, "called from its own listener"), 1u);
    EXPECT_NEAR(entry->TrackTime(), 0.1, 1e-5);
}

}  // namespace
}  // namespace qe::test
