// The game as it runs: one pass of the main loop at a time (the events of the pass and the time it
// took in, the frame out), on an engine and a window made elsewhere, so a test drives it with
// synthetic events on a headless engine. The rules it applies are small parts of their own.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FocusPause.h"
#include "app/FramePacer.h"
#include "app/Players.h"
#include "app/RunOutputs.h"
#include "app/RunStats.h"
#include "app/TapSchedule.h"
#include "app/WindowRules.h"

namespace qe {
class AudioSystem;
class Engine;
class InputSystem;
class RenderSystem;
}  // namespace qe

namespace quibo {

// What the loop asks of a real window: the desktop's is a GameWindow with a kiosk's guard, a test's
// records the requests.
class WindowControls {
  public:
    virtual ~WindowControls() = default;
    virtual void ToggleFullscreen() = 0;
    // Any window event: the kiosk looks at its window again.
    virtual void WindowEvent() = 0;
    // Uncovered or resized: a full-screen window covers the screen even with no window manager.
    virtual void Exposed() = 0;
    // Once per pass, paused or not, `nowSeconds` on a steady clock: the kiosk takes its window back.
    virtual void Watch(double nowSeconds) = 0;
    // Whether the window is gone, destroyed by another program: the run then ends as a failed one.
    virtual WindowLoss Loss() const { return WindowLoss::Intact; }
};

class App {
  public:
    enum class Pass {
        Played,  // a frame ran
        Paused,  // the game is away: nothing advanced
        Ended,   // the run is over (closed, a player done, --frames or --seconds reached)
        Failed,  // a scene could not be loaded and there is none to go back to: failure() says which
    };

    // `engine` has its systems installed (the standard set, which a fresh engine for the monkey's next
    // segment gets on the same backends); `window` is null for an off-screen run (or a test's engine
    // without one); `clock` gives seconds since the program started, for the kiosk and --stats.
    App(const AppOptions& options, std::unique_ptr<qe::Engine> engine, std::unique_ptr<WindowControls> window,
        std::function<double()> clock);
    ~App();

    // Loads the first scene (the build's, --scene's, or --letter's lesson). False when there is none.
    bool Start();
    // One pass of the main loop: `events` are those SDL delivered since the last pass, `wallSeconds`
    // the real time since then (an off-screen run steps by its fixed step instead).
    Pass Step(const std::vector<SDL_Event>& events, double wallSeconds);
    // Runs passes on SDL's events and the wall clock, paced to the frame rate, until the run ends.
    void Run();
    // After the last pass: stops the recording, prints the summaries and --stats, shuts `shutdown`
    // (the libraries) down after the engine, and returns the exit status, with its one line on stderr.
    int Finish(const std::function<void()>& shutdown = {});

    qe::Engine& engine() { return *engine_; }
    long frame() const { return frame_; }
    double elapsedSeconds() const { return elapsed_; }
    bool paused() const { return !focus_.active(); }
    const std::string& failure() const { return failure_; }
    // Tells whether the sound card is played, for --stats (a muted or headless run has none).
    void SetSoundWanted(bool wanted) { soundWanted_ = wanted; }

  private:
    // The events of one pass: false once SDL_QUIT came. `exposed` is set when what shows needs drawing.
    bool HandleEvents(const std::vector<SDL_Event>& events, bool& exposed);
    void ApplyFocus();
    Pass PlayFrame(double dtSeconds);
    Pass EndedWithShot();
    // The pointers to the engine's systems, and what the options set on an engine.
    void UseEngine();
    // The monkey's segment ended: its engine goes and a fresh one, on the same window, sound device
    // and recording, starts as the run did. False (failure() says why) when it has no scene to start.
    bool StartFreshEngine();
    // Once the game has asked to quit: how the run ends, or nothing when it goes on in a fresh engine
    // (or was not asked).
    std::optional<Pass> AfterQuit();

    AppOptions options_;
    std::unique_ptr<qe::Engine> engine_;
    std::unique_ptr<WindowControls> window_;
    std::function<double()> clock_;
    uint64_t runSeed_ = 0;
    long segments_ = 1;  // engines the run has played on
    qe::AudioSystem* audio_ = nullptr;
    qe::RenderSystem* render_ = nullptr;
    qe::InputSystem* input_ = nullptr;
    FocusPause focus_;
    FramePacer pacer_;
    RunOutputs outputs_;
    TapSchedule taps_;
    std::unique_ptr<Players> players_;
    RunStats stats_;
    long frame_ = 0;
    double elapsed_ = 0.0;
    bool soundWanted_ = false;
    // What the engines before this one counted, for the run's end.
    int failedShotsBefore_ = 0;
    qe::Mixer::CallbackStats audioBefore_;
    std::string failure_;
};

}  // namespace quibo
