// The exit status of a run that started, as README's table gives it: 0 for a normal end, 1 when the
// run failed, with the one line that says why.
#include <gtest/gtest.h>

#include "app/ExitCode.h"
#include "app/ExitStatus.h"

namespace quibo {
namespace {

using Player = RunEnd::Player;

TEST(ExitStatusTest, EachWayARunEndsHasItsStatusAndLine) {
    struct Case {
        const char* what;
        RunEnd end;
        ExitStatus status;
    } cases[] = {
        {"a normal end", {}, {kExitOk, ""}},
        {"autoplay finished everything", {.player = Player::Autoplay}, {kExitOk, ""}},
        {"a monkey that met nothing", {.player = Player::Monkey}, {kExitOk, ""}},
        // Its summary line already says how many were finished.
        {"autoplay cut short",
         {.player = Player::Autoplay, .everyLessonFinished = false},
         {kExitRunFailed, ""}},
        {"autoplay cut short with errors",
         {.player = Player::Autoplay, .everyLessonFinished = false, .errorsLogged = 2},
         {kExitRunFailed, ""}},
        {"autoplay met errors",
         {.player = Player::Autoplay, .errorsLogged = 3},
         {kExitRunFailed, "3 error line(s) logged while the autoplay played (see above)"}},
        {"the monkey met errors",
         {.player = Player::Monkey, .errorsLogged = 1},
         {kExitRunFailed, "1 error line(s) logged while the monkey played (see above)"}},
        {"the monkey asked for an outside page",
         {.player = Player::Monkey, .outsidePages = 1},
         {kExitRunFailed,
          "0 error line(s) logged and 1 outside page(s) asked for while the monkey played (see above)"}},
        // Without a player nobody counts errors: they are a player's verdict.
        {"errors without a player", {.errorsLogged = 4}, {kExitOk, ""}},
        {"a screenshot lost",
         {.failedScreenshots = 2},
         {kExitRunFailed, "2 screenshot(s) could not be written (see the lines above)"}},
        {"a player's errors before lost screenshots",
         {.player = Player::Monkey, .errorsLogged = 1, .failedScreenshots = 2},
         {kExitRunFailed, "1 error line(s) logged while the monkey played (see above)"}},
    };
    for (const Case& c : cases) {
        const ExitStatus status = ExitStatusFor(c.end);
        EXPECT_EQ(status.code, c.status.code) << c.what;
        EXPECT_EQ(status.line, c.status.line) << c.what;
    }
}

}  // namespace
}  // namespace quibo
