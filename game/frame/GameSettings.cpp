// Display and sound switches applied on the engine.
#include "game/frame/GameSettings.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "game/base/GlobalDefine.h"

// Writes display and audio switches straight to the engine and keeps no state, so the last call
// wins.
QE_REGISTER_COMPONENT(GameSettings)

void GameSettings::Bind(qe::TypeBuilder<GameSettings>&) {}

void GameSettings::SetupData() {
    SetVsyncMode();
    qe::Engine::Current().targetFrameRate = GlobalDefine::HIGH_FPS_MODE;
    SetSleepingMode();
}

void GameSettings::SetVsyncMode() {
    qe::Engine::Current().vSyncCount = 0;
}
void GameSettings::SetSleepingMode() {
    qe::Engine::Current().screenSleepDisabled = true;
}

// Switching it off restores the high rate SetupData sets, not whatever rate was in force before.
void GameSettings::SetPowerSavingMode(bool enable) {
    qe::Engine::Current().targetFrameRate = enable ? GlobalDefine::LOW_FPS_MODE : GlobalDefine::HIGH_FPS_MODE;
}

// The engine's flag is the reverse: enable true clears audioPaused.
void GameSettings::SetSoundMode(bool enable) {
    qe::Engine::Current().audioPaused = !enable;
}
