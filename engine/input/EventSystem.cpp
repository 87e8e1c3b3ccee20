// The pointer's event flow: hover, press, drag past the threshold, release and click.
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qe {

// Each frame PointerEvents replays the input system's ordered actions: Update finds what is under
// the pointer, moves the hover and advances a drag, then Press or Release follows for that
// position. Press stores the objects it found in data_, and Release notifies those same objects
// later, wherever the pointer has gone. Handlers run in the middle of all this and may switch the
// system off, so enabled_ is tested again between steps and the clean-up waits until the dispatch
// is over.
void detail::ReportHandlerFailure(Component* c, const char* what, const char* message) {
    std::string line = std::string(what) + " of " + c->GetType().name + " on '" + c->name() + "' failed";
    // The message is null when the thrown object was not a std::exception; the line then ends at
    // "failed".
    if (message) line += std::string(": ") + message;
    Log::Error(line);
}

EventSystem* EventSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

// ---- hit testing ---------------------------------------------------------------------------------

Collider2D* EventSystem::FrontMost(const std::vector<Collider2D*>& hits) {
    PhysicsSystem* physics = PhysicsSystem::Current();
    // Without physics every order is 0, so on a full tie the earlier hit stays in front.
    auto order = [&](Collider2D* c) { return physics ? physics->registrationOrder(c) : 0; };
    Collider2D* best = nullptr;
    const Renderer* bestRenderer = nullptr;
    for (Collider2D* c : hits) {
        const Renderer* r = c->gameObject()->GetComponent<Renderer>();
        bool inFront;
        if (!best)
            inFront = true;
        else if (static_cast<bool>(r) != static_cast<bool>(bestRenderer))
            inFront = r != nullptr;
        else {
            // This point is reached only when both objects have a renderer or neither has. Without
            // renderers the two leading key parts are equal, which leaves z to decide.
            SortKey a = r ? r->sortKey() : SortKey{0, 0, c->transform().position().z};
            SortKey b =
                bestRenderer ? bestRenderer->sortKey() : SortKey{0, 0, best->transform().position().z};
            // Equal keys: a solid collider beats a trigger, which only widens the grip around its
            // object, so a press on what is seen takes it even inside a neighbour's wider grip; then
            // the later collider wins, as the later of two equal sprites is drawn on top.
            bool tie = !b.InFrontOf(a);
            bool solidOverTrigger = !c->isTrigger && best->isTrigger;
            bool triggerUnderSolid = c->isTrigger && !best->isTrigger;
            // With equal keys, a solid collider of order 3 beats a trigger of order 7, but of two
            // solids with orders 3 and 7 the one with 7 wins.
            inFront = a.InFrontOf(b) ||
                      (tie && (solidOverTrigger || (!triggerUnderSolid && order(c) > order(best))));
        }
        if (inFront) {
            best = c;
            bestRenderer = r;
        }
    }
    return best;
}

RaycastResult EventSystem::Raycast(const glm::vec2& screen) const {
    RaycastResult result;
    result.screenPosition = screen;
    Camera* camera = Camera::main();
    if (camera) result.worldPosition = camera->ScreenToWorldPoint(glm::vec3(screen, 0.0f));
    if (uiRaycaster_) {
        // The UI is asked before the camera and physics are checked, so it gets its events even in
        // a scene that has neither.
        if (GameObject* ui = uiRaycaster_(screen)) {
            result.gameObject = ui;
            return result;
        }
    }
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!camera || !physics) return result;
    if (Collider2D* hit = FrontMost(physics->OverlapPointAll(glm::vec2(result.worldPosition)))) {
        result.gameObject = hit->gameObject();
        // Only z comes from the object; x and y stay at the point under the pointer.
        result.worldPosition.z = hit->transform().position().z;
    }
    return result;
}

// ---- the frame -----------------------------------------------------------------------------------

void EventSystem::PointerEvents() {
    // The input system is looked up on first use and the pointer kept, so the two systems can be
    // attached in either order.
    if (!input_ && engine_) input_ = engine_->GetSystem<InputSystem>();
    if (!input_) return;
    glm::vec2 framePosition = input_->pointerPosition();
    glm::vec2 from = seenFrame_ ? lastFramePosition_ : framePosition;
    // A finger that lands did not travel from where the last one left.
    if (input_->pointerIsTouch())
        for (const PointerAction& a : input_->pointerActions())
            if (a.kind == PointerAction::Kind::Down) from = a.position;
    // If the pointer ended the last frame at (10, 10) and a finger lands at (300, 200) and slides
    // to (305, 200), the delta is (5, 0), not (295, 190).
    data_.delta = framePosition - from;
    lastFramePosition_ = framePosition;
    seenFrame_ = true;
    // The position was recorded above even while switched off, so the first delta after coming
    // back does not span the whole pause.
    if (!enabled_) return;

    // While this is set, SetEnabled(false) called from a handler only marks the release as
    // pending, so the press is not torn down under the loop.
    dispatching_ = true;
    for (const PointerAction& a : input_->pointerActions()) {
        if (!enabled_) break;
        switch (a.kind) {
            case PointerAction::Kind::Move:
                break;  // moves within a frame come together at the frame's end, as one step
            case PointerAction::Kind::Down:
                // A new press means the one held when the system came back on is over, so nothing
                // is left to wait for.
                waitForRelease_ = false;
                // Press reads its position and raycast from data_, so Update must run first.
                Update(a.position, true);
                if (enabled_) Press();
                break;
            case PointerAction::Kind::Up:
            case PointerAction::Kind::Cancel:
                // This is the end of a press that was already held when the system came back on.
                // It had no down event here, so it gets no up.
                if (waitForRelease_) {
                    waitForRelease_ = false;
                    break;
                }
                // The raycast is taken afresh where the pointer lifted, since Release compares
                // that object with the pressed one to decide on a click.
                Update(a.position, true);
                if (enabled_) Release(a.kind == PointerAction::Kind::Up);
                break;
        }
    }
    // A finger that is not on the glass is over nothing.
    if (enabled_) Update(framePosition, !input_->pointerIsTouch() || pressed_);
    dispatching_ = false;
    if (releasePending_) {
        releasePending_ = false;
        ReleaseAll();
    }
}

