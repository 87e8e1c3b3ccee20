// The shared utilities: searches through the hierarchy and delayed calls.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/config/CConfigManager.h"
#include "game/util/Utilities.h"

namespace {

using qe::GameObject;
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
