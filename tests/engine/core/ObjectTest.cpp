// Handles, transforms, cloning and the object searches.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "CoreTestComponents.h"
#include "TestEngine.h"
#include "engine/assets/Prefab.h"

namespace qe::test {
namespace {

using ObjectTest = EngineTest;

TEST_F(ObjectTest, HandlesReadNullAfterDestructionEvenWhenTheSlotIsReused) {
    GameObject* a = GameObject::Create("a");
    FieldHolder* c = a->AddComponent<FieldHolder>();
    Ref<GameObject> goRef(a);
    Ref<FieldHolder> compRef(c);
    Handle old = goRef.handle();
    Destroy(a);
    Tick();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    // New objects take freed slots; the stale handle must not reach them.
    for (int i = 0; i < 8; ++i) GameObject::Create("b");
    EXPECT_EQ(ObjectTable::Global().Get(old), nullptr);
    EXPECT_FALSE(goRef);
}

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

TEST_F(ObjectTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&root->transform());
    child->transform().SetLocalPosition({5, 6, 0});
    FieldHolder* rootFields = root->AddComponent<FieldHolder>();
    FieldHolder* childFields = child->AddComponent<FieldHolder>();
    rootFields->count = 7;
    rootFields->label = "hello";
    rootFields->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    rootFields->target = child;
    rootFields->peer = childFields;
    rootFields->list = {Ref<GameObject>(outside), Ref<GameObject>(child)};
    rootFields->notSerialised = 99;
    childFields->peer = rootFields;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* copyFields = copy->GetComponent<FieldHolder>();
    GameObject* copyChild = copy->transform().Find("child")->gameObject();
    ASSERT_NE(copyChild, child);
    EXPECT_EQ(copyFields->count, 7);
    EXPECT_EQ(copyFields->label, "hello");
    EXPECT_EQ(copyFields->tint, rootFields->tint);
    EXPECT_EQ(copyFields->notSerialised, 0);  // only the field table is copied
    EXPECT_EQ(copyFields->target.get(), copyChild);
    EXPECT_EQ(copyFields->peer.get(), copyChild->GetComponent<FieldHolder>());
    EXPECT_EQ(copyChild->GetComponent<FieldHolder>()->peer.get(), copyFields);
    ASSERT_EQ(copyFields->list.size(), 2u);
    EXPECT_EQ(copyFields->list[0].get(), outside);  // outside the tree: kept
    EXPECT_EQ(copyFields->list[1].get(), copyChild);
    EXPECT_EQ(copyChild->transform().localPosition(), glm::vec3(5, 6, 0));
}

TEST_F(ObjectTest, CopiesOfInactiveTemplatesStayInactiveAndDoNotAwake) {
    CallLog().clear();
    GameObject* tmpl = GameObject::Create("tmpl");
    tmpl->SetActive(false);
    tmpl->AddComponent<Recorder>();
    EXPECT_TRUE(CallLog().empty());
    GameObject* copy = Instantiate(tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(CallLog().empty());
    copy->SetActive(true);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
    // An active original's copy awakes inside the call.
    CallLog().clear();
    Instantiate(copy);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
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

TEST_F(ObjectTest, PersistentObjectsSurviveASceneLoad) {
    GameObject* keep = GameObject::Create("keep");
    DontDestroyOnLoad(keep);
    Ref<GameObject> keepRef(keep), dropRef(GameObject::Create("drop"));
    ASSERT_TRUE(engine().LoadScene("Empty"));
    EXPECT_TRUE(dropRef);  // takes effect at the start of the next frame
    Tick();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(engine().activeSceneName(), "Empty");
}

}  // namespace
}  // namespace qe::test
