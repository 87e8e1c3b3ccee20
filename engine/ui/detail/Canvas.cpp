// Canvas scaling and the list of enabled canvases the UI system draws.
#include "engine/ui/detail/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/detail/UILayout.h"

namespace qe {

namespace {
// The run's enabled canvases, so drawing never searches the whole scene for them.
struct CanvasRegistry {
    // A reference here can turn null once its canvas is gone, so readers test each entry before
    // using it; enabling or disabling a canvas sweeps the null ones out.
    std::vector<Ref<Canvas>> canvases;
};
}  // namespace

QE_REGISTER_COMPONENT(Canvas)

void Canvas::Bind(TypeBuilder<Canvas>& t) {
    RegisterEnumNames(typeid(ScreenMatchMode), {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    t.Field("m_SortingOrder", &Canvas::sortingOrder_)
        .Field("m_ReferenceResolution", &Canvas::referenceResolution_)
        .Field("m_ScreenMatchMode", &Canvas::screenMatchMode_)
        .Field("m_MatchWidthOrHeight", &Canvas::matchWidthOrHeight_);
}

float Canvas::ScaleFactorFor(const glm::vec2& screen) const {
    // Keeps the divisions and logarithms below on positive numbers. Because the fallback is 1 and
    // not 0, SizeFor can divide by the result even for a screen of no size.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // With the default 2048×1536 reference, a 1920×1080 screen gives 0.9375 by width and about
    // 0.703 by height. Expand takes 0.703, for a canvas of about 2731×1536; Shrink takes 0.9375,
    // for one of 2048×1152.
    float byWidth = screen.x / referenceResolution_.x, byHeight = screen.y / referenceResolution_.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blended in log space, so halfway between a 2× and a ½× fit is 1×, not 1.25×.
            float match = std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
            return std::exp2(std::lerp(std::log2(byWidth), std::log2(byHeight), match));
        }
    }
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(ui::ScreenSize());
}

glm::vec2 Canvas::SizeFor(const glm::vec2& screen) const {
    return screen / ScaleFactorFor(screen);
}

Canvas* Canvas::RootOf(GameObject& object) {
    Canvas* root = nullptr;
    // Goes on to the top of the hierarchy instead of stopping at the first canvas: each one found
    // higher up replaces the last, which leaves the outermost.
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    return RootOf(*gameObject()) == this;
}

void Canvas::OnEnable() {
    auto& list = Engine::Current().State<CanvasRegistry>().canvases;
    // Dropping this canvas's own entry before appending keeps it listed once, and moves it to the
    // end when it is enabled again.
    std::erase_if(list, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
}

void Canvas::OnDisable() {
    auto& list = Engine::Current().State<CanvasRegistry>().canvases;
    std::erase_if(list, [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::Enabled() {
    std::vector<Canvas*> out;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return out;
    // Being listed is not enough: the canvas's state is tested again at the time of the call. The
    // list itself is left as it is.
    for (const Ref<Canvas>& r : e->State<CanvasRegistry>().canvases)
        if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && !c->destroyPending()) out.push_back(c);
    return out;
}

}  // namespace qe
