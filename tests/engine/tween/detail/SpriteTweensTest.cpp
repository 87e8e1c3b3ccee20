// Colour and alpha shortcuts on sprites: they land on their end and leave what they do not own alone.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenTestSupport.h"
#include "engine/tween/detail/SpriteTweens.h"

namespace qe::test {
namespace {

using TweenTargetsTest = TweenTest;

TEST_F(TweenTargetsTest, SpriteColourAndAlphaLandOnTheirEnds) {
    auto* sprite = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    sprite->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    DOColor(*sprite, {0.1f, 0.2f, 0.3f, 0.4f}, 1.0f);
    RunFor(0.5);
    EXPECT_GT(sprite->color().r, 0.1f);
    RunFor(0.5);
    EXPECT_EQ(sprite->color(), Color(0.1f, 0.2f, 0.3f, 0.4f));

    // A fade owns the alpha alone: a tint set meanwhile stays.
    auto* faded = GameObject::Create("f")->AddComponent<SpriteRenderer>();
    DOFade(*faded, 0.0f, 1.0f).SetEase(Ease::Linear);
    RunFor(0.5);
    EXPECT_NEAR(faded->color().a, 0.5f, 1e-4f);
    faded->SetColor(Color::red().WithAlpha(faded->color().a));
    RunFor(0.5);
    EXPECT_EQ(faded->color(), Color(1, 0, 0, 0));
}

}  // namespace
}  // namespace qe::test
