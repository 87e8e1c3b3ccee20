// Reading positions off the running scene for the players.
#include "game/dev/BotSight.h"

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/input/PointerHandlers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Singleton.h"
#include "game/frame/CSceneTransitionManager.h"

namespace BotSight {

namespace {

// Visits the parent before its children, in child order. An inactive object ends the walk for its
// whole branch, so callers never see anything below it. A null object is accepted and visits
// nothing.
void Walk(qe::GameObject* go, const std::function<void(qe::GameObject*)>& visit) {
    if (!go || !go->activeInHierarchy()) return;
    visit(go);
    for (qe::Transform* child : go->transform().children()) Walk(child->gameObject(), visit);
}

// Searches depth first and never tests the starting object itself. A match deep under an earlier
// child wins over a direct child that comes later. Inactive objects are found too, and the
// starting object must not be null.
qe::GameObject* FindInSubtree(qe::GameObject* go, std::string_view name) {
    for (qe::Transform* child : go->transform().children()) {
        qe::GameObject* c = child->gameObject();
        if (c->name() == name) return c;
        if (qe::GameObject* deeper = FindInSubtree(c, name)) return deeper;
    }
    return nullptr;
}

// Fainter than this a child sees nothing.
constexpr float kVisibleAlpha = 0.05f;

// An alpha of exactly 0.05 counts as faded out. A renderer that matches none of the kinds tested
// here counts as not shown.
bool RendererShows(qe::Renderer* r) {
    if (!r->isActiveAndEnabled()) return false;
    if (auto* sprite = dynamic_cast<qe::SpriteRenderer*>(r))
        return sprite->sprite() && sprite->color().a > kVisibleAlpha;
    if (auto* text = dynamic_cast<qe::TextRenderer*>(r))
        return !text->text().empty() && text->color().a > kVisibleAlpha;
    if (auto* skeleton = dynamic_cast<qe::SkeletonAnimation*>(r))
        return skeleton->skeleton().color.a > kVisibleAlpha;
    return dynamic_cast<qe::MeshRenderer*>(r) != nullptr;
}

// Adds what the object itself draws on the screen to the running bounds; true when it draws.
bool AddDrawn(qe::GameObject* go, glm::vec3& lo, glm::vec3& hi, bool& any) {
    bool drew = false;
    qe::Camera* camera = qe::Camera::main();
    for (auto* r : go->GetComponents<qe::Renderer>()) {
        if (!RendererShows(r)) continue;
        qe::Bounds b = r->bounds();
        // Without a main camera the screen test is skipped, and whatever passes RendererShows
        // counts as drawn.
        if (camera) {
            glm::vec3 a = camera->WorldToScreenPoint(b.min()), c = camera->WorldToScreenPoint(b.max());
            const glm::vec2 size(camera->pixelWidth(), camera->pixelHeight());
            // The two projected corners may come out in either order, because screen y runs down,
            // hence the min and max on each axis. A box is dropped when it lies wholly past one
            // edge: x from -50 to 10 stays, x from -50 to -10 goes.
            if (std::max(a.x, c.x) < 0 || std::min(a.x, c.x) > size.x || std::max(a.y, c.y) < 0 ||
                std::min(a.y, c.y) > size.y)
                continue;
        }
        // The first box replaces the zero starting bounds instead of merging with them, otherwise
        // the world origin would be drawn in: a box from 4 to 6 would get its middle at 3 instead
        // of 5.
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = drew = true;
    }
    return drew;
}

}  // namespace

bool DrawnItself(qe::GameObject* go, glm::vec3* where) {
    if (!go || !go->activeInHierarchy()) return false;
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    AddDrawn(go, lo, hi, any);
    // When nothing is drawn, the caller's point keeps its old value.
    if (any && where) *where = (lo + hi) * 0.5f;
    return any;
}

bool Drawn(qe::GameObject* go, glm::vec3* where) {
    if (!go || !go->activeInHierarchy()) return false;
    glm::vec3 lo(0.0f), hi(0.0f);
    bool any = false;
    // One pair of bounds gathers the whole branch, so the middle may fall where nothing is drawn:
    // parts at 0 to 2 and 8 to 10 give 5.
    Walk(go, [&](qe::GameObject* g) { AddDrawn(g, lo, hi, any); });
    if (any && where) *where = (lo + hi) * 0.5f;
    return any;
}

glm::vec2 ScreenOf(const glm::vec3& world) {
    qe::Camera* camera = qe::Camera::main();
    // Without a camera the answer is the top left corner, which a caller can't tell from a real
    // point there.
    if (!camera) return {0.0f, 0.0f};
    glm::vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

bool ColliderCentre(qe::GameObject* go, glm::vec2& out) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto* c : go->GetComponents<qe::Collider2D>())
        if (c->isActiveAndEnabled()) {
            out = ScreenOf(c->bounds().center);
            return true;
        }
    return false;
}

