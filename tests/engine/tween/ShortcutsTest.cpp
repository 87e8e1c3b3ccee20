// Transform shortcuts: each moves the property it names and lands on its end; rotations take the
// short way; shakes and punches repeat with the seed and come home to where they started.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"

namespace qe::test {
namespace {

using TweenShortcutsTest = TweenTest;

// Runs transform tweens on real objects in a stepped engine and compares the pose part way and at
// the end. Most tests use the engine of the TweenTest fixture, where a frame is 1/60 s, so half a
// second is 30 frames. The shake test instead goes through ShakeSamples, which builds a fresh rig
// per call so that it can choose the random seed. Near answers a plain yes or no, which suits
// checks that two vectors differ, while VecEq wraps it for checks that they agree.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

::testing::AssertionResult VecEq(const glm::vec3& actual, const glm::vec3& expect, float eps = 1e-3f) {
    // Returning an AssertionResult lets a failed EXPECT_TRUE print both vectors instead of just
    // "false".
    if (Near(actual, expect, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expect.x << ", "
           << expect.y << ", " << expect.z << ")";
}

TEST_F(TweenShortcutsTest, EachShortcutDrivesItsOwnPropertyToItsEnd) {
    struct Case {
        const char* name;
        // Plain function pointers are enough because the lambdas in the table capture nothing; a
        // case that needs a capture would not convert.
        Tweener (*start)(Transform&);
        glm::vec3 (*read)(const Transform&);
        glm::vec3 expectEnd;
    } cases[] = {
        {"DOMove",
         [](Transform& t) {
             return DOMove(t, {30, 40, 0}, 1.0f);
         },
         [](const Transform& t) { return t.position(); },
         {30, 40, 0}},
        {"DOLocalMove",
         [](Transform& t) {
             return DOLocalMove(t, {30, 40, 0}, 1.0f);
         },
         [](const Transform& t) { return t.localPosition(); },
         {30, 40, 0}},
        // Under a parent at (100, 0) scaled by 2, a world move and a local move differ.
        {"DOMoveX",
         [](Transform& t) { return DOMoveX(t, 120.0f, 1.0f); },
         [](const Transform& t) { return t.position(); },
         {120, 10, 0}},
        {"DOMoveY",
         [](Transform& t) { return DOMoveY(t, -6.0f, 1.0f); },
         [](const Transform& t) { return t.position(); },
         {110, -6, 0}},
        {"DOLocalMoveX",
         [](Transform& t) { return DOLocalMoveX(t, 7.0f, 1.0f); },
         [](const Transform& t) { return t.localPosition(); },
         {7, 5, 0}},
        {"DOLocalMoveY",
         [](Transform& t) { return DOLocalMoveY(t, 7.0f, 1.0f); },
         [](const Transform& t) { return t.localPosition(); },
         {5, 7, 0}},
        {"DOScale",
         [](Transform& t) {
             return DOScale(t, {2, 3, 1}, 1.0f);
         },
         [](const Transform& t) { return t.localScale(); },
         {2, 3, 1}},
        {"DOScale uniform",
         [](Transform& t) { return DOScale(t, 0.5f, 1.0f); },
         [](const Transform& t) { return t.localScale(); },
         {0.5f, 0.5f, 0.5f}},
        {"DORotate",
         [](Transform& t) {
             return DORotate(t, {0, 0, 120}, 1.0f);
         },
         [](const Transform& t) { return t.eulerAngles(); },
         {0, 0, 120}},
        {"DOLocalRotate",
         [](Transform& t) {
             return DOLocalRotate(t, {0, 0, 120}, 1.0f);
         },
         [](const Transform& t) { return t.localEulerAngles(); },
         {0, 0, 120}},
    };
    for (auto c : cases) {
        GameObject* parent = GameObject::Create("parent");
        parent->transform().SetLocalPosition({100, 0, 0});
        parent->transform().SetLocalScale({2, 2, 1});
        GameObject* child = GameObject::Create("child");
        child->transform().SetParent(&parent->transform(), false);
        // Local (5, 5) under this parent is world (100 + 2·5, 0 + 2·5) = (110, 10). That is why
        // DOMoveX to 120 must end on (120, 10) and DOMoveY to -6 on (110, -6), while the local
        // moves keep the other axis at 5.
        child->transform().SetLocalPosition({5, 5, 0});
        Tweener t = c.start(child->transform());
        RunFor(0.5);
        EXPECT_TRUE(t.IsActive()) << c.name;
        // Without this check a shortcut that jumped straight to its end, or a case whose start
        // pose equals its end, would still pass.
        EXPECT_FALSE(Near(c.read(child->transform()), c.expectEnd)) << c.name << " already at its end";
        RunFor(0.5);
        EXPECT_FALSE(t.IsActive()) << c.name;
        EXPECT_TRUE(VecEq(c.read(child->transform()), c.expectEnd)) << c.name;
        Destroy(parent);
        // Destruction takes effect at the end of a frame, so one more frame clears this case away
        // before the next builds its objects.
        Tick();
    }
}

TEST_F(TweenShortcutsTest, OneAxisMovesLeaveTheOtherAxesFree) {
    GameObject* go = GameObject::Create("g");
    DOMoveX(go->transform(), 10.0f, 1.0f);
    DOMoveY(go->transform(), 20.0f, 1.0f);
    RunFor(0.5);
    // Code moving z meanwhile is not undone, and both axis tweens land.
    go->transform().SetPosition(go->transform().position() + glm::vec3(0, 0, 3));
    RunFor(0.5);
    // If either tween wrote the whole position it would put back the other axis or the z of 3.
    // Equality is exact because a finished tween writes its end value itself, not a sum of steps.
    EXPECT_EQ(go->transform().position(), glm::vec3(10, 20, 3));
}

TEST_F(TweenShortcutsTest, RotationsTakeTheShortWayUnlessToldToGoAround) {
    struct Case {
        float from, to;
        RotateMode mode;
        // Fast turns by the difference wrapped to half a turn: 0 to 270 becomes -90, so halfway is
        // -45, read as 315. FastBeyond360 keeps the full difference, so halfway is 135, and 720
        // passes 360, read as 0.
        float expectHalfway;
    } cases[] = {
        {350, 10, RotateMode::Fast, 0},  // 20 degrees through 0, not 340 the other way
        {10, 350, RotateMode::Fast, 0},           {0, 270, RotateMode::Fast, 315},
        {0, 270, RotateMode::FastBeyond360, 135}, {0, 720, RotateMode::FastBeyond360, 0},  // two whole turns
    };
    for (auto c : cases) {
        GameObject* go = GameObject::Create("r");
        go->transform().SetEulerAngles({0, 0, c.from});
        // Linear easing makes half the time half the angle, which the expected values rely on.
        DORotate(go->transform(), {0, 0, c.to}, 1.0f, c.mode).SetEase(Ease::Linear);
        RunFor(0.5);
        float z = go->transform().eulerAngles().z;
        // The remainder lies within -180 to 180, so a reading of 359.99 against an expected 0
        // counts as -0.01 and not as almost a whole turn.
        float diff = std::remainder(z - c.expectHalfway, 360.0f);
        EXPECT_NEAR(diff, 0.0f, 0.05f) << c.from << " -> " << c.to << " halfway at " << z;
        RunFor(0.5);
        EXPECT_NEAR(std::remainder(go->transform().eulerAngles().z - c.to, 360.0f), 0.0f, 0.05f);
        Destroy(go);
    }
}

std::vector<glm::vec3> ShakeSamples(uint64_t seed, bool perAxis) {
    // The rig lives only for this call, so two calls with one seed start from the same state and
    // draw the same random numbers.
    TweenRig rig(seed);
    GameObject* go = GameObject::Create("s");
    go->transform().SetLocalEulerAngles({0, 0, 30});
    if (perAxis) {
        DOShakeRotation(go->transform(), 1.0f, glm::vec3(0, 0, 20));
    } else {
        DOShakeRotation(go->transform(), 1.0f, 20.0f);
    }
    std::vector<glm::vec3> samples;
    // The shake lasts 60 frames; the ten after it show that the rotation stays put once it has
    // ended.
    for (int i = 0; i < 70; ++i) {
        rig.engine.Tick(1.0 / 60);
        samples.push_back(go->transform().localEulerAngles());
    }
    return samples;
}

TEST_F(TweenShortcutsTest, AShakeRepeatsWithTheSeedAndEndsOnItsStartRotation) {
    for (bool perAxis : {false, true}) {
        std::vector<glm::vec3> a = ShakeSamples(7, perAxis), again = ShakeSamples(7, perAxis),
                               other = ShakeSamples(8, perAxis);
        EXPECT_EQ(a, again) << "per axis " << perAxis;
        // A different seed must give a different path, or the equality above could hold simply
        // because the seed is ignored.
        EXPECT_NE(a, other) << "per axis " << perAxis;
        float widest = 0.0f;
        // Sample i is taken after frame i + 1, so index 59 is the frame that completes the second
        // and the first 59 samples are the shake proper.
        for (size_t i = 0; i < 59; ++i) {
            glm::vec3 turn = a[i] - glm::vec3(0, 0, 30);
            // Angles are read back as 0 to 360 or signed, so each difference is wrapped first: 350
            // - 30 = 320 becomes -40.
            for (int k = 0; k < 3; ++k) turn[k] = std::remainder(turn[k], 360.0f);
            widest = std::max(widest, glm::length(turn));
            if (perAxis) {
                EXPECT_TRUE(VecEq({turn.x, turn.y, 0}, glm::vec3(0.0f))) << "frame " << i;
            }
            EXPECT_LE(glm::length(turn), 20.0f + 1e-2f) << "frame " << i;
        }
        // The upper bound alone would pass for an object that never moved; this asks for at least
        // half the strength at some point.
        EXPECT_GT(widest, 10.0f) << "per axis " << perAxis;
        // From the frame its second passes it stands where it began.
        for (size_t i = 59; i < a.size(); ++i)
            EXPECT_TRUE(VecEq(a[i], {0, 0, 30}, 1e-3f)) << "per axis " << perAxis << " frame " << i;
    }
}

TEST_F(TweenShortcutsTest, APunchSwingsOutAndBackAndEndsOnItsStartPosition) {
    struct Case {
        float elasticity;
        // With elasticity 1 the punch swings past the start to the far side; with 0 it moves only
        // between the start and the punched side.
        bool expectBehindStart;
    } cases[] = {{1.0f, true}, {0.0f, false}};
    for (auto c : cases) {
        GameObject* go = GameObject::Create("p");
        go->transform().SetLocalPosition({5, 5, 0});
        bool completed = false;
        DOPunchPosition(go->transform(), {0, 40, 0}, 1.0f, 10, c.elasticity).OnComplete([&] {
            completed = true;
        });
        float highest = -1e9f, lowest = 1e9f;
        for (int i = 0; i < 60; ++i) {
            Tick();
            glm::vec3 p = go->transform().localPosition();
            EXPECT_EQ(p.x, 5.0f);
            highest = std::max(highest, p.y);
            // The last frame is the landing on the start itself, so the lowest point is taken from
            // the swing alone.
            if (i < 59) lowest = std::min(lowest, p.y);
        }
        EXPECT_TRUE(completed);
        EXPECT_EQ(go->transform().localPosition(), glm::vec3(5, 5, 0)) << "elasticity " << c.elasticity;
        // The full punch would reach 5 + 40 = 45; frames sample the swing at intervals and may
        // miss its very top, hence the room of 2.
        EXPECT_NEAR(highest, 45.0f, 2.0f) << "elasticity " << c.elasticity;
        // Below 4 counts as behind the start, a margin that keeps rounding around 5 from passing
        // as a swing.
        EXPECT_EQ(lowest < 5.0f - 1.0f, c.expectBehindStart)
            << "elasticity " << c.elasticity << " lowest " << lowest;
        Destroy(go);
    }
}

TEST_F(TweenShortcutsTest, SnappingWritesWholeNumbers) {
    GameObject* go = GameObject::Create("g");
    DOMove(go->transform(), {10, 0, 0}, 1.0f, true).SetEase(Ease::Linear);
    for (int i = 0; i < 60; ++i) {
        Tick();
        float x = go->transform().position().x;
        // Unsnapped, the first frame would already stand at 10/60, about 0.167, and fail here.
        ASSERT_EQ(x, std::round(x)) << "frame " << i;
    }
    EXPECT_EQ(go->transform().position().x, 10.0f);
}

TEST_F(TweenShortcutsTest, DOFloatHandsOutTheValueFromStartToEnd) {
    std::vector<float> seen;
    DOFloat(2.0f, 4.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    RunFor(1.0);
    // Half a second is 30 frames, so the setter runs once per frame, with no extra call for the
    // start value and none in the half second after the end.
    ASSERT_EQ(seen.size(), 30u);
    // The first value handed out is one frame in: 2 + 2·(1/30), about 2.067.
    EXPECT_NEAR(seen.front(), 2.0f + 2.0f / 30.0f, 1e-4f);
    EXPECT_EQ(seen.back(), 4.0f);
}

}  // namespace
}  // namespace qe::test
