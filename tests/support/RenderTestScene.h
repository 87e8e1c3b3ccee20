// A small headless scene for rendering tests: a 256 × 192 screen and an orthographic main camera
// showing one world unit per pixel, so world (x, y) lands on pixel (128 + x, 96 - y).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/detail/RenderSystem.h"

namespace qe::test {

constexpr int kRenderWidth = 256;
constexpr int kRenderHeight = 192;
constexpr Color kBackground{0.2f, 0.2f, 0.2f, 1.0f};

inline std::string Describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Close enough for 8-bit channels after blending.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected,
                                            float tolerance = 0.02f) {
    if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour " << Describe(actual) << ", expected " << Describe(expected);
}

class RenderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().SetScreenSize(kRenderWidth, kRenderHeight);
        render_ = engine().AddSystem(
            std::make_unique<RenderSystem>(Graphics::Headless(kRenderWidth, kRenderHeight)));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->SetOrthographicSize(kRenderHeight / 2.0f);
        camera_->SetBackgroundColor(kBackground);
    }

    // A sprite of one colour, `w` × `h` world units, pivot in the centre.
    static std::shared_ptr<Sprite> Solid(const Color& c, int w = 16, int h = 16) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i)
            for (float v : {c.r, c.g, c.b, c.a})
                rgba.push_back(static_cast<uint8_t>(std::lround(v * 255.0f)));
        return Sprite::Create(Texture::FromRGBA(w, h, rgba, "solid"));
    }

    SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite,
                              glm::vec3 position = {}, const std::string& layer = "Default", int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }

    // The pixel under a world point, in the last frame.
    Color WorldPixel(float x, float y) {
        return render_->graphics().ReadPixel(static_cast<int>(std::floor(kRenderWidth / 2.0f + x)),
                                             static_cast<int>(std::floor(kRenderHeight / 2.0f - y)));
    }

    // Pixels of the frame that differ from the background.
    int CountDrawnPixels() {
        int n = 0;
        for (int y = 0; y < kRenderHeight; ++y)
            for (int x = 0; x < kRenderWidth; ++x)
                if (!ColorNear(render_->graphics().ReadPixel(x, y), kBackground, 0.01f)) ++n;
        return n;
    }

    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace qe::test
