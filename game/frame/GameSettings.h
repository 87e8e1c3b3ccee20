// Start-up display settings: no vertical sync, 60 frames per second, the screen never dims.
#pragma once

#include "engine/core/ComponentType.h"

class GameSettings : public qe::Component {
    QE_COMPONENT(GameSettings, qe::Component)
  public:
    void Awake() override { SetupData(); }
    void SetupData();
    void SetVsyncMode();
    void SetSleepingMode();
    void SetPowerSavingMode(bool enable);
    void SetSoundMode(bool enable);
};