bool ColliderCentreBelow(qe::GameObject* go, glm::vec2& out) {
    if (ColliderCentre(go, out)) return true;
    // The call above also fails for a null or inactive object, so this check must come before the
    // children are read.
    if (!go || !go->activeInHierarchy()) return false;
    for (qe::Transform* child : go->transform().children())
        if (ColliderCentreBelow(child->gameObject(), out)) return true;
    return false;
}

bool ButtonCentre(qe::GameObject* go, glm::vec2& out) {
    if (!go || !go->activeInHierarchy()) return false;
    auto* button = go->GetComponent<qe::Button>();
    auto* rect = go->GetComponent<qe::RectTransform>();
    glm::vec2 corners[4];
    if (!button || !rect || !button->isActiveAndEnabled() || !button->IsInteractable() ||
        !rect->GetScreenCorners(corners))
        return false;
    // Corners 0 and 2 are taken as diagonal opposites: (10, 20) and (110, 60) give (60, 40).
    out = (corners[0] + corners[2]) * 0.5f;
    return true;
}

// Each name is searched below the match of the one before: for "UIEndGame/Next", "Next" is looked
// for under the first "UIEndGame" found. There is no going back to try another match, so a later
// name missing there gives null. An empty path returns the root itself.
qe::GameObject* FindBelow(qe::GameObject* root, std::string_view path) {
    qe::GameObject* at = root;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        at = FindInSubtree(at, name);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

qe::GameObject* Root(qe::Engine& engine, std::string_view name) {
    for (qe::GameObject* root : engine.RootObjects())
        if (root->name() == name) return root;
    return nullptr;
}

std::vector<qe::GameObject*> Buttons(qe::Engine& engine) {
    std::vector<qe::GameObject*> found;
    glm::vec2 at;
    for (qe::GameObject* root : engine.RootObjects())
        Walk(root, [&](qe::GameObject* go) {
            if (ButtonCentre(go, at)) found.push_back(go);
        });
    return found;
}

std::vector<qe::GameObject*> TouchAreas(qe::Engine& engine) {
    std::vector<qe::GameObject*> found;
    for (qe::GameObject* root : engine.RootObjects())
        Walk(root, [&](qe::GameObject* go) {
            // Skips this object alone; the walk still goes on to its children.
            if (go->layer() == qe::PhysicsSystem::kIgnoreRaycastLayer) return;
            auto* c = go->GetComponent<qe::Collider2D>();
            if (!c || !c->isActiveAndEnabled()) return;
            if (qe::EventSystem::GetEventHandler<qe::IPointerDownHandler>(go) ||
                qe::EventSystem::GetEventHandler<qe::IPointerClickHandler>(go) ||
                qe::EventSystem::GetEventHandler<qe::IDragHandler>(go))
                found.push_back(go);
        });
    return found;
}

bool TakesInput(qe::Engine& engine) {
    if (engine.sceneLoadPending()) return false;
    // A scene with no transition manager registered counts as having no cover moving.
    if (auto* t = RegisteredInstance<CSceneTransitionManager>(); t && t->isTransiting()) return false;
    qe::EventSystem* events = qe::EventSystem::Current();
    return events && events->enabled();
}

bool OnScreen(qe::Engine& engine, const glm::vec2& p, float margin) {
    // Both edges are inclusive: with a width of 800 and a margin of 4, x may run from 4 to 796.
    return p.x >= margin && p.y >= margin && p.x <= static_cast<float>(engine.screenWidth()) - margin &&
           p.y <= static_cast<float>(engine.screenHeight()) - margin;
}

}  // namespace BotSight
