// The main loop driven pass by pass with synthetic SDL events on a headless engine: what pauses the
// game, what ends the run, and what the window's keys do on a desktop and in a kiosk.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/App.h"
#include "app/StandardSystems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/detail/RenderSystem.h"
#include "game/config/GrownUps.h"
#include "game/ui/UIControllerABC.h"
#include "game/ui/UIDialogVerify.h"
#include "game/ui/UIGrownUpsCorner.h"

namespace quibo {
namespace {

// The window requests the loop made, in order; and the window lost when the test says so.
class RecordingWindow : public WindowControls {
  public:
    RecordingWindow(std::vector<std::string>& asked, const WindowLoss& loss) : asked_(asked), loss_(loss) {}
    void ToggleFullscreen() override { asked_.push_back("toggle"); }
    void WindowEvent() override { asked_.push_back("event"); }
    void Exposed() override { asked_.push_back("exposed"); }
    void Watch(double) override { asked_.push_back("watch"); }
    WindowLoss Loss() const override { return loss_; }

  private:
    std::vector<std::string>& asked_;
    const WindowLoss& loss_;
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

// Run-long state a test leaves in an engine, to see whether a fresh one has it.
struct AppTestRunLongMark {
    int value = 0;
};

class AppTest : public test::ScratchFolderTest {
  protected:
    // An App on a headless engine over a data folder whose first scene is `scene` with `sceneText`.
    // `options.headless` chooses the loop's rules (a window's or an off-screen run's) all the same.
    std::unique_ptr<App> MakeApp(const AppOptions& options, bool withWindow = false,
                                 const std::string& scene = "Empty",
                                 const std::string& sceneText = "{\"objects\": []}") {
        return MakeAppOn(options, MakeDataFolder(root_ / "data", scene, sceneText).string(), withWindow, 320,
                         240);
    }
    std::unique_ptr<App> MakeAppOn(const AppOptions& options, const std::string& dataDir, bool withWindow,
                                   int width, int height) {
        qe::EngineOptions eo;
        eo.seed = 3;
        eo.dataDir = dataDir;
        eo.prefsDir = (root_ / "prefs").string();
        auto engine = std::make_unique<qe::Engine>(eo);
        qe::InstallHeadlessSystems(*engine, width, height);
        std::unique_ptr<WindowControls> window;
        if (withWindow) window = std::make_unique<RecordingWindow>(asked_, loss_);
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
    static AppOptions Monkey(double seconds) {
        AppOptions o;
        o.headless = true;
        o.monkeySeconds = seconds;
        return o;
    }
    // Passes until the run ends or `most` have played.
    static App::Pass PlayOn(App& app, int most) {
        App::Pass pass = App::Pass::Played;
        for (int i = 0; i < most && pass == App::Pass::Played; ++i) pass = app.Step({}, 1.0 / 60.0);
        return pass;
    }
    static std::string FinishReading(App& app, int& code) {
        testing::internal::CaptureStdout();
        code = app.Finish();
        return testing::internal::GetCapturedStdout();
    }
    static double GameTime(App& app) { return app.engine().time().time; }
    static bool SoundPaused(App& app) { return app.engine().GetSystem<qe::AudioSystem>()->device().paused(); }

    std::vector<std::string> asked_;
    WindowLoss loss_ = WindowLoss::Intact;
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

// Time played is saved every half minute; what came after the last save is kept when the run ends.
TEST_F(AppTest, TheLastSecondsPlayedAreKeptWhenTheRunEnds) {
    {
        auto app = MakeApp(Windowed());
        GrownUps::SetCalendar([] { return 100; });
        EXPECT_EQ(app->Step({}, frame_), App::Pass::Played);
        GrownUps::CountPlayTime(12.0);
        app->engine().quitRequested = true;
        EXPECT_EQ(app->Step({}, frame_), App::Pass::Ended);
        EXPECT_EQ(app->Finish(), 0);
    }
    qe::EngineOptions again;
    again.prefsDir = (root_ / "prefs").string();
    qe::Engine next(again);
    GrownUps::SetCalendar([] { return 100; });
    EXPECT_DOUBLE_EQ(GrownUps::SecondsPlayedToday(), 12.0);
}

// --screenshot writes the last frame however the run ends: by its frames, by a quit, by the window's
// close (a player's end goes the same way).
TEST_F(AppTest, TheLastFramesScreenshotIsWrittenHoweverTheRunEnds) {
    struct Case {
        const char* what;
        std::function<std::vector<SDL_Event>(App&)> end;
    } cases[] = {
        {"its frames", [](App&) { return std::vector<SDL_Event>{}; }},
        {"a quit",
         [](App& app) {
             app.engine().quitRequested = true;
             return std::vector<SDL_Event>{};
         }},
        {"the window closed",
         [](App&) {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             return std::vector<SDL_Event>{quit};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path shot = root_ / (std::string(c.what) + ".png");
        AppOptions o = Windowed();
        o.frames = 2;
        o.screenshot = shot.string();
        auto app = MakeApp(o);
        EXPECT_EQ(app->Step({}, frame_), App::Pass::Played);
        EXPECT_EQ(app->Step(c.end(*app), frame_), App::Pass::Ended);
        EXPECT_TRUE(std::filesystem::exists(shot));
    }
}

// The monkey can only get through the parents' exit by chance; when it does, the engine it ended goes
// and a fresh one starts the run over on the same screen, sound device and recording, while the
// monkey plays on with the rest of its time.
TEST_F(AppTest, AMonkeysLuckyPassesGoOnInFreshEnginesOnTheSameScreenSoundAndRecording) {
    auto app = MakeApp(Monkey(3.0));
    qe::Graphics* screen = &app->engine().GetSystem<qe::RenderSystem>()->graphics();
    qe::AudioDevice* sound = &app->engine().GetSystem<qe::AudioSystem>()->device();
    const test::fs::path wav = root_ / "run.wav";
    ASSERT_TRUE(app->engine().GetSystem<qe::AudioSystem>()->StartRecording(wav.string()));
    app->engine().prefs().SetInt("kept", 5);
    ASSERT_TRUE(app->engine().prefs().Save());
    for (int pass = 1; pass <= 2; ++pass) {
        app->engine().State<AppTestRunLongMark>().value = pass;
        ASSERT_EQ(PlayOn(*app, 60), App::Pass::Played);
        app->engine().quitRequested = true;  // as the parents' exit does once its answers are right
        ASSERT_EQ(app->Step({}, frame_), App::Pass::Played) << pass;
        qe::Engine& fresh = app->engine();
        EXPECT_FALSE(fresh.quitRequested) << pass;
        EXPECT_EQ(fresh.State<AppTestRunLongMark>().value, 0)
            << pass << ": run-long state is the engine's own";
        EXPECT_EQ(fresh.activeSceneName(), "Empty") << pass << ": it starts as the run did";
        EXPECT_EQ(fresh.prefs().GetInt("kept"), 5) << pass << ": what was saved is there, as for a new start";
        EXPECT_NE(fresh.options().seed, 3u) << pass << ": the game's own random choices differ";
        EXPECT_EQ(&fresh.GetSystem<qe::RenderSystem>()->graphics(), screen) << pass;
        EXPECT_EQ(&fresh.GetSystem<qe::AudioSystem>()->device(), sound) << pass;
        EXPECT_TRUE(fresh.GetSystem<qe::AudioSystem>()->recording()) << pass;
    }
    EXPECT_EQ(app->frame(), 122) << "the run's frames go on";
    EXPECT_EQ(PlayOn(*app, 200), App::Pass::Ended) << "the monkey's time is the whole run's";
    EXPECT_NEAR(app->elapsedSeconds(), 3.0, 0.02);
    int code = -1;
    const std::string out = FinishReading(*app, code);
    EXPECT_EQ(code, 0) << out;
    long first = 0, second = 0;
    const size_t at = out.find("passed by chance 2 times (at touch ");
    ASSERT_NE(at, std::string::npos) << out;
    ASSERT_EQ(std::sscanf(out.c_str() + at,
                          "passed by chance 2 times (at touch %ld at 1 s, touch %ld at 2 s); 3 "
                          "segments; 0 errors logged",
                          &first, &second),
              2)
        << out;
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first) << "the touches are counted through the whole run";
    // One recording of the whole run, both engines' sound in it.
    const std::string bytes = Read(wav);
    ASSERT_GE(bytes.size(), 44u);
    uint32_t data = 0;
    for (int i = 3; i >= 0; --i)
        data = data << 8 | static_cast<unsigned char>(bytes[40 + static_cast<size_t>(i)]);
    EXPECT_NEAR(data / (2.0 * qe::Mixer::kChannels * qe::Mixer::kDefaultRate), app->elapsedSeconds(), 0.05);
}

// Whatever else ends a run ends the monkey's: the window's close or a signal, the run's frames, a
// fresh engine with no scene to start; and the game's quit ends any other player's run.
TEST_F(AppTest, EverythingElseThatEndsARunEndsAMonkeysRun) {
    AppOptions framed = Monkey(3.0);
    framed.frames = 2;
    AppOptions autoplay;
    autoplay.headless = true;
    autoplay.autoplay = true;
    struct Case {
        const char* what;
        AppOptions options;
        std::vector<SDL_Event> events;
        bool gameQuits;
        bool sceneGone;
        App::Pass pass;
        long frames;
    } cases[] = {
        {"the window closed, or a signal", Monkey(3.0), {QuitEvent()}, true, false, App::Pass::Ended, 1},
        {"its frames ran out", framed, {}, false, false, App::Pass::Ended, 2},
        {"no scene for a fresh engine", Monkey(3.0), {}, true, true, App::Pass::Failed, 1},
        {"another player's quit", autoplay, {}, true, false, App::Pass::Ended, 1},
    };
    for (const Case& c : cases) {
        auto app = MakeApp(c.options);
        ASSERT_EQ(app->Step({}, frame_), App::Pass::Played) << c.what;
        if (c.sceneGone) test::fs::remove(root_ / "data" / "Scenes" / "Empty.scene.json");
        app->engine().quitRequested = c.gameQuits;
        App::Pass pass = app->Step(c.events, frame_);
        for (int i = 0; i < 5 && pass == App::Pass::Played; ++i) pass = app->Step({}, frame_);
        EXPECT_EQ(pass, c.pass) << c.what;
        EXPECT_EQ(app->frame(), c.frames) << c.what;
        int code = -1;
        const std::string out = FinishReading(*app, code);
        if (c.options.monkeySeconds > 0.0 && c.pass == App::Pass::Ended) {
            EXPECT_NE(out.find("; 1 segment; "), std::string::npos) << c.what << "\n" << out;
        }
    }
}

// Through the real game's parents' exit: once the monkey has the game's overlay, the gate is
// answered right (as a lucky monkey would, four times in a row), the grown-ups' corner opens, and
// the run goes on from the logo in a fresh engine.
TEST_F(AppTest, AMonkeyThroughTheGamesRealParentsExitPlaysOnFromItsFirstScene) {
    auto app = MakeAppOn(Monkey(20.0), QUIBO_SOURCE_ASSETS, false, 1024, 768);
    const std::string firstScene = app->engine().buildScenes().at(0);
    UIControllerABC* ui = nullptr;
    for (int i = 0; i < 15 * 60; ++i) {
        ASSERT_EQ(app->Step({}, frame_), App::Pass::Played);
        ui = UIControllerABC::Instance();
        if (ui && ui->m_gUIVS && !ui->m_gUIVS->activeInHierarchy() &&
            app->engine().activeSceneName() != firstScene)
            break;
        ui = nullptr;
    }
    ASSERT_NE(ui, nullptr) << "the monkey reached no scene with the parents' exit";
    const std::string scene = app->engine().activeSceneName();
    UIDialogVerify::ForgetFailures();  // the monkey's own wrong answers may have made the gate wait
    ui->ClickGrownUps();
    auto* gate = ui->m_gUIVS->GetComponent<UIDialogVerify>();
    ASSERT_NE(gate, nullptr);
    ASSERT_FALSE(gate->waiting());
    for (int i = 0; i < UIDialogVerify::kRightAnswersToPass && !UIGrownUpsCorner::OpenOne(); ++i)
        gate->VerifyAnswer(gate->correctIndex());
    ASSERT_NE(UIGrownUpsCorner::OpenOne(), nullptr) << "four right answers open the grown-ups' corner";

    ASSERT_EQ(app->Step({}, frame_), App::Pass::Played);
    EXPECT_EQ(app->engine().activeSceneName(), firstScene) << "from " << scene;
    EXPECT_EQ(PlayOn(*app, 20 * 60), App::Pass::Ended);
    int code = -1;
    const std::string out = FinishReading(*app, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("passed by chance 1 times (at touch "), std::string::npos) << out;
    EXPECT_NE(out.find("; 2 segments; 0 errors logged, 0 outside pages opened\n"), std::string::npos) << out;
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

// A window another program destroyed ends the run at the next pass, running or paused, as a failed
// run whose one line says so, with what the game had not saved yet written first.
TEST_F(AppTest, AWindowLostToAnotherProgramEndsTheRunAsFailedWithTheProgressSaved) {
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        loss_ = WindowLoss::Intact;
        std::filesystem::remove_all(root_ / "prefs");
        auto app = MakeApp(Windowed(), true);
        EXPECT_EQ(app->Step({}, frame_), App::Pass::Played);
        if (paused) {
            EXPECT_EQ(app->Step({WindowEventOf(SDL_WINDOWEVENT_FOCUS_LOST)}, frame_), App::Pass::Paused);
        }
        app->engine().prefs().SetString("NOFIRSTPLAY", "true");  // set, and not saved yet
        loss_ = WindowLoss::Destroyed;
        EXPECT_EQ(app->Step({}, frame_), App::Pass::Failed);
        EXPECT_EQ(app->failure(), WindowLossLine(WindowLoss::Destroyed, true));
        EXPECT_NE(Read(root_ / "prefs" / "prefs.json").find("NOFIRSTPLAY"), std::string::npos);
        EXPECT_EQ(app->Finish(), 1);
    }
}

}  // namespace
}  // namespace quibo
