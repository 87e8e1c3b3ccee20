// Keyframe interpolation of every timeline kind, and what happens to a pose when animations change.
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonTestSupport.h"

namespace qe::test {
namespace {

class SkeletonTimelineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = Resources::Load<SkeletonData>("SkeletonTest/Story");
        ASSERT_TRUE(data_);
        curves_ = data_->FindAnimation("Curves");
        ASSERT_TRUE(curves_);
    }
    std::shared_ptr<SkeletonData> data_;
    const Animation* curves_ = nullptr;
};

TEST_F(SkeletonTimelineTest, KeysInterpolateByTheirCurves) {
    enum Property { X, Rotation, ScaleX, ScaleY };
    struct Case {
        const char* bone;
        Property property;
        float time;
        float expected;
    };
    const Case cases[] = {
        {"lin", X, 0.0f, 0.0f},
        {"lin", X, 0.25f, 25.0f},
        {"lin", X, 1.0f, 100.0f},
        {"lin", X, 5.0f, 100.0f},  // the last key holds
        {"step", X, 0.5f, 0.0f},
        {"step", X, 0.999f, 0.0f},
        {"step", X, 1.0f, 100.0f},
        // Handles (0, 1) and (1, 1): x(t) = 3t² - 2t³ and y(t) = 1 - (1 - t)³, worked by hand.
        {"bez", X, 0.5f, 87.5f},
        {"bez", X, 0.15625f, 57.8125f},
        // Handles above 1 overshoot: y(1/2) = 6·(1/2)·(1/2) + 1/8.
        {"over", X, 0.5f, 162.5f},
        // Before its first key a timeline leaves the setup pose (rotation 10, scale 2 × 1).
        {"late", Rotation, 0.25f, 10.0f},
        {"late", Rotation, 0.5f, 40.0f},
        {"late", Rotation, 0.75f, 70.0f},
        {"late", ScaleX, 0.25f, 2.0f},
        {"late", ScaleX, 0.75f, 3.0f},  // multiplies the setup scale
        {"late", ScaleY, 0.75f, 3.0f},
    };
    for (const Case& c : cases) {
        Skeleton skeleton(data_);
        curves_->Apply(skeleton, c.time);
        const Bone& b = *skeleton.FindBone(c.bone);
        float actual = c.property == X          ? b.x
                       : c.property == Rotation ? b.rotationDegrees
                       : c.property == ScaleX   ? b.scaleX
                                                : b.scaleY;
        EXPECT_NEAR(actual, c.expected, 1e-3f) << c.bone << " property " << c.property << " at " << c.time;
    }
}

TEST_F(SkeletonTimelineTest, SlotColourAndAttachmentFollowTheirKeys) {
    Skeleton skeleton(data_);
    Slot& face = *skeleton.FindSlot("Face");
    ASSERT_TRUE(face.attachment());
    EXPECT_EQ(face.attachment()->name, "Top");

    curves_->Apply(skeleton, 0.25f);
    EXPECT_NEAR(face.color.r, 0.25f, 1e-5f);
    EXPECT_NEAR(face.color.a, 0.75f, 1e-5f);
    ASSERT_TRUE(face.attachment());
    EXPECT_EQ(face.attachment()->name, "Bottom");

    curves_->Apply(skeleton, 0.5f);
    EXPECT_EQ(face.attachment(), nullptr) << "a null key hides the slot";
    EXPECT_TRUE(face.attachmentName().empty());

    curves_->Apply(skeleton, 0.1f);  // seeking back shows the earlier key again
    ASSERT_TRUE(face.attachment());
    EXPECT_EQ(face.attachment()->name, "Bottom");
}

TEST_F(SkeletonTimelineTest, DurationIsTheLastKeyUnlessLonger) {
    EXPECT_FLOAT_EQ(curves_->durationSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(data_->FindAnimation("Loop")->durationSeconds(), 1.0f);
    EXPECT_FLOAT_EQ(data_->FindAnimation("Short")->durationSeconds(), 0.1f);  // no keys, explicit duration
}

TEST_F(SkeletonTimelineTest, WhatAnAnimationDroveReturnsToSetupWhenItStops) {
    Skeleton skeleton(data_);
    AnimationState state(data_);
    skeleton.FindSlot("Face")->color = Color(0, 0, 1, 1);  // set by game code; no animation drives it yet
    skeleton.FindBone("root")->x = 7;                      // nothing ever drives it
    state.SetAnimation(0, "Curves", false);
    AdvanceState(state, 0.75);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.FindBone("lin")->x, 75.0f, 0.5f);
    EXPECT_EQ(skeleton.FindSlot("Face")->attachment(), nullptr);

    state.SetAnimation(0, "Loop", true);  // drives nothing but events
    state.Update(0.1f);
    state.Apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.FindBone("lin")->x, 0.0f);
    EXPECT_FLOAT_EQ(skeleton.FindBone("late")->rotationDegrees, 10.0f);
    EXPECT_EQ(skeleton.FindSlot("Face")->color, Color(0, 0, 0, 1)) << "back to the slot's setup colour";
    ASSERT_TRUE(skeleton.FindSlot("Face")->attachment());
    EXPECT_EQ(skeleton.FindSlot("Face")->attachment()->name, "Top");
    EXPECT_FLOAT_EQ(skeleton.FindBone("root")->x, 7.0f) << "what no animation drove is left alone";
}

}  // namespace
}  // namespace qe::test
