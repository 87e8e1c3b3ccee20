// Animator clips drive the colour and alpha of UI images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "UiTweenFixture.h"
#include "engine/animator/Animator.h"
#include "engine/animator/detail/AnimatorController.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

// The clip sits on the root and reaches the image through the path "Face". Its alpha runs from 0
// to 1 over one second.
TEST_F(UiTweenTest, AnimatorClipsFadeUiImages) {
    // In nlohmann's brace lists, pairs that start with a string become an object, while number
    // pairs such as {0, 0} stay arrays.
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
    // The old engine is destroyed first. Assigning directly would construct the new one while the
    // old still existed.
    engine_.reset();
    engine_ = std::make_unique<Engine>(o);
    engine().AddSystem(std::make_unique<AnimatorSystem>());

    GameObject* root = GameObject::Create("Root");
    // The root stays inactive until its child, image and controller are in place.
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
    // Halfway through, alpha should be 0.5; the tolerance absorbs frame steps.
    EXPECT_NEAR(image->color().a, 0.5f, 0.05f);
}

}  // namespace
}  // namespace qe::test
