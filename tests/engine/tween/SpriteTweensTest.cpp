// Colour, alpha and volume shortcuts: they land on their end, leave what they do not own alone, and
// end with the component they animate.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/AudioTweens.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/SpriteTweens.h"

namespace qe::test {
namespace {

using TweenTargetsTest = TweenTest;

TEST_F(TweenTargetsTest, SpriteColourAndAlphaLandOnTheirEnds) {
    auto* sprite = GameObject::Create("s")->AddComponent<SpriteRenderer>();
    sprite->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    DOColor(*sprite, {0.1f, 0.2f, 0.3f, 0.4f}, 1.0f);
    RunFor(0.5);
    // Halfway there is only a bound to check, because the default ease decides the exact value;
    // red must still be on its way from 1.0 to 0.1.
    EXPECT_GT(sprite->color().r, 0.1f);
    RunFor(0.5);
    EXPECT_EQ(sprite->color(), Color(0.1f, 0.2f, 0.3f, 0.4f));

    // A fade owns the alpha alone: a tint set meanwhile stays.
    auto* faded = GameObject::Create("f")->AddComponent<SpriteRenderer>();
    DOFade(*faded, 0.0f, 1.0f).SetEase(Ease::Linear);
    RunFor(0.5);
    EXPECT_NEAR(faded->color().a, 0.5f, 1e-4f);
    // Tints mid-fade but keeps the alpha the fade has reached. If the fade wrote whole colours,
    // the last half second would overwrite the red.
    faded->SetColor(Color::red().WithAlpha(faded->color().a));
    RunFor(0.5);
    EXPECT_EQ(faded->color(), Color(1, 0, 0, 0));
}

TEST_F(TweenTargetsTest, AudioVolumeFadesWithinWhatASourceCanPlay) {
    struct Case {
        float from, to, expect;
    } cases[] = {{1.0f, 0.0f, 0.0f}, {0.2f, 1.5f, 1.0f}, {0.5f, -1.0f, 0.0f}};
    // The end value may lie outside 0 to 1 but the volume may not: 0.2 to 1.5 lands on 1, and 0.5
    // to -1 lands on 0.
    for (auto c : cases) {
        auto* source = GameObject::Create("a")->AddComponent<AudioSource>();
        source->volume = c.from;
        DOFade(*source, c.to, 0.5f);
        RunFor(0.5);
        EXPECT_EQ(source->volume, c.expect) << c.from << " -> " << c.to;
    }
}

TEST_F(TweenTargetsTest, TheTweenEndsWithTheComponentNotJustItsObject) {
    GameObject* go = GameObject::Create("g");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* source = go->AddComponent<AudioSource>();
    Tweener fade = DOFade(*sprite, 0.0f, 1.0f);
    Tweener quiet = DOFade(*source, 0.0f, 1.0f);
    EXPECT_TRUE(DOTween::IsTweening(sprite));
    // The shortcut's target is the component itself, so asking about its object finds nothing.
    EXPECT_FALSE(DOTween::IsTweening(go));
    RunFor(0.25);
    Destroy(sprite);
    // Brings the total to 0.75 s of the 1 s fades, so the volume tween is still running when
    // checked.
    RunFor(0.5);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(quiet.IsActive());
    EXPECT_EQ(DOTween::Kill(source), 1);
    // Kill leaves the volume where it stood and does not jump to the end value 0.
    EXPECT_GT(source->volume, 0.0f);
}

}  // namespace
}  // namespace qe::test
