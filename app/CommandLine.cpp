// Command-line parsing with strict number checks (no silent zeros from typos).
#include "app/CommandLine.h"

#include <charconv>

namespace quibo {

namespace {

// Turns the argument list into an AppOptions in one pass, then refuses combinations of options
// that contradict each other. The small parsers each take one value's text and report success as a
// bool, writing their result only when the whole text is valid, so ParseCommandLine can add the
// message that suits the option. ParseTap and ParseSize cut their text at the separators and leave
// the numbers to ParseLong and ParseDouble, while ParseLetters does the same with ParseLetter.
// Parsing stops at the first error, and nothing here opens a file or starts the game.
bool ParseLong(const std::string& s, long min, long max, long& out) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The end pointer must reach the end of the text, so "12abc" fails although from_chars reads
    // 12 from it. An empty text, a leading space or a plus sign fails in from_chars itself. A
    // minus sign does parse, so negative numbers are turned away by `min`.
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// Accepts a number from 0 to 1e7 that fills the whole text. std::stod throws when there is no
// number or the value is out of a double's range, and the catch turns both into a plain false.
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        // Written as !(v >= 0.0) rather than v < 0.0 because stod also reads "nan", for which
        // every ordering comparison is false. "inf" falls to the upper limit.
        if (used != s.size() || !(v >= 0.0) || v > 1e7) return false;
        out = v;
        return true;
    } catch (...) {
        return false;
    }
}

// "X,Y@SECONDS", e.g. "512,600@3.5".
bool ParseTap(const std::string& s, AppOptions::Tap& tap) {
    size_t comma = s.find(','), at = s.find('@');
    if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
    long x, y;
    double t;
    // A second comma or at sign needs no test of its own: it ends up inside one of the pieces, and
    // the number check there refuses it. The three locals are read only when all three parses
    // succeeded.
    if (!ParseLong(s.substr(0, comma), 0, 16384, x) ||
        !ParseLong(s.substr(comma + 1, at - comma - 1), 0, 16384, y) || !ParseDouble(s.substr(at + 1), t))
        return false;
    // Pixel positions up to 16384 are exact in a float, so the cast loses nothing.
    tap = {static_cast<float>(x), static_cast<float>(y), t};
    return true;
}

// Splits at the first lower-case x, so "1280x800" gives 1280 and 800. Both sides are parsed into
// locals first, which keeps `w` and `h` unchanged when only one of them is valid.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long lw, lh;
    if (!ParseLong(s.substr(0, x), 64, 16384, lw) || !ParseLong(s.substr(x + 1), 64, 16384, lh)) return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// One letter of the alphabet, either case, as 0 (A) to 25 (Z).
bool ParseLetter(const std::string& s, int& out) {
    if (s.size() != 1) return false;
    char c = s[0];
    // Lower case is folded to upper first, so one range test covers both: 'c' becomes 'C' and
    // gives 2.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return false;
    out = c - 'A';
    return true;
}

// "C,K,Z": letters from A to Z, either case, each once at most.
bool ParseLetters(const std::string& s, std::vector<int>& out) {
    std::vector<int> letters;
    size_t start = 0;
    // The test is <= so that a trailing comma is noticed: for "C," the second round starts at 2,
    // the size of the text, takes an empty piece and fails in ParseLetter. An empty text fails the
    // same way in the first round.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        std::string one = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int letter;
        if (!ParseLetter(one, letter)) return false;
        // Letters are compared after folding, so "C,c" counts as a duplicate. The list holds at
        // most 26 entries, which keeps a linear search cheap.
        for (int seen : letters)
            if (seen == letter) return false;
        letters.push_back(letter);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // `out` is assigned only after the last piece passed; "C,K,Z" gives 2, 10, 25 in the order
    // typed.
    out = letters;
    return !out.empty();
}

}  // namespace

// The defaults named in this text, 1024x768 and every 30 frames, are written by hand and must be
// kept equal to the initial values in AppOptions.
std::string CommandLineHelp() {
    return "usage: quibo-abc [options]\n"
           "  -w, --windowed          a resizable 1024x768 window instead of full screen\n"
           "  -f, --fullscreen        desktop full screen (the default)\n"
           "      --kiosk             full screen that close, Alt+F4 and F11 cannot end; a parent leaves\n"
           "                          through the exit button behind the grown-ups' question\n"
           "      --window WxH        window size, e.g. --window 1280x800\n"
           "      --headless          no window, no audio device: draws off-screen and mixes silently\n"
           "      --frames N          stop after N frames\n"
           "      --seconds S         stop after S seconds of game time\n"
           "      --screenshot PATH   write the last frame as a PNG\n"
           "      --screenshots DIR   write frames as PNGs into DIR (made if missing)\n"
           "      --every N           ... every N frames (default 30)\n"
           "      --record-audio PATH.wav   record what is played\n"
           "      --mute              no sound\n"
           "      --seed N            seed of the random source (runs repeat exactly)\n"
           "      --tap X,Y@S         tap the game screen at pixel (X, Y) after S seconds (repeatable)\n"
           "      --scene NAME        start in this scene instead of the first of the build\n"
           "      --letter L          start in the lesson of letter L (A to Z, either case)\n"
           "      --data DIR          the game's data folder (default: found beside the program)\n"
           "      --prefs DIR         where the preferences file lives (default: the user's preference "
           "folder)\n"
           "      --autoplay          play the whole road by pointer, A to Z, and report each lesson;\n"
           "                          exit 0 only when every lesson was finished\n"
           "      --autoplay-rounds R play the letters R times (each letter's two words take two rounds)\n"
           "      --autoplay-letters L,L,...  only these letters, in this order (e.g. C,K,Z)\n"
           "      --autoplay-child    play like a young child: misses, wrong frames, stray taps, pauses,\n"
           "                          and now and then leaving a lesson and coming back to it\n"
           "      --monkey S          S seconds of game time of random taps, drags and arrow keys; exit 0\n"
           "                          only when no error was logged and no outside page was asked for\n"
           "      --stats             at exit, print frame times, peak memory, draw calls and audio timing\n"
           "  -h, --help              this text\n"
           "      --version           the game's version\n";
}

