// Video driver choices made before SDL starts its video.
#include "app/VideoDriver.h"

#include <SDL.h>

#include <cstdlib>

namespace quibo {

bool IsInvisibleVideoDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

void SkipUnreachableVideoDrivers() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER") || set("WAYLAND_DISPLAY") || set("XDG_RUNTIME_DIR")) return;
    // The usual order without Wayland; the invisible drivers stay last so the refusal names one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
}

}  // namespace quibo
