// The built game as a person starting it meets it: each way it cannot start is one line of ours and
// its documented exit status, never a hang or an invisible process.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"

// Runs the built game as a child process and judges it by its exit status and its combined output.
// RunGame builds the environment and arguments, spawns the game with both output streams on one
// pipe, reads until the pipe closes or the time limit forces a kill, then collects the status.
// GameLines picks the relevant lines out of that output. The tests work in a scratch folder, with
// small made-up data folders for the start-up cases and the source tree's assets for the player
// runs.
extern char** environ;

namespace quibo {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    // Stays -1 too when the pipe or the spawn fails, so such a run cannot match an expected
    // status, which is 0, 1 or 2.
    int exitCode = -1;   // -1: killed (it did not end by itself)
    std::string output;  // stdout and stderr together
};

// Starts the game with `args` and the environment changed by `env` (an empty value removes the
// variable), and waits for it. A game still running after `limit` is killed and reported as such.
GameRun RunGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                std::chrono::seconds limit = std::chrono::seconds(120)) {
    // Keyed by name so that a change from `env` replaces the inherited entry instead of adding a
    // second one for the same variable.
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string kv(*e);
        // Only the first "=" separates name and value: "A=b=c" becomes the name "A" with the value
        // "b=c". An entry without one is dropped.
        size_t eq = kv.find('=');
        if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : env) {
        if (v.empty())
            vars.erase(k);
        else
            vars[k] = v;
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : vars) envStrings.push_back(k + "=" + v);
    // The pointers are taken only after envStrings is complete. A later push_back could move the
    // strings and leave them dangling. The same order is kept for argStrings and argv.
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    // posix_spawn finds the end of both arrays by their null pointer.
    envp.push_back(nullptr);
    // By convention the first argument is the program itself; it also serves as the path to spawn.
    std::vector<std::string> argStrings = {QUIBO_GAME_BINARY};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    GameRun run;
    int fds[2];
    // The close-on-exec flag shuts both original ends in the child when the game starts. The
    // copies that dup2 makes on stdout and stderr do not inherit the flag, so they stay open.
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end. While it stayed open, the read below would never
    // report end of file and the loop would not finish after the game exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        run.output = "could not start " + argStrings[0];
        return run;
    }
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    for (;;) {
        // The 200 ms timeout wakes the loop even when the game prints nothing, so a silent hang
        // still reaches the limit check.
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char buf[4096];
            ssize_t n = read(fds[0], buf, sizeof buf);
            // Zero means that no process holds the write end any more, which is the normal way
            // out; a read error ends the loop as well.
            if (n <= 0) break;
            run.output.append(buf, static_cast<size_t>(n));
        }
        // After the kill the loop goes on, to collect what is still in the pipe until it closes.
        // The flag keeps the signal from being sent again on each pass.
        if (!killed && std::chrono::steady_clock::now() > giveUp) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(fds[0]);
    int status = 0;
    // Waiting comes after the reading: a game blocked on a full pipe would never exit if nobody
    // emptied it. The call also reaps the child.
    waitpid(pid, &status, 0);
    // A game ended by a signal, whether this kill or a crash of its own, has no exit status and is
    // reported as -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Lines that are the game's own (sanitizer reports and the like are not counted as the game's).
std::vector<std::string> GameLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("quibo-abc: ", 0) == 0 || line.rfind("[", 0) == 0) lines.push_back(line);
    return lines;
}

using GameProcessTest = test::ScratchFolderTest;

