// The game's command line: one table of options from which parsing and --help both come (README and
// the man page are checked against it), with every error worded for the person typing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quibo {

struct AppOptions {
    enum class WindowMode { Fullscreen, Windowed };
    WindowMode windowMode = WindowMode::Fullscreen;
    int windowWidth = 1024;
    int windowHeight = 768;
    bool headless = false;
    // Full screen that the window's close, Alt+F4 and the full-screen keys cannot end; a parent
    // leaves through the exit button behind the parental gate.
    bool kiosk = false;
    long frames = -1;       // stop after this many frames; -1: run until closed
    double seconds = -1.0;  // stop after this much game time
    std::string screenshot;
    std::string screenshotsDir;
    int every = 30;
    std::string recordAudio;
    bool mute = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;
    // The lesson to start in: 0 (A) to 25 (Z), or -1. Without --scene it starts the gameplay scene.
    int letter = -1;
    std::string dataDir;
    std::string prefsDir;
    // The grown-ups' settings for this run only (never saved over a parent's own): a daily limit in
    // minutes (-1: the saved one; 0: none), letter sounds, and "capital", "small" or "both".
    int timeLimitMinutes = -1;
    bool phonics = false;
    std::optional<std::string> lettersCase;
    // Scripted taps: at game-screen pixel (x, y) once `atSeconds` of run time have passed.
    struct Tap {
        float x, y;
        double atSeconds;
    };
    std::vector<Tap> taps;
    // The autoplay player: the whole road by pointer, these letters (0 to 25; empty: all 26) this many
    // times, as a tidy player or as a clumsy child.
    bool autoplay = false;
    int autoplayRounds = 1;
    bool autoplayChild = false;
    std::vector<int> autoplayLetters;
    double monkeySeconds = -1.0;  // the monkey's game time; -1: no monkey
    bool stats = false;           // print the run's frame times, memory, draw calls and audio timing at exit
    bool help = false;
    bool version = false;
};

// What an option's value must look like.
enum class ValueKind {
    None,     // a switch: no value
    Whole,    // a whole number in [min, max]
    Seconds,  // a number of seconds in [min, max] (above min when `aboveMin`)
    Size,     // WIDTHxHEIGHT, each from 64 to 16384
    Tap,      // X,Y@SECONDS: pixels from 0 to 16384, seconds as for Seconds from 0
    Letter,   // one letter, either case
    Letters,  // letters separated by commas, each once
    Text,     // any text: a path, a scene's name
};

// An option's value once it passed its kind's checks.
struct OptionValue {
    long whole = 0;
    double seconds = 0.0;
    int width = 0, height = 0;
    AppOptions::Tap tap{};
    int letter = -1;
    std::vector<int> letters;
    std::string text;
};

// One row of the table.
struct CommandLineOption {
    std::string_view name{};       // "--frames"
    std::string_view shortName{};  // "-w", or empty
    ValueKind kind = ValueKind::None;
    std::string_view valueName{};  // what --help, README and the man page call the value: "N"
    double min = 0, max = 0;       // Whole and Seconds
    bool aboveMin = false;
    std::string_view help{};   // --help's text; a '\n' starts a continuation line
    std::string_view error{};  // the line for a value that is not of its kind
    void (*apply)(AppOptions&, const OptionValue&) = nullptr;
};

// Every option, in the order --help lists them.
const std::vector<CommandLineOption>& CommandLineOptions();

// Parses argv (without the program name). On an error returns nothing and sets `error` to one line
// naming the option.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
// The usage text printed by --help (and after a usage error): one entry per option of the table.
std::string CommandLineHelp();

}  // namespace quibo
