// The overlay skeleton: posed the way the world one is, handing out its mesh, and drawn in its canvas
// at its place in the hierarchy.
#include "SkeletonComponentFixture.h"
#include "TestColors.h"
#include "UiRenderFixture.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/detail/SkeletonSystem.h"
#include "engine/ui/detail/CanvasGroup.h"

namespace qe::test {
namespace {

TEST_F(UiRenderTest, ASkeletonDrawsInItsCanvasAtItsPlaceInTheHierarchy) {
    engine().AddSystem(std::make_unique<SkeletonSystem>());
    Canvas* canvas = MakeCanvas();
    MakeImage("Behind", canvas->gameObject(), kWhite, {0, 0}, {800, 400});
    RectTransform* place = MakeElement("Skeleton", canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {0, 0}, {100, 100});
    // A red 16-unit square with a blue 8-unit dot in front, on two textures: two meshes. Scaled
    // twenty times: the square reaches 160 canvas units out from the pivot, the dot 80.
    place->transform().SetLocalScale({20, 20, 1});
    auto* skeleton = place->gameObject()->AddComponent<SkeletonGraphic>();
    skeleton->skeletonDataAsset = Resources::Load<SkeletonData>("SkeletonTest/Layers");
    ASSERT_NE(skeleton->skeletonDataAsset, nullptr);
    skeleton->Initialize();
    MakeImage("In front", canvas->gameObject(), kGreen, {140, 0}, {40, 40});
    Tick();
    EXPECT_TRUE(ColorNear(At(0, 0), kBlue)) << "the front slot";
    EXPECT_TRUE(ColorNear(At(-120, 100), kRed)) << "the back slot";
    EXPECT_TRUE(ColorNear(At(140, 0), kGreen)) << "the later sibling covers it";
    EXPECT_TRUE(ColorNear(At(-300, 0), kWhite)) << "outside the skeleton, the earlier sibling";
    EXPECT_TRUE(ColorNear(At(-170, 0), kWhite));

    // Moved with its element and faded by a canvas group like any graphic.
    place->SetAnchoredPosition({-200, 0});
    place->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Tick();
    // Each slot is faded on its own: the half-blue dot over the half-red square over white.
    EXPECT_TRUE(ColorNear(At(-200, 0), Color{0.5f, 0.25f, 0.75f, 1}));
    EXPECT_TRUE(ColorNear(At(-320, 100), Color{1, 0.5f, 0.5f, 1}));
    EXPECT_TRUE(ColorNear(At(0, 0), kWhite));
    EXPECT_EQ(ui_->Raycast(Screen(-200, 0)), canvas->transform().Find("Behind")->gameObject())
        << "the skeleton lets the pointer through to what is behind";
}

TEST_F(SkeletonComponentTest, TheOverlayComponentPosesTheSameWayAndHandsOutItsMesh) {
    GameObject* go = GameObject::Create("ui boat");
    auto* graphic = go->AddComponent<SkeletonGraphic>();
    graphic->skeletonDataAsset = Resources::Load<SkeletonData>("SkeletonTest/Boat");
    graphic->initialSkinName = "Boat_2";
    graphic->animationName = "Bob";
    graphic->loop = true;
    graphic->Initialize();
    RunFor(0.5);
    EXPECT_NEAR(graphic->skeleton().FindBone("hull")->worldPosition().y, 5.0f, 0.01f);

    // Screen space: skeleton origin at pixel (100, 100), y down.
    glm::mat4 toScreen =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(100, 100, 0)), glm::vec3(1, -1, 1));
    SkeletonMesh mesh;
    graphic->BuildMesh(toScreen, Color(1, 1, 1, 0.5f), mesh);
    ASSERT_EQ(mesh.runs().size(), 2u);
    auto boat = mesh.vertices(mesh.runs()[0]);
    EXPECT_EQ(boat[0].color, Color(1, 1, 1, 0.5f));
    EXPECT_NEAR(boat[0].position.x, 92.0f, 1e-3f);
    EXPECT_NEAR(boat[0].position.y, 100.0f - (5.0f - 8.0f), 1e-2f) << "bottom-left of the boat, flipped";
    EXPECT_EQ(mesh.indices(mesh.runs()[1]).size(), 6u);
}

}  // namespace
}  // namespace qe::test
