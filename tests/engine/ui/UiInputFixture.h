// The overlay UI under scripted taps and drags: buttons that count their clicks, world objects with
// colliders behind the UI, and a draggable element.
#pragma once

#include <map>
#include <string>

#include "UiTestScene.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider2D.h"

namespace qe::test {

// A world object that counts the pointer events it receives.
class UiTestWorldTarget : public Component, public IPointerDownHandler, public IPointerClickHandler {
    QE_COMPONENT(UiTestWorldTarget, Component)
  public:
    int downs = 0, clicks = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A UI element that follows a drag, as a draggable sticker on a panel would.
class UiTestDragged : public Component,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler {
    QE_COMPONENT(UiTestDragged, Component)
  public:
    int begins = 0, drags = 0, ends = 0;
    glm::vec2 moved{0.0f};
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        moved += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

class UiInputTest : public UiTest {
  protected:
    static constexpr Color kWhite{1, 1, 1, 1}, kOrange{1, 0.6f, 0.2f, 1};

    // At 1024 × 768 the canvas is the reference at half size: canvas units from the centre to pixels.
    static glm::vec2 Screen(float x, float y) { return {512 + x * 0.5f, 384 - y * 0.5f}; }

    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }

    // A button of `size` canvas units centred at `position`, with a label, counting its clicks.
    Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 position,
                       glm::vec2 size = {300, 200}) {
        Image* face = MakeImage(name, parent, kWhite, position, size);
        RectTransform* label =
            MakeElement("Label", face->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->SetFont(Resources::Load<Font>("RenderTest/Andika-Regular"));
        text->SetText(name);
        text->SetColor(Color{0, 0, 0, 1});
        auto* button = face->gameObject()->AddComponent<Button>();
        button->onClick.connect(button, [this, button] { ++clicks_[button]; });
        return button;
    }

    // A world object with a collider of `size` world units centred at the world point.
    UiTestWorldTarget* MakeWorldTarget(glm::vec2 position, glm::vec2 size) {
        GameObject* go = GameObject::Create("World target");
        go->transform().SetPosition(glm::vec3(position, 0));
        go->AddComponent<BoxCollider2D>()->size = size;
        return go->AddComponent<UiTestWorldTarget>();
    }

    void Tap(glm::vec2 canvasPoint) {
        input_->driver().Tap(Screen(canvasPoint.x, canvasPoint.y));
        Tick(3);
    }

    Color At(float x, float y) {
        glm::vec2 p = Screen(x, y);
        return Pixel(p.x, p.y);
    }

    Canvas* canvas_ = nullptr;
    std::map<Button*, int> clicks_;
};

}  // namespace qe::test
