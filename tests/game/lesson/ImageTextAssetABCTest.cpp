// Pictures built from packaged bytes: named after their asset, sized by their pixels per unit, and
// left empty (never crashing, never decoded any other way) when the bytes are not a sound PNG.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestEngine.h"
#include "engine/assets/Json.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/lesson/ImageTextAssetABC.h"

namespace {

using qe::GameObject;

class ImageTextAssetABCTest : public qe::test::EngineTest {
  protected:
    // A 16 × 16 PNG from the fixtures.
    static std::string PngBytes() {
        std::string bytes, error;
        EXPECT_TRUE(qe::ReadFileBytes(std::string(QUIBO_TEST_FIXTURES) + "/Resources/SkeletonTest/Red.png",
                                      bytes, 1 << 20, error))
            << error;
        return bytes;
    }
    struct Picture {
        ImageTextAssetABC* image;
        qe::SpriteRenderer* renderer;
    };
    static Picture Make(std::shared_ptr<qe::TextAsset> asset, int ppu = 1, float delay = 0.0f,
                        glm::vec2 pivot = glm::vec2(0.5f)) {
        GameObject* go = GameObject::Create("Picture");
        go->SetActive(false);
        auto* renderer = go->AddComponent<qe::SpriteRenderer>();
        auto* image = go->AddComponent<ImageTextAssetABC>();
        image->m_ImageText = std::move(asset);
        image->m_PixelPerUnit = ppu;
        image->m_Pivot = pivot;
        image->setDelay(delay);
        go->SetActive(true);
        return {image, renderer};
    }
};

TEST_F(ImageTextAssetABCTest, ThePictureIsBuiltFromItsBytesAndNamedAfterItsWord) {
    struct Case {
        std::string asset;
        int ppu;
        std::string name;
        float side;  // world units
    };
    const Case cases[] = {
        {"Apple.png", 1, "Apple", 16.0f}, {"Apple.png.png", 4, "Apple", 4.0f},
        {"Ant", 2, "Ant", 8.0f},          {"Nest.png", 0, "Nest", 16.0f},  // 0 counts as 1 pixel per unit
        {"a.p.pngng", 1, "a.png", 16.0f},                                  // one pass, as a text replace does
    };
    for (const Case& c : cases) {
        Picture p = Make(std::make_shared<qe::TextAsset>(c.asset, PngBytes()), c.ppu, 0.0f, {0.25f, 0.0f});
        EXPECT_EQ(p.image->SpriteName(), c.name) << c.asset;
        ASSERT_NE(p.renderer->sprite(), nullptr) << c.asset << " is built at creation";
        const qe::Sprite& s = *p.renderer->sprite();
        EXPECT_EQ(s.name(), c.name);
        EXPECT_EQ(s.size(), glm::vec2(c.side)) << c.asset;
        EXPECT_EQ(s.rect(), glm::vec4(0.0f, 0.0f, 16.0f, 16.0f));
        EXPECT_EQ(s.pivot(), glm::vec2(0.25f, 0.0f));
    }
}

TEST_F(ImageTextAssetABCTest, ADelayedPictureAppearsOnlyOnceItsDelayHasPassed) {
    Picture p = Make(std::make_shared<qe::TextAsset>("Owl.png", PngBytes()), 1, 0.5f);
    EXPECT_EQ(p.image->SpriteName(), "Owl");
    RunFor(0.4);
    EXPECT_EQ(p.renderer->sprite(), nullptr);
    RunFor(0.2);
    EXPECT_NE(p.renderer->sprite(), nullptr);
}

TEST_F(ImageTextAssetABCTest, BytesThatAreNotASoundPngLeaveThePictureEmpty) {
    std::string png = PngBytes();
    std::string hugeHeader = png;
    // Width 0x7fffffff in the header: refused before any pixel is decoded.
    hugeHeader.replace(16, 4, std::string("\x7f\xff\xff\xff", 4));
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut short", png.substr(0, png.size() / 2)},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00", 11) + std::string(200, '\x11')},
        {"text", "not a picture at all"},
        {"a huge header", hugeHeader},
    };
    for (const Case& c : cases) {
        log_.clear();
        Picture p = Make(std::make_shared<qe::TextAsset>("Kite.png", c.bytes));
        EXPECT_EQ(p.renderer->sprite(), nullptr) << c.what;
        EXPECT_EQ(p.image->SpriteName(), "Kite") << c.what;
        EXPECT_EQ(log_.count(qe::LogLevel::Error) + log_.count(qe::LogLevel::Warning), 1u)
            << c.what << log_.text();
    }
    // And without an asset there is neither a picture nor a word.
    Picture none = Make(nullptr);
    EXPECT_EQ(none.renderer->sprite(), nullptr);
    EXPECT_EQ(none.image->SpriteName(), "");
}

}  // namespace
