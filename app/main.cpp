// quibo-abc: starts the program's clock and hands the command line to the launch (app/Launch.h).
#include <SDL.h>

#include <string>
#include <vector>

#include "app/Launch.h"
#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    const Uint64 programStart = SDL_GetPerformanceCounter();
#ifdef NDEBUG
    qe::Log::SetDebugEnabled(false);  // a player's terminal gets warnings and errors only
#endif
    auto secondsSinceStart = [programStart] {
        return static_cast<double>(SDL_GetPerformanceCounter() - programStart) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    };
    return quibo::LaunchGame(std::vector<std::string>(argv + 1, argv + argc), argv[0], QUIBO_SOURCE_ASSETS,
                             secondsSinceStart);
}
