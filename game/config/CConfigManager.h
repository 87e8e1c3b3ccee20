// Loads the packaged general configuration once and hands the same record to every reader.
// Survives scene loads; created on first access when no scene provides it.
#pragma once

#include <memory>

#include "engine/core/ComponentType.h"
#include "game/config/CGeneralGameConfig.h"

class CConfigManager : public qe::Component {
    QE_COMPONENT(CConfigManager, qe::Component)
  public:
    static constexpr const char* GENERAL_GAME_CONFIG_PATH = "Config/General_Game_Config";

    static CConfigManager* Instance();
    // The loaded record; tries the load again while nothing has loaded. Null when the file is unusable.
    const CGeneralGameConfig* GeneralGameConfig();
    void LoadGeneralGameConfig();
    void Init() { LoadGeneralGameConfig(); }
    void LoadConfig() { LoadGeneralGameConfig(); }

    void Awake() override;

  private:
    std::unique_ptr<CGeneralGameConfig> m_GeneralGameConfig;
};
