// The configuration manager: silent on every loading failure, as no child should see one.
#include "game/config/CConfigManager.h"

#include "engine/assets/Json.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "game/base/Singleton.h"

// Turns the packaged JSON text into one CGeneralGameConfig and hands out a pointer to it.
// Instance() finds or creates the manager, whose Awake loads the record; GeneralGameConfig() loads
// again only while none is held.
QE_REGISTER_COMPONENT(CConfigManager)

void CConfigManager::Bind(qe::TypeBuilder<CConfigManager>&) {}

CConfigManager* CConfigManager::Instance() {
    if (auto* m = RegisteredInstance<CConfigManager>()) return m;
    return CreateSingletonObject<CConfigManager>("ConfigManager");
}

void CConfigManager::Awake() {
    if (RegisterFirstInstance(this, true)) LoadGeneralGameConfig();
}

const CGeneralGameConfig* CConfigManager::GeneralGameConfig() {
    if (!m_GeneralGameConfig) LoadGeneralGameConfig();
    return m_GeneralGameConfig.get();
}

void CConfigManager::LoadGeneralGameConfig() {
    auto text = qe::Resources::Load<qe::TextAsset>(GENERAL_GAME_CONFIG_PATH);
    if (!text || text->text().empty()) return;
    nlohmann::json parsed;
    std::string error;
    if (!qe::ParseJson(text->text(), parsed, error)) return;
    if (!parsed.is_object()) return;
    // A failed reload has returned by now and keeps the former record. A successful one destroys
    // it, so pointers handed out earlier must not be kept.
    auto record = std::make_unique<CGeneralGameConfig>(&parsed);
    m_GeneralGameConfig = std::move(record);
}
