// Every kind of renderer reads its fields from data and keeps them when its object is cloned.
#include "RenderTestScene.h"
#include "TestColors.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextRenderer.h"

namespace qe::test {
namespace {

// One prefab carrying a sprite, text, line, particle and mesh renderer is instantiated, and the
// result is instantiated again from the live object. The same checks then run on both, so a field
// that is read from data but not copied fails only under the "cloned" trace. A last frame confirms
// that the sprite's loaded flip and alpha also reach the screen.
TEST_F(RenderTest, RenderersReadTheirFieldsFromDataAndKeepThemWhenCloned) {
    auto prefab = Resources::Load<Prefab>("RenderTest/Sign");
    ASSERT_NE(prefab, nullptr);
    GameObject* sign = Instantiate(prefab);
    ASSERT_NE(sign, nullptr);
    // A field that cannot be read may leave a default behind, so the log is checked before the
    // values.
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
    GameObject* copy = Instantiate(sign);
    for (GameObject* go : {sign, copy}) {
        SCOPED_TRACE(go == sign ? "loaded" : "cloned");
        auto* sprite = go->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        // This compares identity, not content: both objects must refer to the same loaded asset
        // that Resources returns.
        EXPECT_EQ(sprite->sprite(), Resources::Load<Sprite>("RenderTest/Quadrants"));
        EXPECT_TRUE(ColorNear(sprite->color(), Color{1, 1, 1, 128 / 255.0f}, 1e-4f));
        EXPECT_TRUE(sprite->flipX());
        EXPECT_EQ(sprite->sortingLayerName(), "Item");
        EXPECT_EQ(sprite->sortingOrder(), 3);
        auto* text = go->GetComponentInChildren<TextRenderer>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), "Hi");
        EXPECT_EQ(text->fontSize(), 20.0f);
        EXPECT_EQ(text->alignment(), TextAlignment::Left);
        EXPECT_EQ(text->font(), Resources::Load<Font>("RenderTest/Andika-Regular"));
        auto* line = go->GetComponentInChildren<LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->positions(), (std::vector<glm::vec3>{{0, 0, 0}, {30, 30, 0}}));
        EXPECT_FALSE(line->useWorldSpace);
        EXPECT_EQ(line->startWidth, 3.0f);
        EXPECT_TRUE(ColorNear(line->endColor, kGreen));
        auto* sparks = go->GetComponentInChildren<ParticleSystem>();
        ASSERT_NE(sparks, nullptr);
        // No Tick has run yet, so the four particles must exist as soon as the object is
        // instantiated, in the clone as well.
        EXPECT_EQ(sparks->particleCount(), 4u);  // played on awake
        EXPECT_TRUE(ColorNear(sparks->startColor, Color{1, 0, 1, 1}));
        auto* mesh = go->GetComponentInChildren<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertices().size(), 3u);
        EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2}));
    }
    // Mirrored and half transparent over the background: the top-left shows the green quadrant.
    copy->SetActive(false);
    Tick();
    // One layer of alpha 128 gives about 50% green. With the copy still active at the same place,
    // two layers would give about 75% and miss the tolerance.
    Color expected = Color::Lerp(kBackground, kGreen, 128 / 255.0f);
    EXPECT_TRUE(ColorNear(WorldPixel(-44, 4), expected, 0.03f));
}

}  // namespace
}  // namespace qe::test
