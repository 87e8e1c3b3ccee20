// The main loop driven pass by pass with synthetic SDL events on a headless engine: what pauses the
// game, what ends the run, and what the window's keys do on a desktop and in a kiosk.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/App.h"
#include "app/StandardSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace quibo {
namespace {

// The window requests the loop made, in order.
class RecordingWindow : public WindowControls {
  public:
    explicit RecordingWindow(std::vector<std::string>& asked) : asked_(asked) {}
    void ToggleFullscreen() override { asked_.push_back("toggle"); }
    void WindowEvent() override { asked_.push_back("event"); }
    void Exposed() override { asked_.push_back("exposed"); }
    void Watch(double) override { asked_.push_back("watch"); }

  private:
    std::vector<std::string>& asked_;
};

SDL_Event WindowEventOf(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event KeyDownOf(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event QuitEvent() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

class AppTest : public test::ScratchFolderTest {
  protected:
    // An App on a headless engine over a data folder whose first scene is `scene` with `sceneText`.
    // `options.headless` chooses the loop's rules (a window's or an off-screen run's) all the same.
    std::unique_ptr<App> MakeApp(const AppOptions& options, bool withWindow = false,
                                 const std::string& scene = "Empty",
                                 const std::string& sceneText = "{\"objects\": []}") {
        qe::EngineOptions eo;
        eo.seed = 3;
        eo.dataDir = MakeDataFolder(root_ / "data", scene, sceneText).string();
        eo.prefsDir = (root_ / "prefs").string();
        auto engine = std::make_unique<qe::Engine>(eo);
        qe::InstallHeadlessSystems(*engine, 320, 240);
        std::unique_ptr<WindowControls> window;
        if (withWindow) window = std::make_unique<RecordingWindow>(asked_);
        auto app = std::make_unique<App>(options, std::move(engine), std::move(window), [this] {
            ++clockReads_;
            return now_;
        });
        EXPECT_TRUE(app->Start());
        return app;
    }
    static AppOptions Windowed() {
        AppOptions o;
        o.windowMode = AppOptions::WindowMode::Windowed;
        return o;
    }
    static AppOptions Kiosk() {
        AppOptions o;
        o.kiosk = true;
        return o;
    }
    static double GameTime(App& app) { return app.engine().time().time; }
    static bool SoundPaused(App& app) { return app.engine().GetSystem<qe::AudioSystem>()->device().paused(); }

    std::vector<std::string> asked_;
    double now_ = 0.0;
    long clockReads_ = 0;
    const double frame_ = 1.0 / 60.0;
};

TEST_F(AppTest, LosingTheFocusOrMinimisingStopsGameTimeAndTheSound) {
    auto app = MakeApp(Windowed());
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Played);
    const double played = GameTime(*app);
    EXPECT_GT(played, 0.0);
    EXPECT_FALSE(SoundPaused(*app));

    EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST)}, 0.5), App::Pass::Paused);
    EXPECT_EQ(app->Step({}, 2.0), App::Pass::Paused);
    EXPECT_EQ(GameTime(*app), played) << "no game time passes while the game is away";
    EXPECT_EQ(app->frame(), 1);
    EXPECT_TRUE(SoundPaused(*app));

    EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_FOCUS_GAINED)}, frame_), App::Pass::Played);
    EXPECT_FALSE(SoundPaused(*app));
    EXPECT_NEAR(GameTime(*app), played + frame_, 1e-9) << "the game goes on from where it stopped";

    EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_MINIMIZED)}, frame_), App::Pass::Paused);
    EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_RESTORED)}, frame_), App::Pass::Played);
    EXPECT_EQ(app->frame(), 3);
}

TEST_F(AppTest, WhatIsUncoveredWhilePausedIsDrawnAgainUnlessMinimised) {
    AppOptions o = Windowed();
    o.stats = true;  // the drawing reads the clock then: a redraw shows as clock reads
    auto app = MakeApp(o);
    app->Step({WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST)}, frame_);
    long before = clockReads_;
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Paused);
    EXPECT_EQ(clockReads_, before) << "nothing uncovered: nothing drawn";
    EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_EXPOSED)}, frame_), App::Pass::Paused);
    EXPECT_GT(clockReads_, before) << "uncovered: drawn again from the paused state";
    app->Step({WindowEventOf(SDL_WINDOWEVENT_MINIMIZED)}, frame_);
    before = clockReads_;
    app->Step({WindowEventOf(SDL_WINDOWEVENT_EXPOSED)}, frame_);
    EXPECT_EQ(clockReads_, before) << "a minimised window shows nothing";
}

