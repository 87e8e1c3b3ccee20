// Transforms: parenting that keeps the world placement or the local values, angles, no cycles, and
// finding children by name.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "TestEngine.h"

namespace qe::test {
namespace {

using ObjectTest = EngineTest;

TEST_F(ObjectTest, SetParentKeepsWorldPlacementOrLocalValues) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetLocalPosition({100, 50, 0});
    p->transform().SetLocalEulerAngles({0, 0, 90});
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* c = GameObject::Create("c");
    c->transform().SetLocalPosition({10, 0, 0});

    c->transform().SetParent(&p->transform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c->transform().position(), glm::vec3(10, 0, 0), 1e-3f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(c->transform().localPosition(), glm::vec3(-25, 45, 0), 1e-3f)));

    GameObject* d = GameObject::Create("d");
    d->transform().SetLocalPosition({10, 0, 0});
    d->transform().SetParent(&p->transform(), false);
    // (10, 0) scaled by 2 and turned a quarter counterclockwise, then moved by the parent.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(d->transform().position(), glm::vec3(100, 70, 0), 1e-3f)));
}

TEST_F(ObjectTest, EulerAnglesReadBackWithinZeroTo360) {
    struct Case {
        float set, expect;
    } cases[] = {{-90, 270}, {450, 90}, {360, 0}, {180, 180}, {-0.0001f, 0}};
    for (auto [set, expect] : cases) {
        GameObject* go = GameObject::Create("r");
        go->transform().SetEulerAngles({0, 0, set});
        EXPECT_NEAR(go->transform().eulerAngles().z, expect, 1e-2) << "set " << set;
    }
}

TEST_F(ObjectTest, ParentingNeverMakesACycle) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform().SetParent(&a->transform());
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(ObjectTest, FindChildAndDescendantByExactName) {
    GameObject* root = GameObject::Create("root");
    auto make = [&](const char* name, GameObject* parent) {
        GameObject* g = GameObject::Create(name);
        g->transform().SetParent(&parent->transform());
        return g;
    };
    GameObject* first = make("First", root);
    GameObject* deep = make("Layers", first);
    make("Layers", root);
    GameObject* onlyDeep = make("Deep", first);
    EXPECT_EQ(root->transform().Find("Deep"), nullptr);
    EXPECT_EQ(root->transform().FindDeep("Deep"), &onlyDeep->transform());
    // Depth-first: the grandchild under the first child wins over a later child of the same name.
    EXPECT_EQ(root->transform().FindDeep("Layers"), &deep->transform());
    EXPECT_EQ(root->transform().Find("layers"), nullptr);  // exact, case-sensitive
}

}  // namespace
}  // namespace qe::test
