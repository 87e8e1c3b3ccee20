// The exit status of a run that started.
#include "app/ExitStatus.h"

#include <cstdio>

#include "app/ExitCode.h"

namespace quibo {

// Turns the counts of a finished run into an exit code and at most one line of text, testing the
// failures in order and returning at the first.
ExitStatus ExitStatusFor(const RunEnd& end) {
    if (end.player == RunEnd::Player::Autoplay && !end.everyLessonFinished) return {kExitRunFailed, ""};
    // Without a player these counts do not affect the status. Two errors and one page under the
    // monkey read "2 error line(s) logged and 1 outside page(s) asked for while the monkey played
    // (see above)".
    if (end.player != RunEnd::Player::None && (end.errorsLogged > 0 || end.outsidePages > 0)) {
        std::string met = std::to_string(end.errorsLogged) + " error line(s) logged";
        if (end.outsidePages > 0)
            met += " and " + std::to_string(end.outsidePages) + " outside page(s) asked for";
        return {kExitRunFailed, met + " while the " +
                                    (end.player == RunEnd::Player::Autoplay ? "autoplay" : "monkey") +
                                    " played (see above)"};
    }
    if (end.failedScreenshots > 0)
        return {kExitRunFailed, std::to_string(end.failedScreenshots) +
                                    " screenshot(s) could not be written (see the lines above)"};
    return {kExitOk, ""};
}

int FailWith(int code, const std::string& line) {
    std::fprintf(stderr, "quibo-abc: %s\n", line.c_str());
    return code;
}

}  // namespace quibo
