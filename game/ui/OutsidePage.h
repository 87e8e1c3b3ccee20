// Opens a page outside the game (another app's store page) in the desktop's browser or store app.
// Only a plain https: address is handed over, as one argument to the desktop's opener, never through
// a shell. Tests put their own launcher in place of the real one.
#pragma once

#include <functional>
#include <string>

class OutsidePage {
  public:
    using Launcher = std::function<bool(const std::string& address)>;

    // An https: address with a host, made only of the characters an address needs: no spaces,
    // control characters, quotes or the characters a shell or a command line would read.
    static bool IsSafeAddress(const std::string& address);
    // False (and nothing started) for an unsafe address or when the opener cannot be started.
    static bool Open(const std::string& address);

    // Replaces the launcher for the current engine's run; an empty one puts the desktop's back.
    static void SetLauncher(Launcher launcher);
};
