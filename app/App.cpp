// One pass of the main loop: events, the window's rules, then a frame of the game with its outputs.
#include "app/App.h"

#include <algorithm>
#include <cstdio>

#include "app/ExitCode.h"
#include "app/StandardSystems.h"
#include "app/WindowRules.h"
#include "engine/assets/detail/LoadProfile.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/ClipPcm.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerDriver.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderSystem.h"
#include "game/base/GlobalDefine.h"
#include "game/config/GrownUps.h"
#include "game/frame/SceneCtrlABC.h"

namespace quibo {

namespace {

// Each engine of a run has a seed of its own, all from the run's: the game's random choices differ
// from one segment to the next, and the whole run repeats with --seed.
uint64_t SeedOfSegment(uint64_t runSeed, long segment) {
    return segment <= 1 ? runSeed : runSeed ^ (0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(segment));
}

// The sound card's timing over the whole run, not only its last engine.
void AddCallbacks(qe::Mixer::CallbackStats& run, const qe::Mixer::CallbackStats& segment) {
    run.callbacks += segment.callbacks;
    run.late += segment.late;
    run.tooLong += segment.tooLong;
    run.longestMixSeconds = std::max(run.longestMixSeconds, segment.longestMixSeconds);
    run.longestGapSeconds = std::max(run.longestGapSeconds, segment.longestGapSeconds);
    run.bufferSeconds = segment.bufferSeconds;
}

}  // namespace

App::App(const AppOptions& options, std::unique_ptr<qe::Engine> engine,
         std::unique_ptr<WindowControls> window, std::function<double()> clock)
    : options_(options),
      engine_(std::move(engine)),
      window_(std::move(window)),
      clock_(std::move(clock)),
      runSeed_(engine_->options().seed),
      focus_(options.headless),
      pacer_(options.headless),
      outputs_(options),
      taps_(options.taps),
      players_(std::make_unique<Players>(options, engine_->options().seed)) {
    UseEngine();
}

void App::UseEngine() {
    audio_ = engine_->GetSystem<qe::AudioSystem>();
    render_ = engine_->GetSystem<qe::RenderSystem>();
    input_ = engine_->GetSystem<qe::InputSystem>();
    if (options_.mute) engine_->audioPaused = true;
    if (options_.stats && render_) render_->SetClock(clock_);
    if (options_.stats) engine_->State<qe::LoadProfile>().clock = clock_;
}

bool App::StartFreshEngine() {
    if (render_) failedShotsBefore_ += render_->failedScreenshots();
    if (audio_) AddCallbacks(audioBefore_, audio_->mixer().callbackStats());
    audio_ = nullptr;
    render_ = nullptr;
    input_ = nullptr;
    engine_ = qe::RebuildEngine(std::move(engine_), SeedOfSegment(runSeed_, ++segments_));
    UseEngine();
    players_->ContinueInFreshEngine();
    if (Start()) return true;
    failure_ = "no scene to start the fresh engine with (see the lines above)";
    return false;
}

App::~App() = default;

bool App::Start() {
    // A letter given alone opens its lesson; with --scene it is the current letter of that scene.
    std::string firstScene = options_.scene;
    if (options_.letter >= 0) {
        SaveScene::Scene() = options_.letter;
        SaveScene::strScene() = static_cast<SceneCtrlABC::SCENE_NAME>(options_.letter);
        if (firstScene.empty()) firstScene = GlobalDefine::QUIBOABC_OLD_GAMEPLAY;
    }
    return firstScene.empty() ? engine_->LoadFirstScene() : engine_->LoadScene(firstScene);
}

bool App::HandleEvents(const std::vector<SDL_Event>& events, bool& exposed) {
    bool running = true;
    for (const SDL_Event& ev : events) {
        if (ev.type == SDL_QUIT) running = false;
        if (ev.type == SDL_WINDOWEVENT) {
            if (window_) window_->WindowEvent();
            const bool redraw = focus_.WindowEvent(ev.window.event);
            exposed = exposed || redraw;
            if (window_ && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                            ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                window_->Exposed();
            // Closing the window ends a desktop run through the SDL_QUIT that follows it; a kiosk has
            // SDL send none.
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE && options_.kiosk)
                qe::Log::Debug("kiosk: the window's close is ignored");
        }
        if (ev.type == SDL_KEYDOWN) {
            const KeyUse use = UseOfKey(ev.key, window_ != nullptr, options_.kiosk);
            if (use == KeyUse::ToggleFullscreen) window_->ToggleFullscreen();
            if (use != KeyUse::Game) continue;  // not a game key
        }
        if (input_) input_->HandleSdlEvent(ev);
    }
    return running;
}

void App::ApplyFocus() {
    if (window_) {
        window_->Watch(clock_());
        // The game screen is the pixels the window really has; a change adapts the running scene at once.
        int w = 0, h = 0;
        if (render_) render_->graphics().OutputSize(w, h);
        if (w > 0 && h > 0) engine_->SetScreenSize(w, h);
    }
    if (audio_) audio_->SetApplicationFocus(focus_.active());
    if (std::optional<bool> allowed = focus_.ScreensaverChange()) {
        if (*allowed)
            SDL_EnableScreenSaver();
        else
            SDL_DisableScreenSaver();
    }
}

App::Pass App::Step(const std::vector<SDL_Event>& events, double wallSeconds) {
    bool exposed = false;
    if (!HandleEvents(events, exposed)) return EndedWithShot();
    if (const WindowLoss loss = window_ ? window_->Loss() : WindowLoss::Intact; loss != WindowLoss::Intact) {
        // Nothing more can be shown; what the child has done is kept.
        GrownUps::SavePlayTime();
        failure_ = WindowLossLine(loss, engine_->prefs().Save());
        return Pass::Failed;
    }
    ApplyFocus();
    if (!focus_.active()) {
        // Nothing advances while the game is away: no game time, physics or routines. What is
        // uncovered is drawn again from the paused state, or a window manager that does not keep
        // window contents shows whatever covered the game.
        if (focus_.RedrawWhilePaused(exposed) && render_) render_->Render();
        return Pass::Paused;
    }
    return PlayFrame(pacer_.GameStep(wallSeconds));
}

std::optional<App::Pass> App::AfterQuit() {
    // The monkey gets through the lock by luck now and then: the corner opening ends its segment as
    // surely as a quit, and the run goes on in a fresh engine.
    const bool through = players_->EndSegment(*engine_);
    if (!engine_->quitRequested && !through) return std::nullopt;
    if (players_->EndsOnQuit() || !through) return EndedWithShot();
    if (!StartFreshEngine()) return Pass::Failed;
    return std::nullopt;
}

// A run that a player, a quit or the window's close ends before its --frames or --seconds still
// leaves its last frame where --screenshot says, drawn once more as it stands.
App::Pass App::EndedWithShot() {
    if (render_ && !outputs_.lastShot().empty()) {
        render_->RequestScreenshot(outputs_.lastShot());
        engine_->Tick(0.0);
    }
    return Pass::Ended;
}

App::Pass App::PlayFrame(double dt) {
    // Asked between frames (a frame's own asking is answered at its end).
    if (std::optional<Pass> end = AfterQuit()) return *end;
    const bool lastFrame = outputs_.IsLastFrame(frame_, elapsed_, dt);
    const std::string shot = outputs_.ShotBefore(frame_, lastFrame);
    if (render_ && !shot.empty()) render_->RequestScreenshot(shot);
    if (input_)
        for (const AppOptions::Tap& tap : taps_.Due(elapsed_)) input_->driver().Tap({tap.x, tap.y});
    if (!players_->BeforeFrame(*engine_, dt)) return EndedWithShot();
    const qe::LoadProfile& loads = engine_->State<qe::LoadProfile>();
    const int scenesBefore = loads.scenesLoaded;
    const double buildBefore = loads.sceneBuildSeconds, templatesBefore = loads.templateSeconds,
                 resourcesBefore = loads.resourceSeconds, soundBefore = loads.soundSeconds;
    const double tickStart = clock_();
    engine_->Tick(dt);
    if (options_.stats) {
        const double whole = clock_() - tickStart;
        const double drawing = render_ ? render_->lastRenderSeconds() : 0.0;
        stats_.AddFrame(whole - drawing, drawing, render_ ? render_->lastDrawCalls() : 0,
                        render_ ? render_->lastHiddenDraws() : 0);
        stats_.AddLoadWork(loads.sceneBuildSeconds - buildBefore, loads.templateSeconds - templatesBefore,
                           loads.resourceSeconds - resourcesBefore, loads.soundSeconds - soundBefore,
                           loads.scenesLoaded != scenesBefore ? engine_->activeSceneName() : "");
        if (frame_ == 0) stats_.SetFirstFrameSeconds(clock_());
    }
    // The first scene, or a later one with no scene that worked to go back to.
    if (engine_->sceneLoadFailed()) {
        failure_ = "the scene " + engine_->activeSceneName() + " could not be loaded (see the lines above)";
        return Pass::Failed;
    }
    if (render_ && outputs_.ShotAgainAfter(lastFrame, shot, render_->screenshotPending())) {
        render_->RequestScreenshot(outputs_.lastShot());
        engine_->Tick(0.0);
    }
    ++frame_;
    elapsed_ += dt;
    if (lastFrame) return Pass::Ended;
    return AfterQuit().value_or(Pass::Played);
}

void App::Run() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    auto secondsFrom = [freq](Uint64 from) {
        return static_cast<double>(SDL_GetPerformanceCounter() - from) / static_cast<double>(freq);
    };
    Uint64 last = SDL_GetPerformanceCounter();
    std::vector<SDL_Event> events;
    for (;;) {
        events.clear();
        for (SDL_Event ev; SDL_PollEvent(&ev);) events.push_back(ev);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double wall = secondsFrom(last);
        last = now;
        const Pass pass = Step(events, wall);
        if (pass == Pass::Ended || pass == Pass::Failed) break;
        if (pass == Pass::Paused) {
            // Woken by the next event, or soon enough for the kiosk's looks; the pause is no game time.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (unsigned ms = pacer_.SleepMilliseconds(secondsFrom(now), engine_->targetFrameRate)) SDL_Delay(ms);
    }
}

int App::Finish(const std::function<void()>& shutdown) {
    // Time played is kept in memory between its half-minute saves: the last of it goes with the run.
    if (engine_) GrownUps::SavePlayTime();
    if (!failure_.empty()) {
        engine_.reset();
        if (shutdown) shutdown();
        return FailWith(kExitRunFailed, failure_);
    }
    if (audio_) audio_->StopRecording();
    if (options_.stats && audio_) {
        AddCallbacks(audioBefore_, audio_->mixer().callbackStats());
        stats_.SetAudio(audioBefore_, audio_->device().name(), audio_->deviceOpen() && soundWanted_);
    }
    if (options_.stats) {
        stats_.SetDecodedSound(qe::ClipPcm::PeakBytes(), qe::ClipPcm::LiveBytes());
        stats_.SetTextures(qe::Texture::PeakUploadBytes(), qe::Texture::LiveUploadBytes());
    }
    const int failedShots = failedShotsBefore_ + (render_ ? render_->failedScreenshots() : 0);
    if (players_->player() == RunEnd::Player::Monkey) std::printf("%s\n", players_->MonkeySummary().c_str());
    audio_ = nullptr;
    render_ = nullptr;
    input_ = nullptr;
    engine_.reset();
    if (shutdown) shutdown();
    if (options_.stats)
        std::fputs(stats_.Report(elapsed_, clock_(), RunStats::PeakResidentKilobytes()).c_str(), stdout);
    players_->ReleaseLog();
    if (players_->player() == RunEnd::Player::Autoplay) std::puts(players_->AutoplaySummary().c_str());
    const ExitStatus status = ExitStatusFor(players_->End(failedShots));
    return status.line.empty() ? status.code : FailWith(status.code, status.line);
}

}  // namespace quibo
