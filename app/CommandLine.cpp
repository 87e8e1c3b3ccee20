// Command-line parsing from the option table, with strict number checks (no silent zeros from typos).
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace quibo {

namespace {

using Opts = AppOptions;
using Value = OptionValue;
using Mode = AppOptions::WindowMode;

// Shared ceiling for --seconds, --monkey and the time part of --tap, about 115 days of game time.
// It also turns away an infinite value, which std::stod accepts as a number.
constexpr double kLongestSeconds = 1e7;
// Limits both the sides of --window and the coordinates of --tap. The error text of --window
// spells out 16384 by hand, so a change here has to be made there too.
constexpr long kLargestPixel = 16384;

// The whole text must be one decimal number within [min, max]. std::from_chars skips no spaces and
// takes no plus sign; it reports empty text and overflow through ec, and the pointer check catches
// leftovers, so "12x" fails because parsing stops at the x. `out` is written only on success.
bool ParseLong(const std::string& s, long min, long max, long& out) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// std::stod throws on empty text, on text that is no number and on values out of range, so the
// catch turns those into a plain refusal. `used` catches trailing text: "3.5s" uses 3 of 4
// characters. With aboveMin the lower bound itself is refused, which is why --monkey 0 fails while
// --seconds 0 passes.
bool ParseDouble(const std::string& s, double min, double max, bool aboveMin, double& out) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        // Written so that NaN fails every comparison and is refused.
        if (used != s.size() || !(v >= min) || v > max || (aboveMin && !(v > min))) return false;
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
    if (!ParseLong(s.substr(0, comma), 0, kLargestPixel, x) ||
        !ParseLong(s.substr(comma + 1, at - comma - 1), 0, kLargestPixel, y) ||
        !ParseDouble(s.substr(at + 1), 0.0, kLongestSeconds, false, t))
        return false;
    // Reached only when all three parts have parsed, so a refused text leaves `tap` untouched and
    // x, y and t are never read unset.
    tap = {static_cast<float>(x), static_cast<float>(y), t};
    return true;
}

// Splits at the first lowercase 'x'. A second one, as in "800x600x2", stays in the height part and
// makes ParseLong refuse it. Neither side is stored unless both are valid.
bool ParseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    long lw, lh;
    if (!ParseLong(s.substr(0, x), 64, kLargestPixel, lw) ||
        !ParseLong(s.substr(x + 1), 64, kLargestPixel, lh))
        return false;
    // Narrowing to int loses nothing, since both values are already known to lie from 64 to 16384.
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

// One letter of the alphabet, either case, as 0 (A) to 25 (Z).
bool ParseLetter(const std::string& s, int& out) {
    // Refuses empty text as well as longer text, so s[0] below exists. This is also what rejects
    // the empty pieces that ParseLetters cuts out of "C,,K".
    if (s.size() != 1) return false;
    char c = s[0];
    // Folds small letters onto capitals before the range check: 'c' becomes 'C', which is returned
    // as 2.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return false;
    out = c - 'A';
    return true;
}

// "C,K,Z": letters from A to Z, either case, each once at most.
bool ParseLetters(const std::string& s, std::vector<int>& out) {
    std::vector<int> letters;
    size_t start = 0;
    // The bound is <= so that a trailing comma is noticed: for "C," start becomes 2, equal to the
    // size, substr gives an empty piece and ParseLetter refuses it. Empty text fails the same way
    // on the first pass.
    while (start <= s.size()) {
        size_t comma = s.find(',', start);
        std::string one = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int letter;
        if (!ParseLetter(one, letter)) return false;
        // Compares the folded numbers, so "C,c" counts as a repeat. The check also keeps the list
        // at 26 entries or fewer.
        for (int seen : letters)
            if (seen == letter) return false;
        letters.push_back(letter);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Assigned only after the full list has passed, so a bad letter late in the text leaves the
    // caller's list as it was.
    out = letters;
    return !out.empty();
}

// The option's kind decides which field of `v` is filled, and the row's apply function must read
// that same field. Only Whole and Seconds use the min and max of the row; Size and Tap have their
// limits built into their parsers.
bool ParseValue(const CommandLineOption& option, const std::string& text, Value& v) {
    switch (option.kind) {
        case ValueKind::None:
            return true;
        case ValueKind::Whole:
            return ParseLong(text, static_cast<long>(option.min), static_cast<long>(option.max), v.whole);
        case ValueKind::Seconds:
            return ParseDouble(text, option.min, option.max, option.aboveMin, v.seconds);
        case ValueKind::Size:
            return ParseSize(text, v.width, v.height);
        case ValueKind::Tap:
            return ParseTap(text, v.tap);
        case ValueKind::Letter:
            return ParseLetter(text, v.letter);
        case ValueKind::Letters:
            return ParseLetters(text, v.letters);
        case ValueKind::Text:
            // Text is accepted as it stands, even when empty. A fixed choice of words, such as
            // that of --letters-case, is therefore checked later among the conflicts.
            v.text = text;
            return true;
    }
    // Every case above returns, so only a kind without a case gets here, and it is refused.
    return false;
}

// Rules between options, checked once every option is read.
struct Conflict {
    // Returns true when the options clash, not when they are fine. As a plain function pointer it
    // takes only lambdas without captures.
    bool (*holds)(const Opts&);
    const char* error;
};
// The rules are tried in this order and the first that holds supplies the message. They see only
// the final options: "--windowed --kiosk --fullscreen" passes, because the later mode has replaced
// the earlier one.
const Conflict kConflicts[] = {
    // A kiosk is the whole screen of a real display: a window or an off-screen run would quietly
    // not be one.
    {[](const Opts& o) { return o.kiosk && o.windowMode == Mode::Windowed; },
     "--kiosk is always full screen; leave out --windowed and --window"},
    {[](const Opts& o) { return o.autoplay && o.monkeySeconds > 0.0; },
     "--autoplay and --monkey are two different players; choose one"},
    {[](const Opts& o) { return o.autoplay && (o.letter >= 0 || !o.scene.empty() || !o.taps.empty()); },
     "--autoplay starts from the logo and finds its own way; leave out --letter, --scene and --tap"},
    {[](const Opts& o) { return o.kiosk && o.headless; },
     "--kiosk needs a display; it cannot be combined with --headless"},
    {[](const Opts& o) {
         // The test for a given value must come first, since the comparisons dereference it. Not
         // giving the option is fine; the match is exact, so "Small" is refused.
         return o.lettersCase && *o.lettersCase != "capital" && *o.lettersCase != "small" &&
                *o.lettersCase != "both";
     },
     "--letters-case expects capital, small or both"},
};

// --help's layout: the options, then their text from this column on.
constexpr size_t kHelpColumn = 26;

}  // namespace

// The one table behind both parsing and --help, whose order follows the rows. It is built on the
// first call and kept for the rest of the program, so references and pointers to its rows stay
// valid. The fields of a row must be written in the order the struct declares them.
const std::vector<CommandLineOption>& CommandLineOptions() {
    static const std::vector<CommandLineOption> table = {
        {.name = "--windowed",
         .shortName = "-w",
         .help = "a resizable 1024x768 window instead of full screen",
         .apply = [](Opts& o, const Value&) { o.windowMode = Mode::Windowed; }},
        {.name = "--fullscreen",
         .shortName = "-f",
         .help = "desktop full screen (the default)",
         .apply = [](Opts& o, const Value&) { o.windowMode = Mode::Fullscreen; }},
        {.name = "--kiosk",
         .help = "full screen that close, Alt+F4 and F11 cannot end; a parent leaves\n"
                 "through the exit button behind the grown-ups' question",
         .apply = [](Opts& o, const Value&) { o.kiosk = true; }},
        {.name = "--window",
         .kind = ValueKind::Size,
         .valueName = "WxH",
         .help = "window size, e.g. --window 1280x800",
         .error = "--window expects WIDTHxHEIGHT, each from 64 to 16384, e.g. 1280x800",
         .apply =
             [](Opts& o, const Value& v) {
                 // Giving a size also chooses windowed mode, so --window needs no --windowed
                 // beside it. A later --fullscreen changes the mode back but leaves the size
                 // stored.
                 o.windowWidth = v.width;
                 o.windowHeight = v.height;
                 o.windowMode = Mode::Windowed;
             }},
        {.name = "--headless",
         .help = "no window, no audio device: draws off-screen and mixes silently",
         .apply = [](Opts& o, const Value&) { o.headless = true; }},
        {.name = "--frames",
         .kind = ValueKind::Whole,
         .valueName = "N",
         .min = 0,
         .max = 100000000,
         .help = "stop after N frames",
         .error = "--frames expects a whole number",
         .apply = [](Opts& o, const Value& v) { o.frames = v.whole; }},
        {.name = "--seconds",
         .kind = ValueKind::Seconds,
         .valueName = "S",
         .min = 0,
         .max = kLongestSeconds,
         .help = "stop after S seconds of game time",
         .error = "--seconds expects a number of seconds",
         .apply = [](Opts& o, const Value& v) { o.seconds = v.seconds; }},
        {.name = "--screenshot",
         .kind = ValueKind::Text,
         .valueName = "PATH",
         .help = "write the last frame as a PNG",
         .apply = [](Opts& o, const Value& v) { o.screenshot = v.text; }},
        {.name = "--screenshots",
         .kind = ValueKind::Text,
         .valueName = "DIR",
         .help = "write frames as PNGs into DIR (made if missing)",
         .apply = [](Opts& o, const Value& v) { o.screenshotsDir = v.text; }},
        {.name = "--every",
         .kind = ValueKind::Whole,
         .valueName = "N",
         .min = 1,
         .max = 1000000,
         .help = "... every N frames (default 30)",
         .error = "--every expects a whole number of frames, at least 1",
         .apply = [](Opts& o, const Value& v) { o.every = static_cast<int>(v.whole); }},
        {.name = "--record-audio",
         .kind = ValueKind::Text,
         .valueName = "PATH.wav",
         .help = "record what is played",
         .apply = [](Opts& o, const Value& v) { o.recordAudio = v.text; }},
        {.name = "--mute", .help = "no sound", .apply = [](Opts& o, const Value&) { o.mute = true; }},
        {.name = "--seed",
         .kind = ValueKind::Whole,
         .valueName = "N",
         .min = 0,
         .max = 0x7fffffff,
         .help = "seed of the random source (runs repeat exactly)",
         .error = "--seed expects a whole number",
         .apply =
             [](Opts& o, const Value& v) {
                 // The row's minimum of 0 keeps negative numbers out, so the cast to unsigned
                 // cannot wrap.
                 o.seed = static_cast<uint64_t>(v.whole);
                 // Lets a seed the user typed, 0 included, be told apart from no seed at all.
                 o.seedGiven = true;
             }},
        {.name = "--tap",
         .kind = ValueKind::Tap,
         .valueName = "X,Y@S",
         .help = "tap the game screen at pixel (X, Y) after S seconds (repeatable)",
         .error = "--tap expects X,Y@SECONDS in game-screen pixels, e.g. 512,600@3.5",
         .apply = [](Opts& o, const Value& v) { o.taps.push_back(v.tap); }},
        {.name = "--scene",
         .kind = ValueKind::Text,
         .valueName = "NAME",
         .help = "start in this scene instead of the first of the build",
         .apply = [](Opts& o, const Value& v) { o.scene = v.text; }},
        {.name = "--letter",
         .kind = ValueKind::Letter,
         .valueName = "L",
         .help = "start in the lesson of letter L (A to Z, either case)",
         .error = "--letter expects one letter from A to Z, e.g. --letter C",
         .apply = [](Opts& o, const Value& v) { o.letter = v.letter; }},
        {.name = "--data",
         .kind = ValueKind::Text,
         .valueName = "DIR",
         .help = "the game's data folder (default: found beside the program)",
         .apply = [](Opts& o, const Value& v) { o.dataDir = v.text; }},
        {.name = "--prefs",
         .kind = ValueKind::Text,
         .valueName = "DIR",
         .help = "where the preferences file lives (default: the user's preference folder)",
         .apply = [](Opts& o, const Value& v) { o.prefsDir = v.text; }},
        {.name = "--time-limit",
         .kind = ValueKind::Whole,
         .valueName = "MIN",
         .min = 0,
         .max = 1440,
         .help = "a daily time limit of MIN minutes for this run (0: none), not saved",
         .error = "--time-limit expects a whole number of minutes from 0 to 1440",
         .apply = [](Opts& o, const Value& v) { o.timeLimitMinutes = static_cast<int>(v.whole); }},
        {.name = "--phonics",
         .help = "the pieces say their letter's sound instead of its name (this run)",
         .apply = [](Opts& o, const Value&) { o.phonics = true; }},
        {.name = "--letters-case",
         .kind = ValueKind::Text,
         .valueName = "capital|small|both",
         .help = "which letters a lesson shows (this run)",
         .apply = [](Opts& o, const Value& v) { o.lettersCase = v.text; }},
        {.name = "--autoplay",
         .help = "play the whole road by pointer, A to Z, and report each lesson;\n"
                 "exit 0 only when every lesson was finished",
         .apply = [](Opts& o, const Value&) { o.autoplay = true; }},
        {.name = "--autoplay-rounds",
         .kind = ValueKind::Whole,
         .valueName = "R",
         .min = 1,
         .max = 10000,
         .help = "play the letters R times (each letter's two words take two rounds)",
         .error = "--autoplay-rounds expects a whole number from 1 to 10000",
         .apply =
             [](Opts& o, const Value& v) {
                 // Turns autoplay on by itself, so the option works alone and falls under the same
                 // conflict rules as --autoplay.
                 o.autoplay = true;
                 o.autoplayRounds = static_cast<int>(v.whole);
             }},
        {.name = "--autoplay-letters",
         .kind = ValueKind::Letters,
         .valueName = "L,L,...",
         .help = "only these letters, in this order (e.g. C,K,Z)",
         .error = "--autoplay-letters expects letters from A to Z separated by commas, each once, e.g. C,K,Z",
         .apply =
             [](Opts& o, const Value& v) {
                 // Implies autoplay, as the rounds do. The list is replaced, not extended: a
                 // second --autoplay-letters wins over the first, whereas each --tap adds one more
                 // tap.
                 o.autoplay = true;
                 o.autoplayLetters = v.letters;
             }},
        {.name = "--autoplay-child",
         .help = "play like a young child: misses, wrong frames, stray taps, pauses,\n"
                 "and now and then leaving a lesson and coming back to it",
         .apply = [](Opts& o, const Value&) { o.autoplay = o.autoplayChild = true; }},
        {.name = "--monkey",
         .kind = ValueKind::Seconds,
         .valueName = "S",
         .min = 0,
         .max = kLongestSeconds,
         .aboveMin = true,
         .help = "S seconds of game time of random taps, drags and arrow keys; exit 0\n"
                 "only when no error was logged and no outside page was asked for",
         .error = "--monkey expects a number of seconds above 0",
         .apply = [](Opts& o, const Value& v) { o.monkeySeconds = v.seconds; }},
        {.name = "--stats",
         .help = "at exit, print frame times, peak memory, draw calls and audio timing",
         .apply = [](Opts& o, const Value&) { o.stats = true; }},
        {.name = "--help",
         .shortName = "-h",
         .help = "this text",
         .apply = [](Opts& o, const Value&) { o.help = true; }},
        {.name = "--version",
         .help = "the game's version",
         .apply = [](Opts& o, const Value&) { o.version = true; }},
    };
    return table;
}

std::string CommandLineHelp() {
    std::string text = "usage: quibo-abc [options]\n";
    for (const CommandLineOption& option : CommandLineOptions()) {
        std::string left = "  ";
        // Options without a short name get four spaces, the width of "-w, ", so the long names
        // line up. "  -w, --windowed" is 16 characters and is padded to 26, while --letters-case
        // with its value name reaches 39 and its help starts at column 41.
        left.append(option.shortName).append(option.shortName.empty() ? "    " : ", ").append(option.name);
        if (option.kind != ValueKind::None) left.append(" ").append(option.valueName);
        // A long option pushes its text along rather than running into it.
        left.resize(std::max(kHelpColumn, left.size() + 2), ' ');
        std::string_view help = option.help;
        // Prints one output line for each line of the help text. On the last piece find gives
        // npos, which is clipped to the size, so start ends one past it and the loop stops. Later
        // lines are indented to the fixed column, even under an option that pushed its first line
        // further right.
        for (size_t start = 0; start <= help.size();) {
            size_t end = std::min(help.find('\n', start), help.size());
            text += (start == 0 ? left : std::string(kHelpColumn, ' '));
            text.append(help.substr(start, end - start)).append("\n");
            start = end + 1;
        }
    }
    return text;
}

// Expects the arguments without the program's name, since the first item is already read as an
// option. Options apply from left to right, so a later one overrides an earlier one that sets the
// same field. On failure it returns nothing and puts one message in `error`. --help and --version
// only set flags here, so a mistake elsewhere on the line is still reported.
std::optional<AppOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& typed = args[i];
        const CommandLineOption* option = nullptr;
        // Names must match exactly: abbreviations and the "--window=800x600" form are unknown
        // options. The check for an empty short name keeps an empty argument from matching the
        // rows that have none.
        for (const CommandLineOption& row : CommandLineOptions())
            if (typed == row.name || (!row.shortName.empty() && typed == row.shortName)) option = &row;
        if (!option) {
            error = "unknown option " + typed;
            return std::nullopt;
        }
        // Made anew for each option, so no value carries over from the one before.
        OptionValue value;
        if (option->kind != ValueKind::None) {
            // The next argument is taken as the value whatever it looks like: "--scene --mute"
            // asks for a scene named "--mute".
            if (i + 1 >= args.size()) {
                error = typed + " needs a value";
                return std::nullopt;
            }
            // The increment steps over the value, so the loop does not read it as an option next.
            // Text values cannot fail here, which is why their rows have no error message.
            if (!ParseValue(*option, args[++i], value)) {
                error = option->error;
                return std::nullopt;
            }
        }
        option->apply(o, value);
    }
    // Runs after the last argument so that a clash is found whichever way round the two options
    // were typed.
    for (const Conflict& conflict : kConflicts)
        if (conflict.holds(o)) {
            error = conflict.error;
            return std::nullopt;
        }
    return o;
}

}  // namespace quibo
