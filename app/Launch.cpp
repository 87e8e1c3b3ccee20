// The start-up order matters: hints before SDL_Init, ALSA silenced before SDL's audio looks at it,
// the video driver checked before a window is made, the kiosk's hints before the window exists.
#include "app/Launch.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/AlsaMessages.h"
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/DesktopWindow.h"
#include "app/ExitCode.h"
#include "app/ExitStatus.h"
#include "app/OutputPaths.h"
#include "app/SoundDrivers.h"
#include "app/StandardSystems.h"
#include "app/VideoDriver.h"
#include "app/WindowRules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "engine/audio/detail/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/detail/Graphics.h"
#include "game/config/GrownUps.h"

namespace quibo {

namespace {

// Asks SDL first and falls back to argv0 only when SDL cannot tell. SDL allocates the string it
// returns, so it is copied and then given back with SDL_free. In the fallback a relative argv0 is
// resolved against the current folder, and a failure there gives an empty string instead of an
// exception, because the error code overload is used.
std::string ProgramFolder(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir(base);
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    return std::filesystem::absolute(argv0, ec).parent_path().string();
}

// SDL and the image and font libraries: started together, shut down once, in reverse.
class SdlLibraries {
  public:
    // Empty when SDL started with a display the game can be seen on (or none was asked for).
    std::string Start(const AppOptions& opt, bool wantSound) {
        // SDL_SetHint sets at normal priority, so an environment variable of the same name still
        // wins over a start-up hint.
        for (const SdlHint& hint : StartupHints(opt)) SDL_SetHint(hint.name.c_str(), hint.value.c_str());
        if (opt.kiosk) KioskGuard::SetSdlHints();
        if (wantSound) {
            SilenceAlsaMessages();
            SkipAlsaWithoutSoundCards();
        }
        if (!opt.headless) SkipUnreachableVideoDrivers();
        // Headless leaves video out but keeps events and timers. Audio is not among the flags in
        // either case.
        const Uint32 flags = SDL_INIT_EVENTS | SDL_INIT_TIMER | (opt.headless ? 0 : SDL_INIT_VIDEO);
        if (SDL_Init(flags) != 0)
            return std::string("cannot open the display (") + SDL_GetError() +
                   "); use --headless to run without one";
        // Set before the driver check below: when that check refuses the driver, SDL is already
        // running and the destructor must still quit it. After a failed SDL_Init it stays false
        // and Shutdown does nothing.
        started_ = true;
        if (!opt.headless) {
            const char* driver = SDL_GetCurrentVideoDriver();
            // SDL_Init can succeed on a driver that shows nothing on a screen, so its success
            // alone does not mean the game can be seen.
            if (!driver || IsInvisibleVideoDriver(driver))
                return std::string("no display to show the game on (SDL found only its \"") +
                       (driver ? driver : "none") + "\" video driver); use --headless to run without one";
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        TTF_Init();
        return {};
    }
    // May be called more than once. LaunchGame hands it to App::Finish and the destructor calls it
    // again; clearing the flag first makes the later call do nothing.
    void Shutdown() {
        if (!started_) return;
        started_ = false;
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
    ~SdlLibraries() { Shutdown(); }

  private:
    bool started_ = false;
};

// Off-screen drawing, or the window as the options ask for it: its icon, full screen, a kiosk's hold.
std::unique_ptr<qe::Graphics> OpenGraphics(const AppOptions& opt, const std::string& dataDir,
                                           std::unique_ptr<DesktopWindow>& window) {
    // `window` stays null here, and also when the window cannot be opened.
    if (opt.headless) return qe::Graphics::Headless(opt.windowWidth, opt.windowHeight);
    auto graphics = qe::Graphics::OpenWindow("Quibo ABC", opt.windowWidth, opt.windowHeight, opt.windowWidth,
                                             opt.windowHeight, false);
    if (!graphics) return nullptr;
    window = std::make_unique<DesktopWindow>(graphics->window(), opt.kiosk);
    GameWindow& gameWindow = window->window();
    gameWindow.SetIcon((std::filesystem::path(dataDir) / "Icons" / "quibo-abc-128.png").string());
    if (opt.windowMode == AppOptions::WindowMode::Fullscreen) gameWindow.SetFullscreen(true);
    // Comes after the full-screen request, since Begin expects a window that has already been made
    // full screen.
    if (opt.kiosk) KioskGuard::Begin(gameWindow);
    int w = 0, h = 0;
    // Full screen can change the drawable size. With 1280x720 asked for on a 1920x1080 screen, the
    // output may now be 1920x1080, and the graphics must follow it. A size of zero is not passed
    // on.
    graphics->OutputSize(w, h);
    if (w > 0 && h > 0) graphics->Resize(w, h);
    return graphics;
}

// The local calendar day, days since 1 January 1970: the day the child's play time belongs to.
int LocalDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time the day is counted in UTC.
    if (!localtime_r(&now, &local)) return static_cast<int>(now / 86400);
    // Adding the offset before dividing moves the change of day to local midnight. At 23:30 UTC on
    // 1 January 1970 `now` is 84600; one hour east, (84600 + 3600) / 86400 gives day 1, while UTC
    // is still in day 0.
    return static_cast<int>((now + local.tm_gmtoff) / 86400);
}

// The grown-ups' settings the command line gives hold for this run; the saved ones stay as they are.
void ApplyGrownUpsOptions(const AppOptions& opt) {
    GrownUps::SetCalendar(LocalDay);
    GrownUps::RunOverrides run;
    // A negative number means no limit was given, so the field stays unset; 0 is passed on as a
    // limit.
    if (opt.timeLimitMinutes >= 0) run.dailyLimitMinutes = opt.timeLimitMinutes;
    if (opt.phonics) run.letterSounds = true;
    // A word that matches none of the three leaves run.letterCase unset.
    if (opt.lettersCase.value_or("") == "capital") run.letterCase = LetterCase::Capital;
    if (opt.lettersCase.value_or("") == "small") run.letterCase = LetterCase::Small;
    if (opt.lettersCase.value_or("") == "both") run.letterCase = LetterCase::Both;
    GrownUps::SetRunOverrides(run);
}

// --help, --version or a usage error: the answer and its exit status; nothing when the game is to run.
std::optional<int> AnswerWithoutRunning(const std::optional<AppOptions>& parsed, const std::string& error) {
    // A usage error goes to stderr with the help after it, while help that was asked for goes to
    // stdout. Help is tested before the version, so giving both prints only the help.
    if (!parsed) {
        std::fprintf(stderr, "quibo-abc: %s\n%s", error.c_str(), CommandLineHelp().c_str());
        return kExitCannotStart;
    }
    if (parsed->help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return kExitOk;
    }
    if (parsed->version) {
        std::printf("quibo-abc %s\n", QUIBO_VERSION);
        return kExitOk;
    }
    return std::nullopt;
}

}  // namespace

// Runs the checks that need no SDL first, so a bad option, a missing data folder or an unwritable
// output ends the run before a window appears. Later failures return early too and leave the
// clean-up to the destructors of the locals.
int LaunchGame(const std::vector<std::string>& args, const char* argv0, const std::string& compiledInAssets,
               std::function<double()> clock) {
    std::string error;
    const std::optional<AppOptions> parsed = ParseCommandLine(args, error);
    if (std::optional<int> code = AnswerWithoutRunning(parsed, error)) return *code;
    // `parsed` holds a value from here on: without one, the call above has already returned a
    // code.
    const AppOptions& opt = *parsed;
    const DataFolderResult data = FindDataFolder(opt.dataDir, ProgramFolder(argv0), compiledInAssets);
    if (data.path.empty()) return FailWith(kExitCannotStart, data.error);
    if (std::string why = CheckOutputPaths(opt); !why.empty()) return FailWith(kExitCannotStart, why);

    const bool wantSound = !opt.headless && !opt.mute;
    // Declared before the engine, the window and the graphics, so on an early return it is
    // destroyed after them and SDL is still up while they go.
    SdlLibraries sdl;
    if (std::string why = sdl.Start(opt, wantSound); !why.empty()) return FailWith(kExitCannotStart, why);

    qe::EngineOptions eo;
    eo.seed = opt.seedGiven ? opt.seed : static_cast<uint64_t>(SDL_GetPerformanceCounter());
    eo.dataDir = data.path;
    eo.prefsDir = opt.prefsDir.empty() ? qe::Prefs::DefaultFolder("Quibo", "QuiboABC") : opt.prefsDir;
    auto engine = std::make_unique<qe::Engine>(eo);
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<qe::Graphics> graphics = OpenGraphics(opt, data.path, window);
    if (!graphics)
        return FailWith(kExitCannotStart, std::string("cannot open a window (") + SDL_GetError() +
                                              "); use --headless to run without one");
    std::unique_ptr<qe::AudioDevice> audio;
    if (wantSound)
        audio = std::make_unique<qe::SdlAudioDevice>();
    else
        audio = std::make_unique<qe::NullAudioDevice>();
    // `graphics` and `audio` are empty after this call; the audio system is fetched from the
    // engine below.
    qe::InstallStandardSystems(*engine, std::move(graphics), std::move(audio));
    ApplyGrownUpsOptions(opt);
    auto* audioSystem = engine->GetSystem<qe::AudioSystem>();
    // Tried with the silent device as well, so recording does not depend on `wantSound`.
    if (!opt.recordAudio.empty() && audioSystem && !audioSystem->StartRecording(opt.recordAudio))
        return FailWith(kExitCannotStart,
                        "cannot record audio to " + opt.recordAudio + " (see the line above)");

    App app(opt, std::move(engine), std::move(window), std::move(clock));
    app.SetSoundWanted(wantSound);
    if (!app.Start()) return FailWith(kExitRunFailed, "no scene to start (see the lines above)");
    if (opt.headless) qe::Log::Debug("running headless: no window, silent audio");
    app.Run();
    // Finish receives the shutdown as a callback, so SDL can be stopped from inside it instead of
    // only when `sdl` goes out of scope.
    return app.Finish([&sdl] { sdl.Shutdown(); });
}

}  // namespace quibo
