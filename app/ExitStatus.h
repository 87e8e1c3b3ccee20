// How a run that started ends, for scripts, kiosk launchers and packagers: README's "Exit status" table
// as a rule. (A run that could not start ends earlier with kExitCannotStart.)
#pragma once

#include <string>

namespace quibo {

// What the run's end knows.
struct RunEnd {
    enum class Player { None, Autoplay, Monkey };
    Player player = Player::None;
    bool everyLessonFinished = true;  // autoplay: every planned lesson was finished
    long errorsLogged = 0;            // while a player played
    long outsidePages = 0;            // asked for while a player played
    int failedScreenshots = 0;
};

struct ExitStatus {
    int code = 0;
    std::string line;  // the one line for the terminal after "quibo-abc: "; empty: nothing to add
    bool operator==(const ExitStatus&) const = default;
};

// The first failure wins: a player's unfinished plan (its summary already says so), then the errors a
// player met, then screenshots that could not be written (a disk can fill up during a run).
ExitStatus ExitStatusFor(const RunEnd& end);

// Every failure's one line on stderr ("quibo-abc: " and `line`); returns `code` for the caller to exit with.
int FailWith(int code, const std::string& line);

}  // namespace quibo
