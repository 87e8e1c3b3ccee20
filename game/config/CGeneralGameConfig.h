// The general configuration record: fixed keys of the packaged file mapped to resource paths.
// A property whose key was missing holds no text at all (not an empty text).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

class CGeneralGameConfig {
  public:
    using Text = std::optional<std::string>;

    CGeneralGameConfig() = default;
    explicit CGeneralGameConfig(const nlohmann::json* map) { LoadData(map); }
    // Fills the properties from the map; a null map leaves the record untouched.
    void LoadData(const nlohmann::json* map);

    Text QUIBOAPP_SCENE_ASSET_CONFIG_PATH, QUIBOAPP_RUNTIME_ASSET_CONFIG_PATH, STB_RUNTIME_ASSET_CONFIG_PATH,
        LOCALIZATION_CONFIG_PATH, LOCALIZATION_FONT_CONFIG_PATH, FONTS_ASSET_PATH, ACTIVITY_GAME_CONFIG_PATH,
        ACTIVITY_MENU_CONFIG_PATH, ACTIVITY_PUZZLE_CONFIG_PATH, ACTIVITY_PAINT_CONFIG_PATH,
        ACTIVITY_PIANO_CONFIG_PATH, PRACTICE_GAME_CONFIG_PATH, CARD_MATCHING_COLOR_CONFIG_PATH,
        CARD_MATCHING_UI_CONFIG_PATH, TRACING_CONFIG_PATH, DANCING_UI_CONFIG_PATH, SCREEN_TV_UI_CONFIG_PATH,
        PRACTICE_UI_CONFIG_PATH, FEATURE_GAME_CONFIG_PATH, ASSET_DELIVERY_CONFIG_PATH,
        SCREEN_TRANSITION_PREFAB_RESOURCE_PATH, SCREEN_TRANSITION_SHADERS_RESOURCE_PATH,
        TELEVISION_CONFIG_PATH, FILE_MAPPING_VOICE_PATH, APP_ICON_RESOURCE_PATH;
    std::optional<std::vector<std::string>> ActivityTopicList;
    // Store pages of two other apps, opened behind the parental gate; empty means no button.
    Text STORE_PAGE_APP_1_URL, STORE_PAGE_APP_2_URL;
    // The promotion banner's server: a host name with an optional port. Empty or missing means the
    // game sends no request at all, which is how it ships.
    Text PROMOTE_SERVER_HOST;
    // A certificate authority file trusted instead of the system's for that server; only the tests
    // set it, to trust their own loopback server.
    Text PROMOTE_CA_FILE;

    // The text properties with the key that fills each, in reading order (keys 1 to 24, then the icon).
    struct KeyBinding {
        const char* key;
        Text CGeneralGameConfig::*property;
    };
    static const std::vector<KeyBinding>& PathKeys();
};