void EventSystem::Update(const glm::vec2& position, bool hover) {
    data_.position = position;
    data_.pointerCurrentRaycast = hover ? Raycast(position) : RaycastResult{};
    // The empty result has lost the screen point, so it is put back.
    if (!hover) data_.pointerCurrentRaycast.screenPosition = position;
    MoveHoverTo(data_.pointerCurrentRaycast.gameObject.get());
    // The enter and exit handlers just called may have switched the system off.
    if (!pressed_ || !enabled_) return;
    // The distance is taken from the press point, not along the path. With the default of 10, a
    // press at (100, 100) moved to (106, 108) is exactly 10 away and no drag yet; (107, 108)
    // starts one.
    if (!data_.dragging && glm::length(position - data_.pressPosition) > dragThresholdPixels) {
        data_.dragging = true;
        Execute<IBeginDragHandler>(data_.pointerDrag.get(), "OnBeginDrag",
                                   [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    // The first OnDrag follows OnBeginDrag in the same update. Later ones need a new position, so
    // a pointer held still sends none.
    if (data_.dragging && position != lastDragPosition_ && pressed_) {
        lastDragPosition_ = position;
        Execute<IDragHandler>(data_.pointerDrag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Press() {
    pressed_ = true;
    data_.pointerId = input_->pointerId();
    data_.button = PointerEventData::InputButton::Left;
    data_.pressPosition = data_.position;
    data_.dragging = false;
    data_.eligibleForClick = true;
    data_.pointerPressRaycast = data_.pointerCurrentRaycast;
    lastDragPosition_ = data_.position;
    GameObject* hit = data_.pointerCurrentRaycast.gameObject.get();
    data_.rawPointerPress = hit;
    GameObject* downTarget = GetEventHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(downTarget, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    // A press on something that only listens for clicks still makes it the pressed object.
    data_.pointerPress = downTarget ? downTarget : GetEventHandler<IPointerClickHandler>(hit);
    // OnBeginDrag and OnEndDrag go to this object too, so an object that implements only those,
    // without IDragHandler, is not found as a drag target.
    data_.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Release(bool allowClick) {
    if (!pressed_) return;
    GameObject* press = data_.pointerPress.get();
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // The click goes out only if the nearest click handler under the pointer now is the pressed
    // object. Pressing one child of a button and releasing over another still clicks the button,
    // but if the child itself took the down event, it is the pressed object and the button gets no
    // click. A drag does not by itself rule a click out.
    GameObject* clickTarget =
        GetEventHandler<IPointerClickHandler>(data_.pointerCurrentRaycast.gameObject.get());
    if (allowClick && press && press == clickTarget && data_.eligibleForClick)
        Execute<IPointerClickHandler>(press, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    if (data_.dragging)
        Execute<IEndDragHandler>(data_.pointerDrag.get(), "OnEndDrag",
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    // The press state is cleared only after the callbacks, so up, click and end-of-drag handlers
    // can still read it from data_.
    pressed_ = false;
    data_.eligibleForClick = false;
    data_.dragging = false;
    data_.pointerPress = nullptr;
    data_.rawPointerPress = nullptr;
    data_.pointerDrag = nullptr;
    if (input_ && input_->pointerIsTouch()) MoveHoverTo(nullptr);
}

void EventSystem::MoveHoverTo(GameObject* target) {
    // A null target can equal pointerEnter because the entered object has been destroyed. Its
    // parents may still be in hovered_ and need their exit, so the early return also asks for an
    // empty list.
    if (target == data_.pointerEnter.get() && (target || hovered_.empty())) return;
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = target; g;
         g = g->transform().parent() ? g->transform().parent()->gameObject() : nullptr)
        chain.emplace_back(g);
    auto contains = [](const std::vector<Ref<GameObject>>& list, GameObject* g) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == g; });
    };
    // Leaving a child for its parent's other child: the parent is not left and not entered again.
    std::vector<Ref<GameObject>> previous;
    // The new hover state is in place before any handler runs, and the loops below walk local
    // lists that a handler cannot change.
    previous.swap(hovered_);
    hovered_ = chain;
    data_.pointerEnter = target;
    for (const Ref<GameObject>& old : previous)
        if (GameObject* g = old.get(); g && !contains(chain, g))
            Execute<IPointerExitHandler>(g, "OnPointerExit",
                                         [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    for (const Ref<GameObject>& now : chain)
        if (GameObject* g = now.get(); g && !contains(previous, g))
            Execute<IPointerEnterHandler>(g, "OnPointerEnter",
                                          [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void EventSystem::ReleaseAll() {
    // The up and the end of a drag are sent before the exits, and passing false rules out the
    // click.
    Release(false);
    MoveHoverTo(nullptr);
}

void EventSystem::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        if (dispatching_)
            releasePending_ = true;
        else
            ReleaseAll();
        return;
    }
    releasePending_ = false;
    if (!input_ && engine_) input_ = engine_->GetSystem<InputSystem>();
    // A press held at this moment began without this system seeing it, so its release will be
    // swallowed.
    waitForRelease_ = input_ && input_->pointerHeld();
    if (input_) lastFramePosition_ = input_->pointerPosition();
}

}  // namespace qe
