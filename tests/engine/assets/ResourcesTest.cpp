// Resource paths: what may be loaded and what stays outside the resource folder.
#include <gtest/gtest.h>

#include "DataFolderFixture.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

TEST_F(DataTest, ResourcePathsNeverLeaveTheResourceFolder) {
    Write("secret.json", "{}");
    Write("Resources/Config/Ok.json", "{}");
    Start();
    EXPECT_NE(Resources::Load<TextAsset>("Config/Ok"), nullptr);
    for (const char* bad : {"../secret", "/etc/passwd", "Config/../../secret", "Config\\Ok", ""})
        EXPECT_EQ(Resources::Load<TextAsset>(bad), nullptr) << bad;
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Absent"), nullptr);
}

}  // namespace
}  // namespace qe::test
