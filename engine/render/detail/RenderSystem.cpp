// The frame: background, sorted world renderers, overlay, screenshot, present.
#include "engine/render/detail/RenderSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace qe {

RenderSystem::RenderSystem(std::unique_ptr<Graphics> graphics) : graphics_(std::move(graphics)) {}

std::unique_ptr<Graphics> RenderSystem::ReleaseGraphics() {
    // Deferred drawing may use this engine's textures, which go with it.
    if (graphics_) graphics_->Rasterise();
    return std::move(graphics_);
}

int RenderSystem::AddOverlayDrawer(OverlayDrawer drawer) {
    overlays_.emplace_back(nextOverlayId_, std::move(drawer));
    return nextOverlayId_++;
}

void RenderSystem::RemoveOverlayDrawer(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

void RenderSystem::Collect(GameObject* object) {
    if (!object->activeSelf() || object->destroyPending()) return;
    for (const auto& c : object->components()) {
        if (c->destroyPending() || !c->enabled()) continue;
        if (auto* r = dynamic_cast<Renderer*>(c.get())) keyed_.push_back(Keyed{r->sortKey(), r});
    }
    for (Transform* child : object->transform().children()) Collect(child->gameObject());
}

void RenderSystem::CollectRenderers() {
    keyed_.clear();
    for (GameObject* root : engine_->RootObjects()) Collect(root);
    std::stable_sort(keyed_.begin(), keyed_.end(),
                     [](const Keyed& a, const Keyed& b) { return b.key.InFrontOf(a.key); });
    order_.clear();
    for (const Keyed& k : keyed_) order_.push_back(k.renderer);
}

void RenderSystem::Render() {
    if (!graphics_ || !engine_) return;
    const double start = clock_ ? clock_() : 0.0;
    // The engine's screen is the game screen: follow it (a scene start may adapt it).
    if (graphics_->width() != engine_->screenWidth() || graphics_->height() != engine_->screenHeight())
        graphics_->Resize(engine_->screenWidth(), engine_->screenHeight());

    Camera* camera = Camera::main();
    order_.clear();
    {
        RenderContext context(*graphics_, camera ? camera->WorldToScreenMatrix() : glm::mat3(1.0f));
        context.Clear(camera ? camera->backgroundColor() : Color::black());
        if (camera) {
            CollectRenderers();
            for (Renderer* r : order_) r->Draw(context);
        }
        context.SetWorldToScreen(glm::mat3(1.0f));
        // A copy, so a drawer may add or remove drawers while it runs.
        std::vector<std::pair<int, OverlayDrawer>> overlays = overlays_;
        for (auto& [id, draw] : overlays) draw(context);
        context.Flush();
        lastDrawCalls_ = context.drawCalls();
        lastHiddenDraws_ = context.hiddenDraws();
    }
    lastRendererCount_ = static_cast<int>(order_.size());

    double writing = 0.0;  // a screenshot's PNG is the run's business, not the frame's drawing
    if (!screenshotPath_.empty()) {
        const double before = clock_ ? clock_() : 0.0;
        if (!graphics_->SavePNG(screenshotPath_)) ++failedScreenshots_;
        screenshotPath_.clear();
        if (clock_) writing = clock_() - before;
    }
    graphics_->Present();
    // Pictures this scene has not shown for a while leave memory, to be decoded again if it does.
    Texture::EndFrame();
    if (clock_) lastRenderSeconds_ = clock_() - start - writing;
}

}  // namespace qe
