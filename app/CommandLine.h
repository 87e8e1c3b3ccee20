// The game's command line: parsed into options, with every error worded for the person typing it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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

// Parses argv (without the program name). On an error returns nothing and sets `error` to one line
// naming the option.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
// The usage text printed by --help (and after a usage error): one line per option.
std::string CommandLineHelp();

}  // namespace quibo
