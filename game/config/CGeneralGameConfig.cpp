// Reading the general configuration's keys.
#include "game/config/CGeneralGameConfig.h"

namespace {
// The textual form of a value: a string as it is, anything else as JSON prints it.
std::string TextOf(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

const std::vector<CGeneralGameConfig::KeyBinding>& CGeneralGameConfig::PathKeys() {
    using C = CGeneralGameConfig;
    static const std::vector<KeyBinding> keys = {
        {"QUIBOAPP_SCENE_ASSET_CONFIG_PATH", &C::QUIBOAPP_SCENE_ASSET_CONFIG_PATH},
        {"QUIBOAPP_RUNTIME_ASSET_CONFIG_PATH", &C::QUIBOAPP_RUNTIME_ASSET_CONFIG_PATH},
        {"STORYBOARD_RUNTIME_ASSET_CONFIG_PATH", &C::STB_RUNTIME_ASSET_CONFIG_PATH},
        {"LOCALIZATION_CONFIG_PATH", &C::LOCALIZATION_CONFIG_PATH},
        {"LOCALIZATION_FONT_CONFIG_PATH", &C::LOCALIZATION_FONT_CONFIG_PATH},
        {"FONT_ASSET_PATH", &C::FONTS_ASSET_PATH},
        {"ACTIVITY_GAME_CONFIG_PATH", &C::ACTIVITY_GAME_CONFIG_PATH},
        {"ACTIVITY_MENU_CONFIG_PATH", &C::ACTIVITY_MENU_CONFIG_PATH},
        {"ACTIVITY_PUZZLE_CONFIG_PATH", &C::ACTIVITY_PUZZLE_CONFIG_PATH},
        {"ACTIVITY_PAINT_CONFIG_PATH", &C::ACTIVITY_PAINT_CONFIG_PATH},
        {"ACTIVITY_PIANO_CONFIG_PATH", &C::ACTIVITY_PIANO_CONFIG_PATH},
        {"PRACTICE_GAME_CONFIG_PATH", &C::PRACTICE_GAME_CONFIG_PATH},
        {"CARD_MATCHING_COLOR_CONFIG_PATH", &C::CARD_MATCHING_COLOR_CONFIG_PATH},
        {"CARD_MATCHING_UI_CONFIG_PATH", &C::CARD_MATCHING_UI_CONFIG_PATH},
        {"TRACING_CONFIG_PATH", &C::TRACING_CONFIG_PATH},
        {"DANCING_UI_CONFIG_PATH", &C::DANCING_UI_CONFIG_PATH},
        {"SCREEN_TV_UI_CONFIG_PATH", &C::SCREEN_TV_UI_CONFIG_PATH},
        {"PRACTICE_SOUND_TEXT_UI_CONFIG_PATH", &C::PRACTICE_UI_CONFIG_PATH},
        {"FEATURE_GAME_CONFIG_PATH", &C::FEATURE_GAME_CONFIG_PATH},
        {"ASSET_DELIVERY_CONFIG_PATH", &C::ASSET_DELIVERY_CONFIG_PATH},
        {"SCREEN_TRANSITION_PREFAB_RESOURCE_PATH", &C::SCREEN_TRANSITION_PREFAB_RESOURCE_PATH},
        {"SCREEN_TRANSITION_SHADERS_RESOURCE_PATH", &C::SCREEN_TRANSITION_SHADERS_RESOURCE_PATH},
        {"TELEVISION_CONFIG_PATH", &C::TELEVISION_CONFIG_PATH},
        {"MAPPING_VOICE_CONFIG_PATH", &C::FILE_MAPPING_VOICE_PATH},
    };
    return keys;
}

void CGeneralGameConfig::LoadData(const nlohmann::json* map) {
    if (!map || !map->is_object()) return;
    for (const KeyBinding& k : PathKeys()) {
        auto it = map->find(k.key);
        // A null value leaves the property empty rather than storing the text "null".
        if (it != map->end() && !it->is_null()) this->*k.property = TextOf(*it);
    }
    if (auto it = map->find("ACTIVITY_TOPIC_LIST"); it != map->end()) {
        ActivityTopicList.emplace();
        if (it->is_array())
            for (const auto& element : *it)
                // A null names no topic; stored, it would read as a topic called "null".
                if (!element.is_null()) ActivityTopicList->push_back(TextOf(element));
    }
    if (auto it = map->find("APP_ICON_RESOURCE_PATH"); it != map->end() && !it->is_null())
        APP_ICON_RESOURCE_PATH = TextOf(*it);
    // Only a text names a host, a file or an address; a number or a list here is a broken file, not a
    // setting.
    for (auto [key, property] : {std::pair{"STORE_PAGE_APP_1_URL", &CGeneralGameConfig::STORE_PAGE_APP_1_URL},
                                 std::pair{"STORE_PAGE_APP_2_URL", &CGeneralGameConfig::STORE_PAGE_APP_2_URL},
                                 std::pair{"PROMOTE_SERVER_HOST", &CGeneralGameConfig::PROMOTE_SERVER_HOST},
                                 std::pair{"PROMOTE_CA_FILE", &CGeneralGameConfig::PROMOTE_CA_FILE}})
        if (auto it = map->find(key); it != map->end() && it->is_string())
            this->*property = it->get<std::string>();
}
