// What the game's exit status means, for scripts, kiosk launchers and packagers (README lists them).
#pragma once

namespace quibo {

enum ExitCode : int {
    kExitOk = 0,  // the run ended normally: the window was closed, or --frames / --seconds ran out
    kExitRunFailed =
        1,  // the run started but failed: no scene to start, a first scene unloadable, a lost screenshot
    kExitCannotStart = 2,  // nothing was run: a usage error, no display, no game data, an output not writable
};

}  // namespace quibo
