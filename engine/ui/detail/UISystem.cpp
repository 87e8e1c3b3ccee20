// Drawing and hit testing of the root canvases, front to back for hits, back to front for drawing.
#include "engine/ui/detail/UISystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/detail/Canvas.h"
#include "engine/ui/detail/CanvasDrawContext.h"

namespace qe {

namespace {
// Sibling indices from the scene root down to the object: ordering these orders objects as the
// hierarchy lists them.
std::vector<size_t> HierarchyPath(GameObject* object, const std::vector<GameObject*>& roots) {
    // Collected from the object upwards and reversed at the end, so the scene root's index comes
    // first. The third child of the second root gives {1, 2}.
    std::vector<size_t> path;
    Transform* t = &object->transform();
    for (; t->parent(); t = t->parent()) path.push_back(static_cast<size_t>(t->GetSiblingIndex()));
    // A top object that is not among the roots gets the index one past the last, and so sorts
    // behind the listed ones.
    auto it = std::find(roots.begin(), roots.end(), t->gameObject());
    path.push_back(static_cast<size_t>(it - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// Covers the component alone. Whether its object is active is decided on the way down the tree, by
// the loops over children.
bool Drawable(const Component& c) {
    return c.enabled() && !c.destroyPending();
}
}  // namespace

UISystem* UISystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<UISystem>() : nullptr;
}

void UISystem::OnAttach(Engine& engine) {
    engine_ = &engine;
    Hook();
}

void UISystem::BeginFrame() {
    // Tries again each frame, because the render or event system may be added after this one; once
    // both hooks are set it does nothing.
    Hook();
}

// Needs engine_, so OnAttach must have run. The two flags are separate, so one system can be
// hooked while the other is still awaited, and neither is handed its callback twice.
void UISystem::Hook() {
    // Systems live as long as the engine and are never taken out, so `this` outlives both hooks.
    if (!renderHooked_)
        if (RenderSystem* render = engine_->GetSystem<RenderSystem>()) {
            render->AddOverlayDrawer([this](RenderContext& context) { Draw(context); });
            renderHooked_ = true;
        }
    if (!eventsHooked_)
        if (EventSystem* events = engine_->GetSystem<EventSystem>()) {
            events->SetUiRaycaster([this](glm::vec2 screen) { return Raycast(screen); });
            eventsHooked_ = true;
        }
}

std::vector<Canvas*> UISystem::CanvasesBackToFront() const {
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> path;
    };
    std::vector<Entry> entries;
    std::vector<GameObject*> roots = engine_ ? engine_->RootObjects() : std::vector<GameObject*>{};
    // A nested canvas is left out here, since the walk down from its root canvas reaches it;
    // listing it too would draw it twice. The paths are worked out once per canvas, before the
    // sort compares them.
    for (Canvas* c : Canvas::Enabled())
        if (c->isRootCanvas()) entries.push_back(Entry{c, HierarchyPath(c->gameObject(), roots)});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder() != b.canvas->sortingOrder())
            return a.canvas->sortingOrder() < b.canvas->sortingOrder();
        // Paths compare element by element, so {0, 5} comes before {1}, and an object's {0} before
        // its descendant's {0, 2}.
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.canvas);
    return out;
}

void UISystem::Draw(RenderContext& context) {
    lastGraphicCount_ = 0;
    if (!engine_) return;
    glm::vec2 screen(engine_->screenWidth(), engine_->screenHeight());
    // One scale factor serves the whole tree under a root: a canvas nested in it does not scale
    // again.
    for (Canvas* canvas : CanvasesBackToFront())
        DrawNode(context, ui::RootNode(*canvas, screen), canvas->ScaleFactorFor(screen));
}

