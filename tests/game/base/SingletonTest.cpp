// The manager singletons: one named object each, kept across scene loads, and a second copy removes
// itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/assets/Prefab.h"
#include "game/config/CConfigManager.h"
#include "game/frame/SceneCtrlABC.h"

namespace {

using qe::GameObject;
using FrameTest = qe::test::EngineTest;

// Checks how the managers behind the static Instance functions come into being, persist and give
// way. Instance creates a manager on first use; the tests then load a scene, add a second copy or
// destroy the registered one, and run a frame so that removals take effect. Survival is read
// through qe::Ref, which turns false when its object is gone, whereas a raw pointer could not
// tell.
TEST_F(FrameTest, AskingForAMissingManagerCreatesExactlyOneNamedObject) {
    struct Case {
        const char* name;
        std::function<qe::Component*()> instance;
    } cases[] = {
        {"SceneCtrl", [] { return SceneCtrlABC::Instance(); }},
        {"ConfigManager", [] { return CConfigManager::Instance(); }},
    };
    for (auto& c : cases) {
        qe::Component* first = c.instance();
        ASSERT_NE(first, nullptr) << c.name;
        EXPECT_EQ(first->gameObject()->name(), c.name);
        EXPECT_EQ(c.instance(), first) << c.name;
        int named = 0;
        // Instance has been called twice by now, so a count of 1 shows that the second call
        // created nothing.
        for (GameObject* root : engine().RootObjects()) named += root->name() == c.name;
        EXPECT_EQ(named, 1) << c.name;
    }
}

TEST_F(FrameTest, PersistentManagersSurviveSceneLoadsAndASecondCopyRemovesItself) {
    SceneCtrlABC* first = SceneCtrlABC::Instance();
    CConfigManager* config = CConfigManager::Instance();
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
    // Taken before the frame that removes the copies, since the raw pointers dangle after it.
    qe::Ref<GameObject> copyRef(copy), configCopyRef(configCopy);
    Tick();
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(configCopyRef);
    EXPECT_EQ(SceneCtrlABC::Instance(), first);
    EXPECT_EQ(CConfigManager::Instance(), config);
}

TEST_F(FrameTest, ARegistrationWhoseObjectWasDestroyedReadsAsNone) {
    qe::Ref<SceneCtrlABC> first(SceneCtrlABC::Instance());
    // Held as a Ref, not a raw pointer, because its object is destroyed below.
    qe::Destroy(first->gameObject());
    Tick();
    EXPECT_FALSE(first);
    // The next copy registers normally instead of removing itself.
    GameObject* next = GameObject::Create("FromNextScene");
    auto* second = next->AddComponent<SceneCtrlABC>();
    qe::Ref<GameObject> nextRef(next);
    // The frame in which a duplicate would have removed itself; surviving it shows that the
    // destroyed manager no longer counts as registered.
    Tick();
    EXPECT_TRUE(nextRef);
    EXPECT_EQ(SceneCtrlABC::Instance(), second);
}

}  // namespace
