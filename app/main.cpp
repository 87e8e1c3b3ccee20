// quibo-abc: the command line, the backends (a window and the sound card, or off-screen and silent),
// and the main loop paced to the game's frame rate.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/StandardSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerDriver.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

namespace {

// Where the packaged assets are: beside the program, one level up (a build tree), or the source tree.
std::string FindAssets(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(fs::path(argv0), ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "assets" / "Scenes" / "build.json", ec))
            return (dir / "assets").string();
        if (dir == dir.parent_path()) break;
    }
    return QUIBO_SOURCE_ASSETS;
}

// Keeps the game screen the size of the window, applied when a scene starts: a window resized during
// a scene keeps its picture letter-boxed until the next one.
class ScreenFollower : public qe::System {
  public:
    ScreenFollower(SDL_Window* window, qe::Graphics* graphics) : window_(window), graphics_(graphics) {}
    void OnAttach(qe::Engine& e) override { engine_ = &e; }
    void OnSceneUnloading() override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0 && h > 0 && graphics_->Resize(w, h)) engine_->SetScreenSize(w, h);
    }

  private:
    SDL_Window* window_;
    qe::Graphics* graphics_;
    qe::Engine* engine_ = nullptr;
};

bool IsFullscreen(SDL_Window* w) {
    return (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void ToggleFullscreen(SDL_Window* w) {
    SDL_SetWindowFullscreen(w, IsFullscreen(w) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::string FramePath(const std::string& dir, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = qe::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "quibo-abc: %s\n%s", error.c_str(), qe::CommandLineHelp().c_str());
        return 2;
    }
    const qe::AppOptions& opt = *parsed;
    if (opt.help) {
        std::fputs(qe::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("quibo-abc %s\n", QUIBO_VERSION);
        return 0;
    }

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // the input system drops them; keeps mice working
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");  // the screen never dims while a child plays
    Uint32 sdlFlags = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (!opt.headless) sdlFlags |= SDL_INIT_VIDEO;
    if (!opt.headless && !opt.mute) sdlFlags |= SDL_INIT_AUDIO;
    if (SDL_Init(sdlFlags) != 0) {
        std::fprintf(stderr, "quibo-abc: cannot open the display (%s); use --headless to run without one\n",
                     SDL_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();

    qe::EngineOptions eo;
    eo.seed = opt.seedGiven ? opt.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    eo.dataDir = opt.dataDir.empty() ? FindAssets(argv[0]) : opt.dataDir;
    eo.prefsDir = opt.prefsDir;
    auto engine = std::make_unique<qe::Engine>(eo);

    std::unique_ptr<qe::Graphics> graphics;
    SDL_Window* window = nullptr;
    if (opt.headless) {
        graphics = qe::Graphics::Headless(opt.windowWidth, opt.windowHeight);
    } else {
        bool windowed = opt.windowMode == qe::AppOptions::WindowMode::Windowed;
        graphics = qe::Graphics::OpenWindow("Quibo ABC", opt.windowWidth, opt.windowHeight, opt.windowWidth,
                                            opt.windowHeight, false);
        if (graphics) {
            window = graphics->window();
            if (!windowed) {
                SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                if (w > 0 && h > 0) graphics->Resize(w, h);
            }
        }
    }
    if (!graphics) {
        std::fprintf(stderr, "quibo-abc: cannot open a window (%s); use --headless to run without one\n",
                     SDL_GetError());
        return 2;
    }
    qe::Graphics* gfx = graphics.get();
    std::unique_ptr<qe::AudioDevice> audio;
    if (opt.headless || opt.mute)
        audio = std::make_unique<qe::NullAudioDevice>();
    else
        audio = std::make_unique<qe::SdlAudioDevice>();
    qe::InstallStandardSystems(*engine, std::move(graphics), std::move(audio));
    if (window) engine->AddSystem(std::make_unique<ScreenFollower>(window, gfx));
    auto* audioSystem = engine->GetSystem<qe::AudioSystem>();
    auto* renderSystem = engine->GetSystem<qe::RenderSystem>();
    auto* input = engine->GetSystem<qe::InputSystem>();
    if (opt.mute) engine->audioPaused = true;
    if (!opt.recordAudio.empty() && audioSystem && !audioSystem->StartRecording(opt.recordAudio))
        qe::Log::Error("cannot record audio to " + opt.recordAudio);
    if (!opt.screenshotsDir.empty()) std::filesystem::create_directories(opt.screenshotsDir);

    bool started = opt.scene.empty() ? engine->LoadFirstScene() : engine->LoadScene(opt.scene);
    if (!started) {
        std::fprintf(stderr, "quibo-abc: no scene to start (see the lines above)\n");
        return 1;
    }
    if (opt.headless) qe::Log::Debug("running headless: no window, silent audio");

    const double fixedDt = 1.0 / 60.0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true, focused = true, minimized = false;
    long frame = 0;
    double elapsed = 0.0;
    std::vector<qe::AppOptions::Tap> pendingTaps = opt.taps;
    while (running) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                        focused = false;
                    else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                        focused = true;
                    else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        minimized = true;
                    else if (ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                             ev.window.event == SDL_WINDOWEVENT_SHOWN)
                        minimized = false;
                    break;
                case SDL_KEYDOWN:
                    if (window && !ev.key.repeat &&
                        (ev.key.keysym.sym == SDLK_F11 ||
                         (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
                        ToggleFullscreen(window);
                        continue;  // not a game key
                    }
                    break;
                default:
                    break;
            }
            if (input) input->HandleSdlEvent(ev);
        }
        bool active = opt.headless || (focused && !minimized);
        if (audioSystem) audioSystem->SetApplicationFocus(active);

        Uint64 now = SDL_GetPerformanceCounter();
        double wall = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        if (!active) {
            // Nothing advances while the game is away: no game time, physics or routines.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        double dt = opt.headless ? fixedDt : wall;
        long every = opt.every;
        bool lastFrame = (opt.frames >= 0 && frame + 1 >= opt.frames) ||
                         (opt.seconds >= 0 && elapsed + dt >= opt.seconds - 1e-9);
        if (renderSystem) {
            if (!opt.screenshotsDir.empty() && frame % every == 0)
                renderSystem->RequestScreenshot(FramePath(opt.screenshotsDir, frame));
            else if (lastFrame && !opt.screenshot.empty())
                renderSystem->RequestScreenshot(opt.screenshot);
        }
        for (auto& tap : pendingTaps)
            if (tap.atSeconds >= 0 && elapsed >= tap.atSeconds && input) {
                input->driver().Tap({tap.x, tap.y});
                tap.atSeconds = -1;  // done
            }
        engine->Tick(dt);
        if (lastFrame && !opt.screenshot.empty() && renderSystem && renderSystem->screenshotPending()) {
            renderSystem->RequestScreenshot(opt.screenshot);
            engine->Tick(0.0);
        }
        ++frame;
        elapsed += dt;
        if (lastFrame) break;

        if (!opt.headless) {
            // Pace to the game's frame rate by sleeping, not spinning.
            int fps = engine->targetFrameRate > 0 ? engine->targetFrameRate : 60;
            double budget = 1.0 / fps;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    if (audioSystem) audioSystem->StopRecording();
    engine.reset();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
