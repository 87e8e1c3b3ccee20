// Frames in a real window with SDL's software renderer (run under a display: `xvfb-run -a
// bench_window`; without one each case is skipped): the present path with the window's framebuffer
// as plain memory and as SDL leaves it, the floor of a bare SDL program drawing as many sprites as
// the menu, and the packaged menu itself, settled and spinning.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/StandardSystems.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderSystem.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
// The menu's draw calls: its background, wheel, slot, buttons and the pieces of its 26 letters and
// their balloons.
constexpr int kMenuSprites = 112;

// SDL's video started for one case with the framebuffer hint as given (null: SDL's own choice, read
// while the video starts), and stopped with it, so every case starts as a program does.
class Video {
  public:
    explicit Video(const char* framebufferAcceleration) {
        if (framebufferAcceleration)
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, framebufferAcceleration);
        else
            SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        const char* driver = started_ ? SDL_GetCurrentVideoDriver() : nullptr;
        shown_ = driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    }
    ~Video() {
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    bool shown() const { return shown_; }

  private:
    bool started_ = false, shown_ = false;
};

// A bare SDL window and software renderer, and pictures to draw: an opaque background the size of
// the screen and a soft-edged sprite.
struct BareWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* background = nullptr;
    SDL_Texture* sprite = nullptr;

    BareWindow() {
        window =
            SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
        renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!renderer) return;
        background = Picture(kWidth, kHeight, false);
        sprite = Picture(96, 96, true);
    }
    ~BareWindow() {
        if (background) SDL_DestroyTexture(background);
        if (sprite) SDL_DestroyTexture(sprite);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;
    bool ok() const { return background && sprite; }

    SDL_Texture* Picture(int w, int h, bool soft) {
        std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int rim = std::min({x, y, w - 1 - x, h - 1 - y});
                const Uint32 a = soft ? static_cast<Uint32>(std::min(255, rim * 16)) : 255u;
                pixels[static_cast<size_t>(y) * w + x] = (a << 24) | (static_cast<Uint32>(x & 0xFF) << 16) |
                                                         (static_cast<Uint32>(y & 0xFF) << 8) | 0x60;
            }
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) return nullptr;
        SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        SDL_SetTextureBlendMode(t, soft ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        return t;
    }
    void DrawBackground() { SDL_RenderCopy(renderer, background, nullptr, nullptr); }
};

// Each case skips, saying why, where there is no display or no software renderer to measure.
bool Shown(benchmark::State& state, const Video& video) {
    if (!video.shown()) state.SkipWithError("no display to open a window on (run under xvfb-run)");
    return video.shown();
}
bool Ready(benchmark::State& state, const Video& video, const BareWindow& w) {
    if (!Shown(state, video)) return false;
    if (!w.ok()) state.SkipWithError("no software renderer for the window");
    return w.ok();
}

void Present(benchmark::State& state, const char* framebufferAcceleration) {
    Video video(framebufferAcceleration);
    BareWindow w;
    if (!Ready(state, video, w)) return;
    for (auto _ : state) {
        w.DrawBackground();
        SDL_RenderPresent(w.renderer);
    }
}

// One full-screen picture shown: the least any frame in the window costs.
void BM_WindowPresent_PlainFramebuffer(benchmark::State& state) {
    Present(state, "0");
}
// The same with the framebuffer a GL texture, as SDL makes it when told to (or finds a GL it likes).
void BM_WindowPresent_GLFramebuffer(benchmark::State& state) {
    Present(state, "1");
}
// The same as SDL decides for itself (on X11 it starts GL to look at the driver first).
void BM_WindowPresent_SdlDefaultFramebuffer(benchmark::State& state) {
    Present(state, nullptr);
}

// The floor under the menu in a window: a bare SDL program drawing its background and as many
// soft-edged sprites as the menu draws pictures, upright, and showing the frame.
void BM_WindowSpriteFloor(benchmark::State& state) {
    Video video("0");
    BareWindow w;
    if (!Ready(state, video, w)) return;
    for (auto _ : state) {
        w.DrawBackground();
        for (int i = 1; i < kMenuSprites; ++i) {
            SDL_Rect at{(i * 137) % (kWidth - 96), (i * 71) % (kHeight - 96), 96, 96};
            SDL_RenderCopy(w.renderer, w.sprite, nullptr, &at);
        }
        SDL_RenderPresent(w.renderer);
    }
}

// The packaged menu in a software-rendered window, reached as the benchmark of headless frames
// reaches it; `spin` turns the wheel a degree and a half a frame.
void MenuInWindow(benchmark::State& state, bool spin) {
    Video video("0");
    if (!Shown(state, video)) return;
    qe::Log::SetDebugEnabled(false);
    qe::EngineOptions o;
    o.seed = 7;
    o.dataDir = QUIBO_SOURCE_ASSETS;
    o.prefsDir = (std::filesystem::temp_directory_path() / "quibo-bench-window").string();
    std::filesystem::create_directories(o.prefsDir);
    {
        auto engine = std::make_unique<qe::Engine>(o);
        auto graphics = qe::Graphics::OpenWindow("bench", kWidth, kHeight, kWidth, kHeight, false);
        if (!graphics) {
            state.SkipWithError("no window");
            return;
        }
        qe::InstallStandardSystems(*engine, std::move(graphics), std::make_unique<qe::NullAudioDevice>());
        engine->LoadScene("QuiboABC_Menu");
        // The letters fly in, then the wheel spins in and settles by 15 s.
        for (int i = 0; i < 16 * 60; ++i) engine->Tick(1.0 / 60.0);
        qe::GameObject* wheel = engine->Find("Wheel");
        if (!wheel) {
            state.SkipWithError("no wheel in the menu");
            return;
        }
        for (auto _ : state) {
            if (spin) {
                glm::vec3 e = wheel->transform().eulerAngles();
                wheel->transform().SetEulerAngles({e.x, e.y, e.z + 1.5f});
            }
            for (SDL_Event ev; SDL_PollEvent(&ev);) {
            }
            engine->Tick(1.0 / 60.0);
        }
        if (auto* render = engine->GetSystem<qe::RenderSystem>())
            state.counters["draw_calls"] = render->lastDrawCalls();
    }
}

void BM_WindowMenu(benchmark::State& state) {
    MenuInWindow(state, false);
}
void BM_WindowMenuSpinning(benchmark::State& state) {
    MenuInWindow(state, true);
}

BENCHMARK(BM_WindowPresent_PlainFramebuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPresent_GLFramebuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowPresent_SdlDefaultFramebuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSpriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMenu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMenuSpinning)->Unit(benchmark::kMillisecond);

}  // namespace
