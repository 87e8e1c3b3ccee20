// A headless engine with everything the overlay UI works with: a 1024 × 768 screen (the 4:3
// reference at half size, so one canvas unit is half a pixel), render, input, physics, event and
// UI systems, and a main camera showing 768 world units above and below the centre.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "TestEngine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/detail/Canvas.h"
#include "engine/ui/detail/UISystem.h"

namespace qe::test {

constexpr Color kWorldBackground{0.1f, 0.3f, 0.6f, 1.0f};

class UiTest : public EngineTest {
  protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    void SetUp() override {
        EngineTest::SetUp();
        engine().SetScreenSize(kWidth, kHeight);
        render_ = engine().AddSystem(std::make_unique<RenderSystem>(Graphics::Headless(kWidth, kHeight)));
        input_ = engine().AddSystem(std::make_unique<InputSystem>());
        physics_ = engine().AddSystem(std::make_unique<PhysicsSystem>());
        events_ = engine().AddSystem(std::make_unique<EventSystem>());
        ui_ = engine().AddSystem(std::make_unique<UISystem>());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<Camera>();
        camera_->SetOrthographicSize(768.0f);
        camera_->SetBackgroundColor(kWorldBackground);
    }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        Canvas* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        return c;
    }

    // An element under `parent` laid out by the given anchors, pivot, position and size.
    static RectTransform* MakeElement(const std::string& name, GameObject* parent, glm::vec2 anchorMin,
                                      glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                      glm::vec2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    // A flat-coloured image of `size` canvas units centred at `position` from the parent's centre.
    static Image* MakeImage(const std::string& name, GameObject* parent, const Color& color,
                            glm::vec2 position, glm::vec2 size) {
        RectTransform* rt =
            MakeElement(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        Image* image = rt->gameObject()->AddComponent<Image>();
        image->SetColor(color);
        return image;
    }

    // A sprite of one colour, `w` × `h` pixels.
    static std::shared_ptr<Sprite> Solid(const Color& c, int w, int h) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < w * h; ++i)
            for (float v : {c.r, c.g, c.b, c.a})
                rgba.push_back(static_cast<uint8_t>(std::lround(v * 255.0f)));
        return Sprite::Create(Texture::FromRGBA(w, h, rgba, "solid"));
    }

    Color Pixel(float x, float y) {
        return render_->graphics().ReadPixel(static_cast<int>(std::floor(x)),
                                             static_cast<int>(std::floor(y)));
    }

    // The bounding box (min x, min y, max x, max y) of pixels in the screen box (cut to the screen)
    // that differ from `background`; all -1 when there are none.
    glm::ivec4 InkBox(glm::ivec4 area, const Color& background) {
        glm::ivec4 box(-1);
        area = glm::clamp(area, glm::ivec4(0),
                          glm::ivec4(render_->graphics().width(), render_->graphics().height(),
                                     render_->graphics().width(), render_->graphics().height()));
        for (int y = area.y; y < area.w; ++y)
            for (int x = area.x; x < area.z; ++x) {
                if (ColorNear(render_->graphics().ReadPixel(x, y), background, 0.08f)) continue;
                if (box.x < 0) box = {x, y, x, y};
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
            }
        return box;
    }

    void Resize(int w, int h) { engine().SetScreenSize(w, h); }

    RenderSystem* render_ = nullptr;
    InputSystem* input_ = nullptr;
    PhysicsSystem* physics_ = nullptr;
    EventSystem* events_ = nullptr;
    UISystem* ui_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace qe::test