// Options are applied from left to right, so a repeated one replaces its earlier value, except
// --tap, which adds to a list. The combination checks wait until the loop has ended, which makes
// them independent of the order of the options. `error` is left as it was on success.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the current option. It captures `i` by reference and moves it
        // on, so the loop does not read the value as an option afterwards. The next argument is
        // taken as it stands, even when it starts with a dash.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-w" || a == "--windowed")
            o.windowMode = AppOptions::WindowMode::Windowed;
        else if (a == "-f" || a == "--fullscreen")
            o.windowMode = AppOptions::WindowMode::Fullscreen;
        else if (a == "--kiosk")
            o.kiosk = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--mute")
            o.mute = true;
        else if (a == "--stats")
            o.stats = true;
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--autoplay-child")
            o.autoplay = o.autoplayChild = true;
        else if (a == "-h" || a == "--help")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window expects WIDTHxHEIGHT, each from 64 to 16384, e.g. 1280x800";
                return std::nullopt;
            }
            // A size implies a window, but a later --fullscreen still wins: "--window 800x600
            // --fullscreen" ends full screen with 800 and 600 kept in the size fields.
            o.windowMode = AppOptions::WindowMode::Windowed;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // 0 is accepted and differs from the default of -1, which stands for no limit.
            if (!ParseLong(v, 0, 100000000, o.frames)) {
                error = "--frames expects a whole number";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            if (!ParseDouble(v, o.seconds)) {
                error = "--seconds expects a number of seconds";
                return std::nullopt;
            }
        } else if (a == "--every") {
            if (!value(v)) return std::nullopt;
            long n;
            // The lower limit of 1 keeps a frame interval of zero out of the options.
            if (!ParseLong(v, 1, 1000000, n)) {
                error = "--every expects a whole number of frames, at least 1";
                return std::nullopt;
            }
            o.every = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            long n;
            // The upper limit fits a long of 32 bits as well as one of 64.
            if (!ParseLong(v, 0, 0x7fffffffL, n)) {
                error = "--seed expects a whole number";
                return std::nullopt;
            }
            o.seed = static_cast<uint64_t>(n);
            // Tells an explicit "--seed 0" from the default, which is also 0.
            o.seedGiven = true;
        } else if (a == "--tap") {
            if (!value(v)) return std::nullopt;
            AppOptions::Tap tap;
            if (!ParseTap(v, tap)) {
                error = "--tap expects X,Y@SECONDS in game-screen pixels, e.g. 512,600@3.5";
                return std::nullopt;
            }
            o.taps.push_back(tap);
        } else if (a == "--autoplay-rounds") {
            if (!value(v)) return std::nullopt;
            long n;
            if (!ParseLong(v, 1, 10000, n)) {
                error = "--autoplay-rounds expects a whole number from 1 to 10000";
                return std::nullopt;
            }
            // Asking for rounds, or for certain letters below, already means autoplay, so
            // --autoplay need not be typed too. The conflict checks after the loop then apply to
            // these options as well.
            o.autoplay = true;
            o.autoplayRounds = static_cast<int>(n);
        } else if (a == "--autoplay-letters") {
            if (!value(v)) return std::nullopt;
            if (!ParseLetters(v, o.autoplayLetters)) {
                error =
                    "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. "
                    "C,K,Z";
                return std::nullopt;
            }
            o.autoplay = true;
        } else if (a == "--monkey") {
            if (!value(v)) return std::nullopt;
            // ParseDouble lets 0 through, so it is refused here: the check against --autoplay
            // below recognises a monkey run by a value above 0.
            if (!ParseDouble(v, o.monkeySeconds) || o.monkeySeconds <= 0.0) {
                error = "--monkey expects a number of seconds above 0";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            // Paths go straight into the options without a look at the disk; CheckOutputPaths
            // probes the output ones.
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--screenshots") {
            if (!value(o.screenshotsDir)) return std::nullopt;
        } else if (a == "--record-audio") {
            if (!value(o.recordAudio)) return std::nullopt;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--letter") {
            if (!value(v)) return std::nullopt;
            if (!ParseLetter(v, o.letter)) {
                error = "--letter expects one letter from A to Z, e.g. --letter C";
                return std::nullopt;
            }
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--prefs") {
            if (!value(o.prefsDir)) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // A kiosk is the whole screen of a real display: a window or an off-screen run would quietly
    // not be one.
    if (o.kiosk && o.windowMode == AppOptions::WindowMode::Windowed) {
        // Only the final window mode counts, so "--windowed --fullscreen --kiosk" passes.
        error = "--kiosk is always full screen; leave out --windowed and --window";
        return std::nullopt;
    }
    if (o.autoplay && o.monkeySeconds > 0.0) {
        error = "--autoplay and --monkey are two different players; choose one";
        return std::nullopt;
    }
    // An unset letter is -1, so 0, the letter A, has to count as given.
    if (o.autoplay && (o.letter >= 0 || !o.scene.empty() || !o.taps.empty())) {
        error =
            "--autoplay starts from the logo and finds its own way; leave out --letter, --scene and --tap";
        return std::nullopt;
    }
    if (o.kiosk && o.headless) {
        error = "--kiosk needs a display; it cannot be combined with --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace quibo
