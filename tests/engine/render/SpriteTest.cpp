// Pictures, sprites and their data from files and bytes, including the broken ones.
#include <filesystem>
#include <fstream>

#include "RenderTestScene.h"
#include "engine/assets/Json.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextRenderer.h"

namespace qe::test {
namespace {

constexpr Color kGreen{0, 1, 0, 1};

std::string FixtureBytes(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(ReadFileBytes(std::string(QUIBO_TEST_FIXTURES) + "/Resources/RenderTest/" + name, bytes,
                              1 << 20, error))
        << error;
    return bytes;
}

TEST_F(RenderTest, ImageBytesThatDoNotDecodeGiveNullAndOneLogLine) {
    std::string good = FixtureBytes("Quadrants.png");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain text", FixtureBytes("NotAnImage.png")},
        {"a truncated PNG", FixtureBytes("Truncated.png")},
        {"a PNG signature alone", good.substr(0, 8)},
        {"a corrupted header", good.substr(0, 16) + std::string(good.size() - 16, '\x7f')},
        {"no bytes", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_.clear();
        EXPECT_EQ(Texture::FromBytes(c.bytes.data(), c.bytes.size(), "banner"), nullptr);
        EXPECT_EQ(log_.count(LogLevel::Error, "Texture banner"), 1u) << log_.text();
    }
    auto texture = Texture::FromBytes(good.data(), good.size(), "banner");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 16);
    EXPECT_EQ(texture->height(), 16);
}

TEST_F(RenderTest, BrokenSpriteFilesLoadAsNullAndAreReportedOnce) {
    for (const char* path : {"RenderTest/Truncated", "RenderTest/NotAnImage"}) {
        SCOPED_TRACE(path);
        log_.clear();
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr);
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr);
        EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
    }
    EXPECT_EQ(Resources::Load<Sprite>("RenderTest/Missing"), nullptr);
}

TEST_F(RenderTest, ASpriteTakesPivotScaleAndRectangleFromItsSidecar) {
    auto plain = Resources::Load<Sprite>("RenderTest/Quadrants");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(plain->pixelsPerUnit(), 1.0f);
    EXPECT_EQ(plain->size(), glm::vec2(16.0f));

    // The top-right (green) quadrant, pivot at its bottom-left corner, two world units per pixel.
    auto pivoted = Resources::Load<Sprite>("RenderTest/Pivoted");
    ASSERT_NE(pivoted, nullptr);
    EXPECT_EQ(pivoted->pivot(), glm::vec2(0.0f));
    EXPECT_EQ(pivoted->pixelsPerUnit(), 0.5f);
    EXPECT_EQ(pivoted->rect(), glm::vec4(8, 0, 8, 8));
    EXPECT_EQ(pivoted->size(), glm::vec2(16.0f));
    AddSprite("Pivoted", pivoted, {10, 10, 0});
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(11, 11), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(25, 25), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(9, 11), kBackground));
    EXPECT_TRUE(ColorNear(WorldPixel(27, 25), kBackground));
}

TEST_F(RenderTest, ABadSidecarIsReportedAndTheSpriteKeepsItsDefaults) {
    std::filesystem::path dir = TempDir() + "/data/Resources/Sprites";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(QUIBO_TEST_FIXTURES) + "/Resources/RenderTest/Quadrants.png",
                               dir / "Odd.png");
    std::ofstream(dir / "Odd.sprite.json")
        << R"({"pivot": "middle", "pixelsPerUnit": -3, "rect": [0, 0, 99, 99]})";
    EngineOptions o = Options();
    o.dataDir = TempDir() + "/data";
    engine_.reset();  // one engine at a time: the scene's camera and renderer go with the old one
    engine_ = std::make_unique<Engine>(o);
    auto sprite = Resources::Load<Sprite>("Sprites/Odd");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 1.0f);
    EXPECT_EQ(sprite->rect(), glm::vec4(0, 0, 16, 16));  // kept inside the picture
    EXPECT_TRUE(log_.contains("pivot expects")) << log_.text();
    EXPECT_TRUE(log_.contains("pixelsPerUnit expects")) << log_.text();
}

TEST_F(RenderTest, RenderersReadTheirFieldsFromDataAndKeepThemWhenCloned) {
    auto prefab = Resources::Load<Prefab>("RenderTest/Sign");
    ASSERT_NE(prefab, nullptr);
    GameObject* sign = Instantiate(prefab);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
    GameObject* copy = Instantiate(sign);
    for (GameObject* go : {sign, copy}) {
        SCOPED_TRACE(go == sign ? "loaded" : "cloned");
        auto* sprite = go->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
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
    Color expected = Color::Lerp(kBackground, kGreen, 128 / 255.0f);
    EXPECT_TRUE(ColorNear(WorldPixel(-44, 4), expected, 0.03f));
}

TEST_F(RenderTest, TexturesLoadWithoutARendererAndUploadToEachNewOne) {
    auto sprite = Solid(kGreen);  // made before any renderer draws it
    {
        auto first = Graphics::Headless(32, 32);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(sprite->texture()->Get(*first), nullptr);
        EXPECT_EQ(sprite->texture()->Get(*first), sprite->texture()->Get(*first));
    }  // its renderer, and the SDL texture with it, is gone: the texture must not touch it again
    AddSprite("Green", sprite);
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), kGreen));
    EXPECT_EQ(Graphics::Headless(0, 10), nullptr);
}

}  // namespace
}  // namespace qe::test
