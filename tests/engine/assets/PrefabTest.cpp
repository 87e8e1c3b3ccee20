// Templates from data: fresh trees on every copy, nested templates and references inside them.
#include <gtest/gtest.h>

#include "CoreTestComponents.h"
#include "DataFolderFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// Builds a Cart template that nests the Wheel template twice, instantiates it two times and checks
// that the second copy does not share the first copy's reference target.
TEST_F(DataTest, TemplatesInstantiateFreshTreesAndNestOtherTemplates) {
    Write("Resources/Prefabs/Wheel.prefab.json", R"({"name": "Wheel", "children": [{"name": "Hub"}]})");
    // Front/Hub is a path from the Cart's own root: Front is the name given to the nested Wheel,
    // and Hub comes from inside that template.
    Write("Resources/Prefabs/Cart.prefab.json", R"({"name": "Cart",
        "components": [{"type": "FieldHolder", "target": {"ref": "Front/Hub"}}],
        "children": [{"prefab": "Prefabs/Wheel", "name": "Front", "transform": {"position": [5, 0]}},
                     {"prefab": "Prefabs/Wheel", "name": "Back"}]})");
    Start();
    auto prefab = Resources::Load<Prefab>("Prefabs/Cart");
    ASSERT_NE(prefab, nullptr);
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    GameObject* hub = a->transform().Find("Front")->Find("Hub")->gameObject();
    EXPECT_EQ(a->GetComponent<FieldHolder>()->target.get(), hub);
    // A reference resolved once for the template and shared by its copies would make these equal.
    EXPECT_NE(b->GetComponent<FieldHolder>()->target.get(), hub);
    EXPECT_EQ(a->transform().Find("Front")->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

}  // namespace
}  // namespace qe::test
