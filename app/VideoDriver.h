// Which of SDL's video drivers show the game to a person: with no display SDL quietly picks one that
// draws nowhere, and the game would run invisibly at full speed for ever.
#pragma once

#include <string_view>

namespace quibo {

// SDL's drivers that draw into memory only ("offscreen", "dummy"): fine for --headless, never for play.
bool IsInvisibleVideoDriver(std::string_view driver);

// With neither a Wayland display nor a runtime folder for one, trying Wayland can only fail, and its
// library says so on the terminal; leave it out of SDL's search then. A driver the user named is kept.
void SkipUnreachableVideoDrivers();

}  // namespace quibo