void UISystem::DrawNode(RenderContext& context, const UINode& node, float canvasScale) {
    GameObject& object = *node.object;
    // Only the alpha of canvas groups comes down from the parents, through the node. A renderer's
    // colour tints its own object and not the children: with a renderer alpha of 0.5 and a node
    // alpha of 0.5 this object draws at 0.25, while its children start again from 0.5.
    Color tint(1.0f, 1.0f, 1.0f, node.alpha);
    if (CanvasRenderer* r = object.GetComponent<CanvasRenderer>())
        tint = Color{r->color().r, r->color().g, r->color().b, r->color().a * node.alpha};
    // The object's own graphics are drawn before its children, in component order, so later
    // components cover earlier ones and children cover both. RaycastNode mirrors this order, and
    // the two must change together.
    for (size_t i = 0; i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (!Drawable(*c)) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            CanvasDrawContext drawContext(context, node, tint, canvasScale);
            g->Draw(drawContext);
            ++lastGraphicCount_;
        } else if (auto* s = dynamic_cast<SkeletonGraphic*>(c)) {
            DrawSkeleton(context, node, tint, *s);
            ++lastGraphicCount_;
        }
    }
    // By index: a graphic's drawing must not change the hierarchy, but if it does this stays in range.
    Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        GameObject* child = t.GetChild(i)->gameObject();
        // Skipping a child skips everything below it, so the objects further down need no test of
        // their ancestors.
        if (!child->activeSelf() || child->destroyPending()) continue;
        DrawNode(context, ui::ChildNode(node, *child), canvasScale);
    }
}

void UISystem::DrawSkeleton(RenderContext& context, const UINode& node, const Color& tint,
                            SkeletonGraphic& skeleton) {
    // Saves building a mesh that would not show. DrawNode counts the skeleton all the same.
    if (tint.a <= 0.0f) return;
    const glm::mat3& m = node.localToScreen;
    glm::mat4 toScreen(1.0f);
    // Widens the 2D matrix to 4×4: the translation moves from the third column to the fourth, and
    // the z axis stays as it was.
    toScreen[0] = glm::vec4(m[0].x, m[0].y, 0.0f, 0.0f);
    toScreen[1] = glm::vec4(m[1].x, m[1].y, 0.0f, 0.0f);
    toScreen[3] = glm::vec4(m[2].x, m[2].y, 0.0f, 1.0f);
    // The mesh buffer is shared by all skeletons, so this one's runs have to be submitted before
    // the next skeleton is built.
    skeleton.BuildMesh(toScreen, tint, skeletonMesh_);
    for (const SkeletonMesh::Run& run : skeletonMesh_.runs())
        context.DrawTrianglesScreen(run.texture, skeletonMesh_.vertices(run), skeletonMesh_.indices(run));
}

GameObject* UISystem::Raycast(const glm::vec2& screen) const {
    if (!engine_) return nullptr;
    glm::vec2 size(engine_->screenWidth(), engine_->screenHeight());
    std::vector<Canvas*> canvases = CanvasesBackToFront();
    // A canvas without a hit lets the search go on to the one behind it; the first hit ends it.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (GameObject* hit = RaycastNode(ui::RootNode(**it, size), screen)) return hit;
    return nullptr;
}

GameObject* UISystem::RaycastNode(const UINode& node, const glm::vec2& screen) const {
    GameObject& object = *node.object;
    // The exact reverse of the drawing order: later children (drawn in front) first, then the object.
    Transform& t = object.transform();
    // The index is unsigned, so it is tested before it is lowered: three children give 2, 1, 0 and
    // then stop without wrapping round.
    for (size_t i = t.childCount(); i-- > 0;) {
        GameObject* child = t.GetChild(i)->gameObject();
        if (!child->activeSelf() || child->destroyPending()) continue;
        if (GameObject* hit = RaycastNode(ui::ChildNode(node, *child), screen)) return hit;
    }
    // The children have inherited this switch, so when it is off the loop above has found nothing
    // either.
    if (!node.blocksRaycasts) return nullptr;
    const auto& components = object.components();
    // The interactable flag plays no part here: a graphic under a group with it off still takes
    // the hit and hides what lies behind.
    for (size_t i = components.size(); i-- > 0;) {
        auto* g = dynamic_cast<Graphic*>(components[i].get());
        if (g && Drawable(*g) && g->raycastTarget() && g->Raycast(screen, node)) return &object;
    }
    return nullptr;
}

}  // namespace qe
