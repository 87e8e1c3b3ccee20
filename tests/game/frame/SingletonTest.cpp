// Shared definitions, the singleton rules, the game settings and the timer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/assets/Prefab.h"
#include "game/config/CConfigManager.h"
#include "game/effects/Timer.h"
#include "game/frame/GameSettings.h"
#include "game/frame/SceneCtrlABC.h"

namespace {

using qe::GameObject;
using FrameTest = qe::test::EngineTest;

TEST_F(FrameTest, LetterNamesAndTheCurrentLetterStartAtA) {
    EXPECT_EQ(SceneCtrlABC::ToName(SceneCtrlABC::SCENE_NAME::QuiboABC_A), "QuiboABC_A");
    EXPECT_EQ(SceneCtrlABC::ToName(SceneCtrlABC::SCENE_NAME::QuiboABC_Z), "QuiboABC_Z");
    EXPECT_EQ(SaveScene::Scene(), 0);
    EXPECT_EQ(SaveScene::strScene(), SceneCtrlABC::SCENE_NAME::QuiboABC_A);
    // Scene() hands back a reference, so this writes the stored letter index. Any non-zero value
    // would do, since the last check has to tell a reset from a leftover.
    SaveScene::Scene() = 5;
    // A new run forgets the letter.
    engine_.reset();
    // The old engine is already gone here. Assignment alone would construct the new one while the
    // old still existed.
    engine_ = std::make_unique<qe::Engine>(Options());
    EXPECT_EQ(SaveScene::Scene(), 0);
}

TEST_F(FrameTest, AskingForAMissingManagerCreatesExactlyOneNamedObject) {
    struct Case {
        const char* name;
        std::function<qe::Component*()> instance;
    } cases[] = {
        {"SceneCtrl", [] { return SceneCtrlABC::Instance(); }},
        {"ConfigManager", [] { return CConfigManager::Instance(); }},
    };
    for (auto& c : cases) {
        // The first call has to create the object. The second must return the same pointer, and it
        // runs before the count below, so a duplicate it made would show up there.
        qe::Component* first = c.instance();
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->gameObject()->name(), c.name);
        EXPECT_EQ(c.instance(), first) << c.name;
        int named = 0;
        // The comparison adds 0 or 1 per root, so a total of 1 means a single root object carries
        // the name.
        for (GameObject* root : engine().RootObjects()) named += root->name() == c.name;
        EXPECT_EQ(named, 1) << c.name;
    }
}

TEST_F(FrameTest, PersistentManagersSurviveSceneLoadsAndASecondCopyRemovesItself) {
    SceneCtrlABC* first = SceneCtrlABC::Instance();
    CConfigManager* config = CConfigManager::Instance();
    // The refs turn false once their object is destroyed, which a raw pointer cannot show. They
    // are checked before first and config are used again.
    qe::Ref<SceneCtrlABC> firstRef(first);
    qe::Ref<CConfigManager> configRef(config);
    ASSERT_TRUE(engine().LoadScene("Empty"));
    Tick();
    EXPECT_TRUE(firstRef);
    EXPECT_TRUE(configRef);

    GameObject* copy = GameObject::Create("AnotherCtrl");
    copy->AddComponent<SceneCtrlABC>();
    GameObject* configCopy = GameObject::Create("AnotherConfig");
    configCopy->AddComponent<CConfigManager>();
    qe::Ref<GameObject> copyRef(copy), configCopyRef(configCopy);
    // The extra copies are checked after a frame has run, while the first instances must stay
    // registered.
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(configCopyRef);
    EXPECT_EQ(SceneCtrlABC::Instance(), first);
    EXPECT_EQ(CConfigManager::Instance(), config);
}

TEST_F(FrameTest, ARegistrationWhoseObjectWasDestroyedReadsAsNone) {
    qe::Ref<SceneCtrlABC> first(SceneCtrlABC::Instance());
    // Destroying the object must also clear the registration, or the next copy would take itself
    // for a duplicate and be removed.
    qe::Destroy(first->gameObject());
    Tick();
    EXPECT_FALSE(first);
    // The next copy registers normally instead of removing itself.
    GameObject* next = GameObject::Create("FromNextScene");
    auto* second = next->AddComponent<SceneCtrlABC>();
    qe::Ref<GameObject> nextRef(next);
    Tick();
    EXPECT_TRUE(nextRef);
    EXPECT_EQ(SceneCtrlABC::Instance(), second);
}

TEST_F(FrameTest, GameSettingsApplyTheFrameRateSwitches) {
    auto* settings = GameObject::Create("Settings")->AddComponent<GameSettings>();
    // No setter has been called yet, so these values come from adding the component alone.
    EXPECT_EQ(engine().targetFrameRate, 60);
    EXPECT_EQ(engine().vSyncCount, 0);
    EXPECT_TRUE(engine().screenSleepDisabled);
    settings->SetPowerSavingMode(true);
    EXPECT_EQ(engine().targetFrameRate, 30);
    settings->SetPowerSavingMode(false);
    EXPECT_EQ(engine().targetFrameRate, 60);
    settings->SetSoundMode(false);
    EXPECT_TRUE(engine().audioPaused);
    settings->SetSoundMode(true);
    EXPECT_FALSE(engine().audioPaused);
}

TEST(TimerTest, ReportsTheExpiryEdgeExactlyOnce) {
    Timer t;
    t.SetCountDown(1.8f);
    std::vector<bool> seen;
    for (int i = 0; i < 7; ++i) {
        t.Update(0.5f);
        seen.push_back(t.IsJustDone());
    }
    // In steps of 0.5, 1.8 goes to 1.3, 0.8, 0.3 and then -0.2, so the fourth update crosses zero.
    // The three updates after it must stay quiet.
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, false, false}));
}

TEST(TimerTest, EdgeCases) {
    Timer idle;
    // A countdown of -1 means not running, so no update may report an expiry.
    idle.SetCountDown(-1);
    for (int i = 0; i < 5; ++i) {
        idle.Update(0.5f);
        EXPECT_FALSE(idle.IsJustDone());
    }

    Timer skipped;  // the owner misses the crossing frame: the edge still shows once
    skipped.SetCountDown(0.3f);
    skipped.Update(0.5f);
    skipped.Update(0.5f);
    // The first update leaves -0.2. The second settles at -1 instead of running on to -0.7.
    EXPECT_FLOAT_EQ(skipped.GetExistTime(), -1.0f);
    EXPECT_TRUE(skipped.IsJustDone());
    // Asking uses up the edge, so a second query without an update in between gets false.
    EXPECT_FALSE(skipped.IsJustDone());

    Timer fresh;  // never set: zero left, last value -1
    EXPECT_TRUE(fresh.IsJustDone());

    Timer zero;
    zero.SetCountDown(0);
    EXPECT_TRUE(zero.IsJustDone());

    Timer percent;
    // With no duration set, the progress reads as complete.
    EXPECT_FLOAT_EQ(percent.GetPercent(), 1.0f);
    percent.SetCountDown(2.0f);
    percent.Update(1.0f);
    // Progress is one minus time left over duration: 1 - 1/2 = 0.5.
    EXPECT_FLOAT_EQ(percent.GetPercent(), 0.5f);
    percent.SetCountDown(1.0f);
    percent.SetExistTime(-1.0f);
    // The result is not clamped to 1: with -1 left of 1, it is 1 + 1 = 2.
    EXPECT_FLOAT_EQ(percent.GetPercent(), 2.0f);
    percent.SetExistTime(0.25f);
    EXPECT_FLOAT_EQ(percent.GetPercent(), 0.75f);
}

}  // namespace
