// Draws the frame after LateUpdate: the main camera's background, every enabled renderer on an
// active object from back to front, then the overlay drawers (the UI), and shows it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/detail/System.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

class RenderSystem : public System {
  public:
    using OverlayDrawer = std::function<void(RenderContext&)>;

    explicit RenderSystem(std::unique_ptr<Graphics> graphics);
    Graphics& graphics() { return *graphics_; }
    // Hands the backend back, its last frame drawn, for a fresh engine to draw on (the same window,
    // or off-screen surface). This system draws nothing from then on.
    std::unique_ptr<Graphics> ReleaseGraphics();

    void OnAttach(Engine& engine) override { engine_ = &engine; }
    void Render() override;

    // Called after the world, in the order added, with the context mapping screen pixels to
    // themselves (draw with DrawTrianglesScreen or the world calls alike). Returns an id for removal.
    int AddOverlayDrawer(OverlayDrawer drawer);
    void RemoveOverlayDrawer(int id);

    // Writes the next frame, once drawn, to `path` as a PNG.
    void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // Screenshots that could not be written (each was logged), so a run can end reporting them.
    int failedScreenshots() const { return failedScreenshots_; }

    // The last frame, for checks and benchmarks.
    int lastRendererCount() const { return lastRendererCount_; }
    int lastDrawCalls() const { return lastDrawCalls_; }
    // A wall clock in seconds, given by the app, to time each frame's drawing with; the engine itself
    // never reads one. Without it lastRenderSeconds() stays 0.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // The seconds the last frame's drawing took, presenting included; only its recording on a
    // Graphics that defers its frames, which rasterises when the frame is read.
    double lastRenderSeconds() const { return lastRenderSeconds_; }
    // Draws of the last frame left out because an opaque full-screen layer in front hid them.
    int lastHiddenDraws() const { return lastHiddenDraws_; }
    // Renderers of the last frame from back to front; valid until the next frame.
    const std::vector<Renderer*>& lastDrawOrder() const { return order_; }

  private:
    // Every enabled renderer on an active object that is not being destroyed, back to front:
    // sorting layer, then order, then depth (larger z is farther); ties keep hierarchy order.
    void CollectRenderers();
    void Collect(GameObject* object);

    std::unique_ptr<Graphics> graphics_;
    Engine* engine_ = nullptr;
    std::vector<std::pair<int, OverlayDrawer>> overlays_;
    int nextOverlayId_ = 1;
    std::string screenshotPath_;
    std::vector<Renderer*> order_;
    struct Keyed {
        SortKey key;
        Renderer* renderer;
    };
    std::vector<Keyed> keyed_;
    int lastRendererCount_ = 0;
    int lastDrawCalls_ = 0;
    int lastHiddenDraws_ = 0;
    std::function<double()> clock_;
    double lastRenderSeconds_ = 0.0;
    int failedScreenshots_ = 0;
};

}  // namespace qe
