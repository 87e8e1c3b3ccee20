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

#include "app/AlsaMessages.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ExitCode.h"
#include "app/GameWindow.h"
#include "app/KioskGuard.h"
#include "app/OutputPaths.h"
#include "app/RunStats.h"
#include "app/SoundDrivers.h"
#include "app/StandardSystems.h"
#include "app/VideoDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerDriver.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "game/dev/Autoplay.h"
#include "game/dev/Monkey.h"
#include "game/frame/GlobalDefine.h"
#include "game/frame/SceneCtrlABC.h"
#include "game/ui/OutsidePage.h"

namespace {

using namespace quibo;

// One line on stderr for the person who started the game, then the exit status.
int Fail(int code, const std::string& line) {
    std::fprintf(stderr, "quibo-abc: %s\n", line.c_str());
    return code;
}

std::string ProgramFolder(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir(base);
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    return std::filesystem::absolute(argv0, ec).parent_path().string();
}

std::string FramePath(const std::string& dir, long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06ld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

// The game screen is the pixels the window really has; a change adapts the running scene at once.
void FollowTheWindow(qe::Engine& engine, qe::Graphics& graphics) {
    int w = 0, h = 0;
    graphics.OutputSize(w, h);
    if (w > 0 && h > 0) engine.SetScreenSize(w, h);
}

}  // namespace

int main(int argc, char** argv) {
    const Uint64 programStart = SDL_GetPerformanceCounter();
#ifdef NDEBUG
    qe::Log::SetDebugEnabled(false);  // a player's terminal gets warnings and errors only
#endif
    std::string error;
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "quibo-abc: %s\n%s", error.c_str(), CommandLineHelp().c_str());
        return kExitCannotStart;
    }
    const AppOptions& opt = *parsed;
    if (opt.help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return kExitOk;
    }
    if (opt.version) {
        std::printf("quibo-abc %s\n", QUIBO_VERSION);
        return kExitOk;
    }
    DataFolderResult data = FindDataFolder(opt.dataDir, ProgramFolder(argv[0]), QUIBO_SOURCE_ASSETS);
    if (data.path.empty()) return Fail(kExitCannotStart, data.error);
    if (std::string why = CheckOutputPaths(opt); !why.empty()) return Fail(kExitCannotStart, why);

    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // the input system drops them; keeps mice working
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");  // the screen never dims while a child plays
    // In a kiosk, closing the window (its button, Alt+F4) is only a window event the loop ignores;
    // SDL_QUIT then comes from a signal alone, so the session can still end the game.
    if (opt.kiosk) {
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        KioskGuard::SetSdlHints();
    }
    bool wantSound = !opt.headless && !opt.mute;
    if (wantSound) {
        SilenceAlsaMessages();
        SkipAlsaWithoutSoundCards();
    }
    if (!opt.headless) SkipUnreachableVideoDrivers();
    Uint32 sdlFlags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (opt.headless ? 0 : SDL_INIT_VIDEO);
    if (SDL_Init(sdlFlags) != 0)
        return Fail(kExitCannotStart, std::string("cannot open the display (") + SDL_GetError() +
                                          "); use --headless to run without one");
    if (!opt.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || IsInvisibleVideoDriver(driver)) {
            SDL_Quit();
            return Fail(kExitCannotStart,
                        std::string("no display to show the game on (SDL found only its \"") +
                            (driver ? driver : "none") +
                            "\" video driver); use --headless to run without one");
        }
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    TTF_Init();

    qe::EngineOptions eo;
    eo.seed = opt.seedGiven ? opt.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    eo.dataDir = data.path;
    eo.prefsDir = opt.prefsDir.empty() ? qe::Prefs::DefaultFolder("Quibo", "QuiboABC") : opt.prefsDir;
    auto engine = std::make_unique<qe::Engine>(eo);

    std::unique_ptr<qe::Graphics> graphics;
    std::unique_ptr<GameWindow> window;
    if (opt.headless) {
        graphics = qe::Graphics::Headless(opt.windowWidth, opt.windowHeight);
    } else {
        graphics = qe::Graphics::OpenWindow("Quibo ABC", opt.windowWidth, opt.windowHeight, opt.windowWidth,
                                            opt.windowHeight, false);
        if (graphics) {
            window = std::make_unique<GameWindow>(graphics->window());
            window->SetIcon((std::filesystem::path(data.path) / "Icons" / "quibo-abc-128.png").string());
            if (opt.windowMode == AppOptions::WindowMode::Fullscreen) window->SetFullscreen(true);
            if (opt.kiosk) KioskGuard::Begin(*window);
            int w = 0, h = 0;
            graphics->OutputSize(w, h);
            if (w > 0 && h > 0) graphics->Resize(w, h);
        }
    }
    if (!graphics)
        return Fail(kExitCannotStart, std::string("cannot open a window (") + SDL_GetError() +
                                          "); use --headless to run without one");
    qe::Graphics* gfx = graphics.get();
    std::unique_ptr<qe::AudioDevice> audio;
    if (wantSound)
        audio = std::make_unique<qe::SdlAudioDevice>();
    else
        audio = std::make_unique<qe::NullAudioDevice>();
    qe::InstallStandardSystems(*engine, std::move(graphics), std::move(audio));
    auto* audioSystem = engine->GetSystem<qe::AudioSystem>();
    auto* renderSystem = engine->GetSystem<qe::RenderSystem>();
    auto* input = engine->GetSystem<qe::InputSystem>();
    if (opt.mute) engine->audioPaused = true;
    RunStats stats;
    auto secondsSince = [](Uint64 from) {
        return static_cast<double>(SDL_GetPerformanceCounter() - from) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    if (opt.stats && renderSystem) renderSystem->SetClock([&] { return secondsSince(programStart); });
    if (!opt.recordAudio.empty() && audioSystem && !audioSystem->StartRecording(opt.recordAudio))
        return Fail(kExitCannotStart, "cannot record audio to " + opt.recordAudio + " (see the line above)");

    // A letter given alone opens its lesson; with --scene it is the current letter of that scene.
    std::string firstScene = opt.scene;
    if (opt.letter >= 0) {
        SaveScene::Scene() = opt.letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(opt.letter);
        if (firstScene.empty()) firstScene = GlobalDefine::QUIBOABC_OLD_GAMEPLAY;
    }
    // The players count every error line (still written to stderr) and every outside page the game
    // asks for; none is opened while they play.
    long errorsLogged = 0, outsidePages = 0;
    std::unique_ptr<Autoplay> autoplay;
    std::unique_ptr<Monkey> monkey;
    const bool playerRuns = opt.autoplay || opt.monkeySeconds > 0.0;
    if (playerRuns) {
        qe::Log::SetSink([&errorsLogged](qe::LogLevel level, std::string_view text) {
            if (level == qe::LogLevel::Error) ++errorsLogged;
            std::string_view name = qe::Log::LevelName(level);
            std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                         static_cast<int>(text.size()), text.data());
        });
        OutsidePage::SetLauncher([&outsidePages](const std::string& url) {
            ++outsidePages;
            qe::Log::Warning("an outside page was asked for while a player played, and not opened: " + url);
            return false;
        });
        const uint64_t playerSeed = eo.seed ^ 0x5eed5eedULL;
        if (opt.autoplay) {
            Autoplay::Options ao;
            ao.letters = opt.autoplayLetters;
            ao.rounds = opt.autoplayRounds;
            ao.child = opt.autoplayChild;
            autoplay = std::make_unique<Autoplay>(ao, playerSeed);
            autoplay->residentKilobytes = [] { return RunStats::CurrentResidentKilobytes(); };
        } else {
            monkey = std::make_unique<Monkey>(opt.monkeySeconds, playerSeed);
        }
    }
    bool started = firstScene.empty() ? engine->LoadFirstScene() : engine->LoadScene(firstScene);
    if (!started) return Fail(kExitRunFailed, "no scene to start (see the lines above)");
    if (opt.headless) qe::Log::Debug("running headless: no window, silent audio");

    const double fixedDt = 1.0 / 60.0;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true, focused = true, minimized = false, screensaverAllowed = false;
    long frame = 0;
    double elapsed = 0.0;
    std::vector<AppOptions::Tap> pendingTaps = opt.taps;
    // A kiosk takes its window back whenever the window manager takes it away.
    std::unique_ptr<KioskGuard> kiosk = window && opt.kiosk ? std::make_unique<KioskGuard>() : nullptr;
    while (running) {
        bool exposed = false;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    if (kiosk) kiosk->WindowEvent();
                    switch (ev.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            focused = false;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            focused = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            minimized = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                            minimized = false;
                            exposed = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            exposed = true;
                            if (window) window->CoverTheScreenIfNobodyDid();
                            break;
                        case SDL_WINDOWEVENT_CLOSE:
                            if (opt.kiosk) qe::Log::Debug("kiosk: the window's close is ignored");
                            break;
                        default:
                            break;
                    }
                    break;
                case SDL_KEYDOWN:
                    if (window && !ev.key.repeat &&
                        (ev.key.keysym.sym == SDLK_F11 ||
                         (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
                        if (!opt.kiosk) window->ToggleFullscreen();
                        continue;  // not a game key
                    }
                    break;
                default:
                    break;
            }
            if (input) input->HandleSdlEvent(ev);
        }
        if (!running) break;
        if (kiosk) kiosk->Watch(*window, secondsSince(programStart));
        if (window) FollowTheWindow(*engine, *gfx);
        bool active = opt.headless || (focused && !minimized);
        if (audioSystem) audioSystem->SetApplicationFocus(active);
        if (!opt.headless && active == screensaverAllowed) {
            // A paused game lets the screen rest; a game being played keeps it awake.
            screensaverAllowed = !active;
            if (screensaverAllowed)
                SDL_EnableScreenSaver();
            else
                SDL_DisableScreenSaver();
        }

        Uint64 now = SDL_GetPerformanceCounter();
        double wall = static_cast<double>(now - last) / static_cast<double>(freq);
        last = now;
        if (!active) {
            // Nothing advances while the game is away: no game time, physics or routines. What is
            // uncovered is drawn again from the paused state, or a window manager that does not keep
            // window contents shows whatever covered the game.
            if (exposed && !minimized && renderSystem) renderSystem->Render();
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
        if (autoplay && !autoplay->BeforeFrame(*engine, dt)) break;
        if (monkey && !monkey->BeforeFrame(*engine, dt)) break;
        const Uint64 tickStart = SDL_GetPerformanceCounter();
        engine->Tick(dt);
        if (opt.stats) {
            double whole = secondsSince(tickStart);
            double render = renderSystem ? renderSystem->lastRenderSeconds() : 0.0;
            stats.AddFrame(whole - render, render, renderSystem ? renderSystem->lastDrawCalls() : 0,
                           renderSystem ? renderSystem->lastHiddenDraws() : 0);
            if (frame == 0) stats.SetFirstFrameSeconds(secondsSince(programStart));
        }
        // The first scene, or a later one with no scene that worked to go back to.
        if (engine->sceneLoadFailed()) {
            std::string scene = engine->activeSceneName();
            engine.reset();
            SDL_Quit();
            return Fail(kExitRunFailed, "the scene " + scene + " could not be loaded (see the lines above)");
        }
        if (lastFrame && !opt.screenshot.empty() && renderSystem && renderSystem->screenshotPending()) {
            renderSystem->RequestScreenshot(opt.screenshot);
            engine->Tick(0.0);
        }
        ++frame;
        elapsed += dt;
        // The monkey keeps playing past a parents' exit its random answers got through.
        if (lastFrame || (engine->quitRequested && !monkey)) break;

        if (!opt.headless) {
            // Pace to the game's frame rate by sleeping, not spinning.
            int fps = engine->targetFrameRate > 0 ? engine->targetFrameRate : 60;
            double budget = 1.0 / fps;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    if (audioSystem) audioSystem->StopRecording();
    if (opt.stats && audioSystem)
        stats.SetAudio(audioSystem->mixer().callbackStats(), audioSystem->device().name(),
                       audioSystem->deviceOpen() && wantSound);
    int failedShots = renderSystem ? renderSystem->failedScreenshots() : 0;
    if (monkey) std::printf("%s\n", monkey->SummaryLine(errorsLogged, outsidePages).c_str());
    engine.reset();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    if (opt.stats)
        std::fputs(
            stats.Report(elapsed, secondsSince(programStart), RunStats::PeakResidentKilobytes()).c_str(),
            stdout);
    if (playerRuns) qe::Log::SetSink({});
    if (autoplay) {
        std::puts(autoplay->SummaryLine().c_str());
        if (!autoplay->allFinished()) return kExitRunFailed;
    }
    if (playerRuns && (errorsLogged > 0 || outsidePages > 0))
        return Fail(kExitRunFailed, std::to_string(errorsLogged) + " error line(s) logged while the " +
                                        (autoplay ? "autoplay" : "monkey") + " played (see above)");
    // The outputs were checked before the run, but a disk can still fill up during it.
    if (failedShots > 0)
        return Fail(kExitRunFailed, std::to_string(failedShots) +
                                        " screenshot(s) could not be written (see the lines above)");
    return kExitOk;
}
