// Handles, cloning and objects that outlive a scene load.
#include <gtest/gtest.h>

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
    // The raw handle is kept so that the table can be asked directly later, without going through
    // a Ref.
    Handle old = goRef.handle();
    Destroy(a);
    // Destroy only marks the object until the frame ends, so the refs read null only after this
    // Tick.
    Tick();
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(compRef);
    // New objects take freed slots; the stale handle must not reach them.
    for (int i = 0; i < 8; ++i) GameObject::Create("b");
    EXPECT_EQ(ObjectTable::Global().Get(old), nullptr);
    EXPECT_FALSE(goRef);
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
    // The two components refer to each other and the root also points at its child, so the copy
    // has to map references both down and up the tree. The list mixes an outside object with an
    // inside one to show that each entry is decided on its own.
    rootFields->target = child;
    rootFields->peer = childFields;
    rootFields->list = {Ref<GameObject>(outside), Ref<GameObject>(child)};
    rootFields->notSerialised = 99;
    childFields->peer = rootFields;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* copyFields = copy->GetComponent<FieldHolder>();
    GameObject* copyChild = copy->transform().Find("child")->gameObject();
    // Everything below compares against copyChild, so it must first be proved to be a new object
    // and not the original child.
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
    // Switched off before the Recorder is added; the other way round, Awake would run on the
    // template and not be left for the copy.
    tmpl->SetActive(false);
    tmpl->AddComponent<Recorder>();
    EXPECT_TRUE(CallLog().empty());
    GameObject* copy = Instantiate(tmpl);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(CallLog().empty());
    copy->SetActive(true);
    // The calls carry the name tmpl because the copy keeps its original's name. They come from the
    // copy, as the template is never activated.
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
    // An active original's copy awakes inside the call.
    CallLog().clear();
    Instantiate(copy);
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"tmpl.Awake", "tmpl.OnEnable"}));
}

TEST_F(ObjectTest, PersistentObjectsSurviveASceneLoad) {
    GameObject* keep = GameObject::Create("keep");
    DontDestroyOnLoad(keep);
    // The two refs differ only in DontDestroyOnLoad, so whatever separates them after the load
    // comes from that call.
    Ref<GameObject> keepRef(keep), dropRef(GameObject::Create("drop"));
    ASSERT_TRUE(engine().LoadScene("Empty"));
    EXPECT_TRUE(dropRef);  // takes effect at the start of the next frame
    // The load waits for this frame: drop is destroyed, keep is carried over and the active scene
    // name changes.
    Tick();
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(engine().activeSceneName(), "Empty");
}

}  // namespace
}  // namespace qe::test
