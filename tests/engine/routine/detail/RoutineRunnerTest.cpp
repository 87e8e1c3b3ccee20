// Routines: when waits end, nesting, and when routines stop.
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "TestEngine.h"

namespace qe::test {
namespace {

using RoutineTest = EngineTest;

// Starts small coroutines on components, steps the engine frame by frame and checks how far each
// one got. The coroutines report through pointers to the test's own variables, so those must
// outlive the routine. Starting a routine runs it at once up to its first wait, and later Ticks
// resume it, which is why the expected counts are one higher than the frames run. The helpers here
// either end after a wait, loop for ever or await one another.
Routine WaitThenMark(double seconds, long* frameDone, Engine* e) {
    co_await Seconds(seconds);
    *frameDone = e->time().frameCount;
}

TEST_F(RoutineTest, SecondsEndOnTheFirstFrameAtOrAfterTheirTime) {
    struct Case {
        double wait, dt;
        long expectFrame;  // frames counted from the frame the routine started in (frame 1)
    } cases[] = {
        {1.0, 0.25, 5},       // 0.5 .. 1.25: ends on the frame that reaches exactly its time
        {1.0, 0.3, 5},        // 0.3 .. 1.2: the first frame past 1.0
        {1.0, 1.0 / 60, 61},  // sums of 1/60 land a hair below 1.0 and must still count
        {0.0, 0.1, 2},        // never inside the frame it started in
    };
    for (auto c : cases) {
        // A fresh engine for each case starts the frame count and clock anew, so expectFrame can
        // be an absolute frame number.
        Engine e{EngineOptions{}};
        e.Tick(c.dt);  // frame 1
        GameObject* go = GameObject::Create("r");
        auto* holder = go->AddComponent<FieldHolder>();
        long done = 0;
        holder->StartCoroutine(WaitThenMark(c.wait, &done, &e));
        // The limit of 200 frames turns a wait that never ends into a failed check instead of a
        // hang. Zero can mean "not yet" because the routine ends on frame 2 at the earliest.
        for (int i = 0; i < 200 && done == 0; ++i) e.Tick(c.dt);
        EXPECT_EQ(done, c.expectFrame) << "wait " << c.wait << " dt " << c.dt;
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaits) {
    auto* holder = GameObject::Create("r")->AddComponent<FieldHolder>();
    long done = 0;
    holder->StartCoroutine(WaitThenMark(0.5, &done, &engine()));
    Time::SetTimeScale(0.0f);
    RunFor(2.0);
    EXPECT_EQ(done, 0);
    Time::SetTimeScale(1.0f);
    // The two seconds spent at scale zero must not count, so the wait still needs its whole 0.5.
    // Running 0.6 leaves room for the frame step.
    RunFor(0.6);
    EXPECT_NE(done, 0);
}

// Never returns by itself, so it ends only when stopped from outside. It counts before waiting:
// after n resumed frames the value is n + 1.
Routine Counter(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyed) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int na = 0, nb = 0;
    a->AddComponent<FieldHolder>()->StartCoroutine(Counter(&na));
    b->AddComponent<FieldHolder>()->StartCoroutine(Counter(&nb));
    EXPECT_EQ(na, 1);  // runs at once up to its first wait
    Tick(3);
    EXPECT_EQ(na, 4);
    // Deactivating stops the routine at once, so na stays at 4, while the deferred Destroy below
    // lets b run one more frame.
    a->SetActive(false);
    Destroy(b);
    Tick(3);
    EXPECT_EQ(na, 4);
    EXPECT_EQ(nb, 5);  // b ran in the frame it was destroyed in, then stopped
    a->SetActive(true);
    Tick(3);
    EXPECT_EQ(na, 4);  // stays stopped: nothing restarts it
    // Stopped routines are dropped from the runner, not kept paused.
    EXPECT_EQ(engine().routines().Count(), 0u);
}

TEST_F(RoutineTest, NamedRoutinesStopByName) {
    auto* c = GameObject::Create("a")->AddComponent<FieldHolder>();
    int n1 = 0, n2 = 0;
    c->StartCoroutine("one", Counter(&n1));
    c->StartCoroutine("two", Counter(&n2));
    c->StopCoroutine("one");
    Tick(2);
    // "one" had already counted once when it started, before it was stopped. "two" adds two frames
    // to that.
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 3);
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner start");
    co_await NextFrame();
    log->push_back("inner end");
}
Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer start");
    // Inner starts within this same run, without waiting for a frame, and Outer resumes in the
    // very frame Inner ends.
    co_await Inner(log);
    log->push_back("outer after inner");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItNestedAndResumesWhenItEnds) {
    std::vector<std::string> log;
    GameObject::Create("a")->AddComponent<FieldHolder>()->StartCoroutine(Outer(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    Tick();
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner"}));
}

TEST_F(RoutineTest, UntilEndsOnTheFirstFrameThePredicateHolds) {
    bool open = false;
    bool done = false;
    // The pointers are parameters, not captures, because a coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object and die with it.
    auto routine = [](bool* open, bool* done) -> Routine {
        co_await Until([open] { return *open; });
        *done = true;
    };
    GameObject::Create("a")->AddComponent<FieldHolder>()->StartCoroutine(routine(&open, &done));
    Tick(5);
    EXPECT_FALSE(done);
    open = true;
    Tick();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, AnErrorInARoutineStopsOnlyThatRoutine) {
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    };
    int n = 0;
    auto* c = GameObject::Create("a")->AddComponent<FieldHolder>();
    c->StartCoroutine(bad());
    // Both routines share one component, and the other throws on the first Tick. Reaching 1 + 3 =
    // 4 shows that this one lost no frame to the error.
    c->StartCoroutine(Counter(&n));
    Tick(3);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(log_.count(LogLevel::Error, "routine broke"), 1u);
}

}  // namespace
}  // namespace qe::test
