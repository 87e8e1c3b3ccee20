// UI colours and panel alpha move under tweens like sprites do.
#include <gtest/gtest.h>

#include "UiTweenFixture.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

TEST_F(UiTweenTest, ImagesAndGroupsFadeAndTintToTheirEnd) {
    GameObject* panel = GameObject::Create("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* image = panel->AddComponent<Image>();
    image->SetColor({1, 0, 0, 1});
    DOFade(*group, 0.0f, 0.5f);
    DOColor(*image, Color(0, 0, 1, 0.5f), 0.5f);
    RunFor(0.25);
    EXPECT_GT(group->alpha(), 0.05f);
    EXPECT_LT(group->alpha(), 0.95f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(image->color(), Color(0, 0, 1, 0.5f));
    // A tween on a destroyed image ends without touching it.
    DOFade(*image, 1.0f, 1.0f);
    Destroy(panel);
    RunFor(0.5);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

}  // namespace
}  // namespace qe::test