TEST_F(AppTest, AHeadlessRunNeverPausesAndStepsByTheFixedStep) {
    AppOptions o;
    o.headless = true;
    o.seconds = 0.5;
    auto app = MakeApp(o);
    App::Pass pass = App::Pass::Played;
    for (int i = 0; i < 100 && pass == App::Pass::Played; ++i)
        pass = app->Step({WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST)}, 3.0);
    EXPECT_EQ(pass, App::Pass::Ended);
    EXPECT_EQ(app->frame(), 30) << "half a second of sixtieths, whatever the wall clock said";
    EXPECT_NEAR(app->elapsedSeconds(), 0.5, 1e-9);
    EXPECT_EQ(app->Finish(), 0);
}

TEST_F(AppTest, QuitEndsTheRunInAKioskTooButTheWindowsCloseDoesNot) {
    for (bool kiosk : {false, true}) {
        auto app = MakeApp(kiosk ? Kiosk() : Windowed(), true);
        EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_CLOSE)}, frame_), App::Pass::Played) << kiosk;
        // SDL's quit comes from closing the last window on a desktop, and from a signal in a kiosk.
        EXPECT_EQ(app->Step({QuitEvent()}, frame_), App::Pass::Ended) << kiosk;
        EXPECT_EQ(app->frame(), 1) << kiosk;
        EXPECT_EQ(app->Finish(), 0) << kiosk;
    }
}

TEST_F(AppTest, FullScreenKeysToggleOnlyOutsideAKioskAndNeverReachTheGame) {
    struct Case {
        const char* what;
        AppOptions options;
        bool withWindow;
        std::vector<std::string> asked;
        bool gameSawF11;
    } cases[] = {
        {"desktop", Windowed(), true, {"toggle", "watch"}, false},
        {"kiosk", Kiosk(), true, {"watch"}, false},
        {"no window", Windowed(), false, {}, true},
    };
    for (const Case& c : cases) {
        asked_.clear();
        auto app = MakeApp(c.options, c.withWindow);
        EXPECT_EQ(app->Step({KeyDownOf(SDLK_F11)}, frame_), App::Pass::Played) << c.what;
        EXPECT_EQ(asked_, c.asked) << c.what;
        EXPECT_EQ(app->engine().GetSystem<qe::InputSystem>()->GetKeyDown(SDLK_F11), c.gameSawF11) << c.what;
        asked_.clear();
        app->Step({KeyDownOf(SDLK_RETURN, KMOD_LALT)}, frame_);
        EXPECT_EQ(asked_, c.asked) << c.what << ": Alt+Enter";
    }
}

TEST_F(AppTest, WindowEventsReachTheKioskAndAnUncoveredWindowCoversTheScreen) {
    auto app = MakeApp(Kiosk(), true);
    app->Step({WindowEventOf(SDL_WINDOWEVENT_MOVED), WindowEventOf(SDL_WINDOWEVENT_EXPOSED)}, frame_);
    const std::vector<std::string> expected = {"event", "event", "exposed", "watch"};
    EXPECT_EQ(asked_, expected);
    // Paused, the kiosk still looks at its window every pass.
    asked_.clear();
    EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_MINIMIZED)}, frame_), App::Pass::Paused);
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Paused);
    const std::vector<std::string> paused = {"event", "watch", "watch"};
    EXPECT_EQ(asked_, paused);
}

TEST_F(AppTest, ARunEndsAfterItsFramesOrWhenAGrownUpLeaves) {
    AppOptions o = Windowed();
    o.frames = 3;
    auto app = MakeApp(o);
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Played);
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Played);
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Ended);
    EXPECT_EQ(app->frame(), 3);

    // The corner's Leave the game, behind the parental gate: in a kiosk too, where nothing else ends it.
    for (bool kiosk : {false, true}) {
        auto left = MakeApp(kiosk ? Kiosk() : Windowed(), true);
        EXPECT_EQ(left->Step({}, frame_), App::Pass::Played) << kiosk;
        left->engine().quitRequested = true;
        EXPECT_EQ(left->Step({}, frame_), App::Pass::Ended) << kiosk;
        EXPECT_EQ(left->Finish(), 0) << kiosk;
    }
}

TEST_F(AppTest, AFirstSceneThatCannotBeLoadedFailsTheRun) {
    AppOptions o;
    o.headless = true;
    auto app = MakeApp(o, false, "Broken", "{ this is not json");
    EXPECT_EQ(app->Step({}, frame_), App::Pass::Failed);
    EXPECT_EQ(app->failure(), "the scene Broken could not be loaded (see the lines above)");
    bool shutDown = false;
    EXPECT_EQ(app->Finish([&shutDown] { shutDown = true; }), 1);
    EXPECT_TRUE(shutDown);
}

}  // namespace
}  // namespace quibo
