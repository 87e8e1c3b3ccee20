// UI colours and panel alpha move under tweens and animator clips like sprites do.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestEngine.h"
#include "engine/animator/Animator.h"
#include "engine/animator/AnimatorController.h"
#include "engine/animator/AnimatorSystem.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace qe::test {
namespace {

class UiTweenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine().AddSystem(std::make_unique<TweenSystem>());
        engine().AddSystem(std::make_unique<AnimatorSystem>());
    }
};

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

TEST_F(UiTweenTest, AnimatorClipsFadeUiImages) {
    nlohmann::json clip = {
        {"states",
         {{{"name", "Show"},
           {"length", 1.0},
           {"curves", {{{"path", "Face"}, {"property", "alpha"}, {"keys", {{0, 0}, {1, 1}}}}}}}}}};
    std::string dir = TempDir() + "/Resources/UiAnim";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Show.anim.json") << clip.dump();
    EngineOptions o = Options();
    o.dataDir = TempDir();
    engine_.reset();
    engine_ = std::make_unique<Engine>(o);
    engine().AddSystem(std::make_unique<AnimatorSystem>());

    GameObject* root = GameObject::Create("Root");
    root->SetActive(false);
    GameObject* face = GameObject::Create("Face");
    face->transform().SetParent(&root->transform());
    auto* image = face->AddComponent<Image>();
    auto* animator = root->AddComponent<Animator>();
    auto controller = Resources::Load<AnimatorController>("UiAnim/Show");
    ASSERT_TRUE(controller) << log_.text();
    animator->SetController(controller);
    root->SetActive(true);
    RunFor(0.5);
    EXPECT_NEAR(image->color().a, 0.5f, 0.05f);
}

}  // namespace
}  // namespace qe::test
