// Resource paths: what may be loaded and what stays outside the resource folder.
#include <gtest/gtest.h>

#include "DataFolderFixture.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// Checks which resource paths load and how long the store keeps a loaded resource: a path may not
// escape Resources, and UnloadUnused removes an entry that no one outside the store holds.
TEST_F(DataTest, ResourcePathsNeverLeaveTheResourceFolder) {
    Write("secret.json", "{}");
    Write("Resources/Config/Ok.json", "{}");
    Start();
    EXPECT_NE(Resources::Load<TextAsset>("Config/Ok"), nullptr);
    // The secret file exists in the data folder, one level above Resources, so the two climbing
    // paths are refused rather than just absent.
    for (const char* bad : {"../secret", "/etc/passwd", "Config/../../secret", "Config\\Ok", ""})
        EXPECT_EQ(Resources::Load<TextAsset>(bad), nullptr) << bad;
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Absent"), nullptr);
}

TEST_F(DataTest, UnloadingUnusedResourcesKeepsWhatIsStillHeld) {
    Write("Resources/Config/Held.json", "{}");
    Write("Resources/Config/Dropped.json", "{}");
    Start();
    std::shared_ptr<TextAsset> held = Resources::Load<TextAsset>("Config/Held");
    // The weak pointer watches without owning, so after this statement the store is the only
    // holder.
    std::weak_ptr<TextAsset> dropped = Resources::Load<TextAsset>("Config/Dropped");
    ASSERT_NE(held, nullptr);
    ASSERT_FALSE(dropped.expired()) << "the store keeps what it loaded";
    EXPECT_EQ(CurrentResources().UnloadUnused(), 1u);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Held"), held) << "what is held stays the same resource";
    EXPECT_NE(Resources::Load<TextAsset>("Config/Dropped"), nullptr) << "and a dropped one loads again";
}

}  // namespace
}  // namespace qe::test
