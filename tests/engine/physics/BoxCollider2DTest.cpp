// Box colliders follow scale changes without leaving a trigger.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace qe::test {
namespace {

TEST_F(PhysicsTest, ScaleChangesResizeTheBoxWithoutLeavingATrigger) {
    GameObject* frame = Box("Frame", {0, 0}, {400, 400}, true);
    GameObject* piece = Box("Piece", {0, 0}, {100, 100});
    Body(piece, RigidbodyType2D::Dynamic, RigidbodyConstraints2D::FreezeAll);
    Tick();
    EXPECT_TRUE(physics_->OverlapPointAll({90, 0}).size() == 1);  // only the frame there
    // A pulsing piece inside its frame stays inside it.
    for (int i = 0; i < 30; ++i) {
        float s = 1.0f + 0.5f * static_cast<float>(i % 10) / 10.0f;
        piece->transform().SetLocalScale({s, s, 1});
        Tick();
    }
    piece->transform().SetLocalScale({2, 2, 1});
    auto hits = physics_->OverlapPointAll({90, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1]->gameObject(), piece);
    EXPECT_EQ(Log(frame), (Events{"TriggerEnter:Piece"}));
    // Scaled to nothing, it has no shape; back to size, it has.
    piece->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(physics_->OverlapPointAll({0, 0}).size(), 1u);
    piece->transform().SetLocalScale({1, 1, 1});
    EXPECT_EQ(physics_->OverlapPointAll({0, 0}).size(), 2u);
}

}  // namespace
}  // namespace qe::test