TEST_F(GameProcessTest, EachWayOfNotStartingIsOneLineAndItsExitCode) {
    const std::string data = MakeDataFolder(root_ / "data").string();
    const std::string brokenScene = MakeDataFolder(root_ / "broken", "Broken", "{ this is not json").string();
    const std::string noScene = MakeDataFolder(root_ / "no scene", "").string();
    // The packaged game with its intro cut short: the logo plays, then there is no screen to go on to.
    const fs::path cutIntro = root_ / "cut intro";
    fs::create_directories(cutIntro / "Scenes");
    fs::create_directory_symlink(fs::path(QUIBO_SOURCE_ASSETS) / "Resources", cutIntro / "Resources");
    for (const char* name : {"build.json", "QuiboABC_Logo.scene.json"})
        fs::create_symlink(fs::path(QUIBO_SOURCE_ASSETS) / "Scenes" / name, cutIntro / "Scenes" / name);
    Write(cutIntro / "Scenes" / "QuiboABC_IntroScene.scene.json",
          Read(fs::path(QUIBO_SOURCE_ASSETS) / "Scenes" / "QuiboABC_IntroScene.scene.json").substr(0, 500));
    Write(root_ / "a file", "x");
    const std::string prefs = (root_ / "prefs").string();
    const std::map<std::string, std::string> offscreen = {{"SDL_VIDEODRIVER", "offscreen"}};
    const std::map<std::string, std::string> dummy = {{"SDL_VIDEODRIVER", "dummy"}};
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        int exitCode;
        std::string line;  // the one line the game says, or part of it
    } cases[] = {
        {{"--data", data, "--prefs", prefs, "--frames", "1"},
         offscreen,
         2,
         "quibo-abc: no display to show the game on (SDL found only its \"offscreen\" video driver)"},
        {{"--data", data, "--prefs", prefs, "--frames", "1"}, dummy, 2, "\"dummy\" video driver"},
        {{"--data", "/nonexistent", "--headless", "--frames", "1"},
         {},
         2,
         "quibo-abc: the data folder /nonexistent cannot be used: no such folder"},
        {{"--data", data, "--headless", "--screenshot", "/proc/none/x.png"},
         {},
         2,
         "quibo-abc: cannot write the screenshot /proc/none/x.png: "},
        {{"--data", data, "--headless", "--screenshots", (root_ / "a file" / "shots").string()},
         {},
         2,
         "quibo-abc: cannot write screenshots into "},
        {{"--data", data, "--headless", "--record-audio", "/proc/none/a.wav"},
         {},
         2,
         "quibo-abc: cannot record audio to /proc/none/a.wav: "},
        {{"--bogus"}, {}, 2, "quibo-abc: unknown option --bogus"},
        {{"--autoplay", "--monkey", "5"},
         {},
         2,
         "quibo-abc: --autoplay and --monkey are two different players"},
        {{"--data", brokenScene, "--prefs", prefs, "--headless", "--frames", "3"},
         {},
         1,
         "quibo-abc: the scene Broken could not be loaded"},
        {{"--data", noScene, "--prefs", prefs, "--headless", "--frames", "3"},
         {},
         1,
         "quibo-abc: no scene to start"},
        {{"--data", cutIntro.string(), "--prefs", prefs, "--headless", "--seconds", "4"},
         {},
         1,
         "quibo-abc: the scene QuiboABC_IntroScene could not be loaded"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        GameRun run = RunGame(c.args, c.env);
        EXPECT_EQ(run.exitCode, c.exitCode) << shown << "\n" << run.output;
        std::vector<std::string> ours;
        for (const std::string& line : GameLines(run.output))
            if (line.rfind("quibo-abc: ", 0) == 0) ours.push_back(line);
        ASSERT_EQ(ours.size(), 1u) << shown << "\n" << run.output;
        EXPECT_NE(ours[0].find(c.line), std::string::npos) << shown << "\n" << run.output;
    }
}

// A player's run that ends before its plan is done is a failed run, with its summary as its last line;
// a monkey that found nothing says so and succeeds.
TEST_F(GameProcessTest, PlayersReportTheirRunAndItsOutcomeInTheExitStatus) {
    const std::string data = std::string(QUIBO_SOURCE_DIR) + "/assets";
    const std::string prefs = (root_ / "prefs").string();
    GameRun cut =
        RunGame({"--data", data, "--prefs", prefs, "--headless", "--autoplay", "--seconds", "3"}, {});
    EXPECT_EQ(cut.exitCode, 1) << cut.output;
    // The newline in the expected text pins the end of the line, so nothing may follow the count.
    EXPECT_NE(cut.output.find("autoplay: 0 of 26 lessons finished\n"), std::string::npos) << cut.output;

    // The seed is fixed so that the monkey's random choices do not vary from run to run.
    GameRun monkey =
        RunGame({"--data", data, "--prefs", prefs, "--headless", "--monkey", "3", "--seed", "4"}, {});
    EXPECT_EQ(monkey.exitCode, 0) << monkey.output;
    EXPECT_NE(monkey.output.find("monkey: 3 s, "), std::string::npos) << monkey.output;
    EXPECT_NE(monkey.output.find("; 0 errors logged, 0 outside pages opened\n"), std::string::npos)
        << monkey.output;
}

// A mistake on the command line is its own line and where to read more, never the whole usage.
TEST_F(GameProcessTest, UsageErrorsAreOneLineAndTheHintAndANormalRunSucceeds) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--frames"}, {"--window", "320x240"}, {"--bogus", "--help"}}) {
        GameRun bad = RunGame(args, {});
        EXPECT_EQ(bad.exitCode, 2) << args[0];
        std::string error;
        ParseCommandLine(args, error);
        EXPECT_EQ(bad.output, "quibo-abc: " + error + "\ntry 'quibo-abc --help'\n") << args[0];
    }

    const std::string data = MakeDataFolder(root_ / "data").string();
    const fs::path shot = root_ / "shot.png";
    GameRun ok = RunGame({"--data", data, "--prefs", (root_ / "prefs").string(), "--headless", "--frames",
                          "2", "--screenshot", shot.string()},
                         {});
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_TRUE(fs::is_regular_file(shot)) << ok.output;
}

}  // namespace
}  // namespace quibo
