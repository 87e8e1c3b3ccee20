// The general configuration, the profile flags and the shared utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/platform/Prefs.h"
#include "game/config/CConfigManager.h"
#include "game/config/GameProfileABC.h"
#include "game/util/Utilities.h"

namespace {

using qe::GameObject;

// Starts an engine whose packaged configuration file holds `text` (or no file at all).
class ConfigTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {}
    void StartWith(const char* text) {
        qe::EngineOptions o;
        o.dataDir = TempDir() + "/data";
        o.prefsDir = TempDir() + "/prefs";
        std::filesystem::create_directories(o.dataDir + "/Resources/Config");
        if (text) std::ofstream(o.dataDir + "/Resources/Config/General_Game_Config.json") << text;
        engine_ = std::make_unique<qe::Engine>(o);
    }
};

TEST_F(ConfigTest, KeysFillTheirPropertiesIncludingTheFourRenamedOnes) {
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
    StartWith(R"({"SCREEN_TRANSITION_PREFAB_RESOURCE_PATH": "P", "FONTS_ASSET_PATH": "wrong spelling"})");
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    int empty = 0;
    for (auto& k : CGeneralGameConfig::PathKeys()) empty += !(c->*k.property).has_value();
    EXPECT_EQ(empty, 23);
    EXPECT_FALSE(c->APP_ICON_RESOURCE_PATH.has_value());
    EXPECT_FALSE(c->FONTS_ASSET_PATH.has_value());
    EXPECT_FALSE(c->ActivityTopicList.has_value());
}

TEST_F(ConfigTest, ATopicListThatIsNotAnArrayIsAnEmptyList) {
    StartWith(R"({"ACTIVITY_TOPIC_LIST": "animals"})");
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->ActivityTopicList.has_value());
    EXPECT_TRUE(c->ActivityTopicList->empty());
}

TEST_F(ConfigTest, UnusableFilesLeaveNoRecordSilently) {
    for (const char* text : {static_cast<const char*>(nullptr), "", "[1, 2]", "{ not json", "\"text\""}) {
        StartWith(text);
        log_.clear();
        EXPECT_EQ(CConfigManager::Instance()->GeneralGameConfig(), nullptr) << (text ? text : "(no file)");
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
        engine_.reset();
    }
}

TEST_F(ConfigTest, ThePackagedConfigurationNamesTheTransitionTemplate) {
    qe::EngineOptions o;
    o.dataDir = QUIBO_SOURCE_ASSETS;
    o.prefsDir = TempDir();
    engine_ = std::make_unique<qe::Engine>(o);
    const CGeneralGameConfig* c = CConfigManager::Instance()->GeneralGameConfig();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH.has_value());
    EXPECT_FALSE(c->SCREEN_TRANSITION_PREFAB_RESOURCE_PATH->empty());
}

using ProfileTest = qe::test::EngineTest;

TEST_F(ProfileTest, FlagsAreTheTextsTrueAndFalseAndAbsentReadsFalse) {
    EXPECT_FALSE(GameProfileABC::GetProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY));
    EXPECT_FALSE(GameProfileABC::GetProfileBool("Story_A"));
    GameProfileABC::SaveProfileBool(PROFILE_BOOL_ABC::NOFIRSTPLAY, true);
    EXPECT_TRUE(GameProfileABC::GetProfileBool("NOFIRSTPLAY"));
    GameProfileABC::SaveProfileBool("Story_A", false);
    EXPECT_EQ(engine().prefs().GetString("Story_A", "absent"), "false");
    for (const char* text : {"True", "TRUE", "", "1", "yes"}) {
        engine().prefs().SetString("X", text);
        EXPECT_FALSE(GameProfileABC::GetProfileBool("X")) << text;
    }
}

TEST_F(ProfileTest, EverySaveIsOnDiskAndRaisesOnsave) {
    int raised = 0;
    qe::ScopedConnection counting = GameProfileABC::Onsave().connect([&] { ++raised; });
    GameProfileABC::SaveProfileBool("Story_B", true);
    GameProfileABC::SaveProfileBool("Story_B", true);
    EXPECT_EQ(raised, 2);
    qe::Prefs reread(TempDir());
    EXPECT_EQ(reread.GetString("Story_B"), "true");
    GameProfileABC::SetAnalyticEventStatus("evt", true);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(GameProfileABC::GetAnalyticEventStatus("evt"));
    EXPECT_EQ(qe::Prefs(TempDir()).GetInt("evt"), 1);
}

TEST_F(ProfileTest, TheStoryVariantKeyAlternates) {
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        bool v = GameProfileABC::GetProfileBool("Story_C");
        seen.push_back(v);
        GameProfileABC::SaveProfileBool("Story_C", !v);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
}

using UtilitiesTest = qe::test::EngineTest;

TEST_F(UtilitiesTest, SearchesAndDelayedCalls) {
    GameObject* root = GameObject::Create("root");
    auto make = [](const char* name, GameObject* parent) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&parent->transform());
        return g;
    };
    GameObject* first = make("A", root);
    GameObject* grand = make("Layers", first);
    EXPECT_EQ(Utilities::FindObjectChild(root, "Layers"), nullptr);
    EXPECT_EQ(Utilities::FindObject(root, "Layers"), grand);
    GameObject* second = make("Layers", root);
    EXPECT_EQ(Utilities::FindObjectChild(root, "Layers"), second);
    EXPECT_EQ(Utilities::FindObject(root, "Layers"), grand);  // under the first child, so it comes first
    EXPECT_EQ(Utilities::FindObject(root, "root"), nullptr);  // the root itself is never compared
    EXPECT_EQ(Utilities::FindObject(nullptr, "A"), nullptr);

    int fired = 0;
    GameUtils::DelayCallBackMEC(0.0f, [&] { ++fired; });
    EXPECT_EQ(fired, 0);
    Tick();
    EXPECT_EQ(fired, 1);

    int later = 0;
    first->AddComponent<CConfigManager>();  // any component can host the routine
    auto* host = first->GetComponent<CConfigManager>();
    host->StartCoroutine(GameUtils::DelayCallBack(0.5f, [&] { ++later; }));
    RunFor(0.4);
    EXPECT_EQ(later, 0);
    RunFor(0.2);
    EXPECT_EQ(later, 1);
}

}  // namespace
