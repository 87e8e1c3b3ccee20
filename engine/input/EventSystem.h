// Sends the primary pointer's enter, exit, down, up, click and drag to the objects under it: overlay
// UI first (through a hook the UI installs), then world objects with 2D colliders, the front-most by
// sorting. Runs in the engine's pointer-events phase, after the physics steps.
#pragma once

#include <exception>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/detail/System.h"
#include "engine/input/PointerEventData.h"
#include "engine/input/PointerHandlers.h"

namespace qe {

class InputSystem;
class Collider2D;

class EventSystem : public System {
  public:
    using UiRaycaster = std::function<GameObject*(glm::vec2 screen)>;

    static EventSystem* Current();

    void OnAttach(Engine& engine) override { engine_ = &engine; }
    void PointerEvents() override;

    // Off: no events at all; a press in progress ends (up and end of drag, never a click) and the
    // pointer leaves what it was over. Back on: a press still held when it comes back is ignored.
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // The overlay UI's hit test; an element it returns blocks the world behind it.
    void SetUiRaycaster(UiRaycaster raycaster) { uiRaycaster_ = std::move(raycaster); }

    // How far (pixels) a press must move before it counts as dragging.
    float dragThresholdPixels = 10.0f;

    // What is under a screen point: the overlay UI first, then the front-most world collider.
    RaycastResult Raycast(const glm::vec2& screen) const;
    // The front-most of several colliders by their objects' renderers (no renderer sorts behind).
    static Collider2D* FrontMost(const std::vector<Collider2D*>& hits);

    const PointerEventData& pointer() const { return data_; }
    bool IsPointerOverGameObject() const { return static_cast<bool>(data_.pointerEnter); }

    // The nearest object, `go` or a parent, with an active component implementing Handler.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls `call(handler)` on every active component of `go` implementing Handler; true if any.
    // A handler that throws is logged under `what` and the others still run.
    template <class Handler, class Call>
    static bool Execute(GameObject* go, const char* what, Call&& call);

  private:
    void Update(const glm::vec2& position, bool hover);
    void Press();
    void Release(bool allowClick);
    void MoveHoverTo(GameObject* target);
    void ReleaseAll();

    Engine* engine_ = nullptr;
    InputSystem* input_ = nullptr;
    UiRaycaster uiRaycaster_;
    PointerEventData data_;
    std::vector<Ref<GameObject>> hovered_;  // the entered object and its parents, child first
    bool enabled_ = true;
    bool pressed_ = false;
    bool waitForRelease_ = false;  // a press that began while switched off is not ours
    bool dispatching_ = false;
    bool releasePending_ = false;
    bool seenFrame_ = false;  // lastFramePosition_ holds a real position
    glm::vec2 lastFramePosition_{0.0f};
    glm::vec2 lastDragPosition_{0.0f};
};

template <class Handler>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        for (auto& c : g->components())
            if (c->isActiveAndEnabled() && !c->destroyPending() && dynamic_cast<Handler*>(c.get())) return g;
    return nullptr;
}

namespace detail {
void ReportHandlerFailure(Component* c, const char* what, const char* message);
}

template <class Handler, class Call>
bool EventSystem::Execute(GameObject* go, const char* what, Call&& call) {
    if (!go) return false;
    // Gathered first: a handler may add, remove or destroy components.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    bool any = false;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        auto* handler = dynamic_cast<Handler*>(c);
        if (!handler || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        any = true;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            detail::ReportHandlerFailure(c, what, e.what());
        } catch (...) {
            detail::ReportHandlerFailure(c, what, nullptr);
        }
    }
    return any;
}

}  // namespace qe
