// The general configuration: which keys fill which properties, and files that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "game/config/CConfigManager.h"

namespace {

// Starts an engine whose packaged configuration file holds `text` (or no file at all).
class ConfigTest : public qe::test::EngineTest {
  protected:
    // Does not call the base SetUp, so there is no engine until a test makes one, after the
    // configuration file is on disk.
    void SetUp() override {}
    void StartWith(const char* text) {
        qe::EngineOptions o;
        o.dataDir = TempDir() + "/data";
        o.prefsDir = TempDir() + "/prefs";
        std::filesystem::create_directories(o.dataDir + "/Resources/Config");
        // A null text writes nothing, while an empty text leaves an empty file. The temporary
        // stream closes at the end of the statement, so the content is written out before the
        // engine starts. A null call does not remove a file written earlier in the same test.
        if (text) std::ofstream(o.dataDir + "/Resources/Config/General_Game_Config.json") << text;
        engine_ = std::make_unique<qe::Engine>(o);
    }
};

TEST_F(ConfigTest, KeysFillTheirPropertiesIncludingTheFourRenamedOnes) {
    // Four keys differ from their properties: FONT_ASSET_PATH fills FONTS_ASSET_PATH, for example.
    // UNKNOWN_KEY matches none and must not disturb the others.
    StartWith(R"({"SCREEN_TRANSITION_PREFAB_RESOURCE_PATH": "Prefabs/Transition",
                  "FONT_ASSET_PATH": "Fonts", "STORYBOARD_RUNTIME_ASSET_CONFIG_PATH": "Stb",
                  "PRACTICE_SOUND_TEXT_UI_CONFIG_PATH": "Practice", "MAPPING_VOICE_CONFIG_PATH": "Voice",
                  "TRACING_CONFIG_PATH": 42, "ACTIVITY_TOPIC_LIST": ["a", null, 1, true],
                  "APP_ICON_RESOURCE_PATH": "Icon", "UNKNOWN_KEY": "x"})");
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH, "Prefabs/Transition");
    EXPECT_EQ(c->FONTS_ASSET_PATH, "Fonts");
    EXPECT_EQ(c->STB_RUNTIME_ASSET_CONFIG_PATH, "Stb");
    EXPECT_EQ(c->PRACTICE_UI_CONFIG_PATH, "Practice");
    EXPECT_EQ(c->FILE_MAPPING_VOICE_PATH, "Voice");
    EXPECT_EQ(c->TRACING_CONFIG_PATH, "42");  // a non-text value is kept as its text
    EXPECT_EQ(c->ActivityTopicList, (std::vector<std::string>{"a", "1", "true"}));  // a null is left out
    EXPECT_EQ(c->APP_ICON_RESOURCE_PATH, "Icon");
    EXPECT_EQ(CConfigManager::Instance()->GeneralGameConfig(), c);  // every caller gets the same record
}

TEST_F(ConfigTest, AFileWithOneKeyLeavesTheRestWithoutText) {
    // The second key is spelled like the property, not like the key that fills it, so it is
    // ignored and just the transition path gets a value.
    StartWith(R"({"SCREEN_TRANSITION_PREFAB_RESOURCE_PATH": "P", "FONTS_ASSET_PATH": "wrong spelling"})");
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    int empty = 0;
    for (auto& k : CGeneralGameConfig::PathKeys()) empty += !(c->*k.property).has_value();
    // Counts the entries of PathKeys() left without a value; adding a path key there raises this
    // number, since this file would not fill it either.
    EXPECT_EQ(empty, 23);
    EXPECT_FALSE(c->APP_ICON_RESOURCE_PATH.has_value());
    EXPECT_FALSE(c->FONTS_ASSET_PATH.has_value());
    EXPECT_FALSE(c->ActivityTopicList.has_value());
}

TEST_F(ConfigTest, ATopicListThatIsNotAnArrayIsAnEmptyList) {
    StartWith(R"({"ACTIVITY_TOPIC_LIST": "animals"})");
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    // The key is present, so the list exists and is empty, unlike the previous test, where a
    // missing key leaves no list at all.
    ASSERT_TRUE(c->ActivityTopicList.has_value());
    EXPECT_TRUE(c->ActivityTopicList->empty());
}

TEST_F(ConfigTest, StorePageAddressesAreTextsOnly) {
    // Store addresses are stricter than the paths: 42 becomes the text "42" for
    // TRACING_CONFIG_PATH but is dropped here.
    StartWith(R"({"STORE_PAGE_APP_1_URL": "https://store.example/a", "STORE_PAGE_APP_2_URL": 42})");
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->STORE_PAGE_APP_1_URL, "https://store.example/a");
    EXPECT_FALSE(c->STORE_PAGE_APP_2_URL.has_value()) << "a number is no address";
}

TEST_F(ConfigTest, UnusableFilesLeaveNoRecordSilently) {
    // The null case must come first, while no file has been written yet. The cast gives all
    // elements the type const char*, without which the loop's list has no common type. The array
    // and the quoted text are valid JSON whose root is not an object.
    for (const char* text : {static_cast<const char*>(nullptr), "", "[1, 2]", "{ not json", "\"text\""}) {
        StartWith(text);
        // Drops messages from the engine's start, so the count below covers the reading of the
        // configuration.
        log_.clear();
        EXPECT_EQ(CConfigManager::Instance()->GeneralGameConfig(), nullptr) << (text ? text : "(no file)");
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
        // Assigning a new engine in StartWith would build it before the old one is destroyed; the
        // reset keeps two from being alive at once.
        engine_.reset();
    }
}

TEST_F(ConfigTest, ThePackagedConfigurationNamesTheTransitionTemplate) {
    qe::EngineOptions o;
    // Points at the assets in the source tree, so the options are filled by hand: StartWith would
    // write its own file instead.
    o.dataDir = QUIBO_SOURCE_ASSETS;
    o.prefsDir = TempDir();
    engine_ = std::make_unique<qe::Engine>(o);
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH.has_value());
    EXPECT_FALSE(c->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH->empty());
    // As shipped the game names no other app's store page, so it shows no store button.
    EXPECT_EQ(c->STORE_PAGE_APP_1_URL.value_or("missing"), "");
    EXPECT_EQ(c->STORE_PAGE_APP_2_URL.value_or("missing"), "");
}

}  // namespace
