// The back-from-game flag lives in the engine's run-long state, so every run starts with it false.
#include "game/ui/UIControllerABC.h"

#include "engine/core/Engine.h"

namespace {
struct BackFromGame {
    bool value = false;
};
}  // namespace

bool& UIControllerABC::m_isBackFromGame() {
    return qe::Engine::Current().State<BackFromGame>().value;
}
