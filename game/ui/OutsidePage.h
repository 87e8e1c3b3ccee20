// Opens a page outside the game (another app's store page): only a plain https: address, handed to the
// desktop's opener (xdg-open) as one argument of an argument vector, never through a shell. Tests put in
// their own opener to see what would have been opened.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class OutsidePage {
  public:
    // Receives an address that has passed IsSafeAddress; true when it was handed on.
    using Launcher = std::function<bool(const std::string& url)>;

    // "https://" and a host (letters, digits, dots, hyphens, an optional port), then a path and query
    // of URL characters only: no spaces, quotes, control characters or characters a shell reads
    // (; | & is kept, as store queries use it, but not $ ` ( ) < > \ * ! { }), at most 2048 long.
    static bool IsSafeAddress(std::string_view url);
    // Opens `url` when it is safe; false (with one log line) when refused or the opener failed.
    static bool Open(const std::string& url);
    // Replaces the opener for the rest of the run; an empty launcher puts back the desktop's.
    static void SetLauncher(Launcher launcher);
    // The desktop's opener: starts xdg-open without waiting for it.
    static bool OpenWithDesktop(const std::string& url);
};
