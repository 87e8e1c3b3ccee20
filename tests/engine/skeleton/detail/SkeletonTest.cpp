// Skeleton posing: world transforms through bone chains, setup pose, slot lookup, skins, colours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/skeleton/SkeletonTestSupport.h"
#include "engine/skeleton/detail/SkeletonMesh.h"

namespace qe::test {
namespace {

// Poses skeletons and checks what comes out: bone world transforms, slot attachments, skins,
// colours and the mesh built from them. Chain cases read their bones from inline JSON, while the
// other tests load the Boat or Layers resource. A test puts a Skeleton over the loaded data,
// changes bones, slots or skin on it, and calls UpdateWorldTransform before it reads a world
// position. The colour test goes on to hand the posed skeleton to SkeletonMesh.
class SkeletonPoseTest : public EngineTest {};

struct ChainCase {
    const char* label;
    const char* bones;  // the JSON list of bones
    float skeletonX, skeletonScaleX;
    const char* bone;
    glm::vec2 expectedPosition;
    float expectedRotation;  // world degrees
    // Stays positive under a mirror: the row with skeletonScaleX -1 expects 1 here, and the flip
    // shows as a rotation of 180 instead.
    float expectedScaleX;
};

TEST_F(SkeletonPoseTest, WorldTransformsFollowTheChain) {
    // Worked through for the row with three bones turned and scaled: a sits at (10, 0) with its x
    // axis turned and doubled to (0, 2), so b's offset of 5 lands at (10, 10). b turns another 90
    // degrees, which lays its x axis along a's unstretched y axis, (-1, 0). So c ends at (9, 10),
    // at 180 degrees and scale 1.
    const ChainCase cases[] = {
        {"translations add up",
         R"([{"name":"r"},{"name":"a","parent":"r","x":10},{"name":"b","parent":"a","x":5,"y":2}])",
         0,
         1,
         "b",
         {15, 2},
         0,
         1},
        {"a parent's rotation turns the child's offset",
         R"([{"name":"r"},{"name":"a","parent":"r","x":10,"rotation":90},{"name":"b","parent":"a","x":5}])",
         0,
         1,
         "b",
         {10, 5},
         90,
         1},
        {"a parent's scale stretches the child's offset and scale",
         R"([{"name":"r"},{"name":"a","parent":"r","x":10,"scaleX":2},{"name":"b","parent":"a","x":5},{"name":"c","parent":"b","x":1}])",
         0,
         1,
         "c",
         {22, 0},
         0,
         2},
        {"rotation and scale compose down three bones",
         R"([{"name":"r"},{"name":"a","parent":"r","x":10,"rotation":90,"scaleX":2},{"name":"b","parent":"a","x":5,"rotation":90},{"name":"c","parent":"b","x":1}])",
         0,
         1,
         "c",
         {9, 10},
         180,
         1},
        {"offsets along y go through a turned, stretched parent",
         R"([{"name":"r"},{"name":"a","parent":"r","x":10,"rotation":90,"scaleY":3},{"name":"b","parent":"a","y":2},{"name":"c","parent":"b","y":1}])",
         0,
         1,
         "c",
         {1, 0},
         90,
         1},
        {"the skeleton's own placement and mirror apply to the root",
         R"([{"name":"r"},{"name":"a","parent":"r","x":10,"y":4}])",
         100,
         -1,
         "a",
         {90, 4},
         180,
         1},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows hold just the list, so it is wrapped here into a whole document.
        auto data = ReadInlineSkeleton(std::string(R"({"bones":)") + c.bones + "}");
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        skeleton.x = c.skeletonX;
        skeleton.scaleX = c.skeletonScaleX;
        skeleton.UpdateWorldTransform();
        Bone* b = skeleton.FindBone(c.bone);
        ASSERT_TRUE(b);
        EXPECT_NEAR(b->worldPosition().x, c.expectedPosition.x, 1e-4f);
        EXPECT_NEAR(b->worldPosition().y, c.expectedPosition.y, 1e-4f);
        // The remainder folds the difference into -180 to 180, so equal angles written differently
        // match: -180 against an expected 180 gives -360, which folds to 0.
        EXPECT_NEAR(std::remainder(b->worldRotationDegrees() - c.expectedRotation, 360.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(b->worldScaleX(), c.expectedScaleX, 1e-4f);
    }
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

TEST_F(SkeletonPoseTest, PoseChangesReachChildrenAndSetupPoseRestoresEverything) {
    auto data = Resources::Load<SkeletonData>("SkeletonTest/Boat");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Bone& hull = *skeleton.FindBone("hull");
    hull.rotationDegrees = 90;
    hull.y = 3;
    Slot& boat = *skeleton.FindSlot("Boat");
    boat.color = Color(1, 0, 0, 0.5f);
    skeleton.SetAttachment("Loading_Zintaro/Effect_Nuoc2", "");
    skeleton.UpdateWorldTransform();
    // The quarter turn of hull swings splash's offset of 20 from the x axis onto the y axis, and
    // the raised hull adds 3: (20, 0) becomes (0, 23).
    EXPECT_NEAR(skeleton.FindBone("splash")->worldPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(skeleton.FindBone("splash")->worldPosition().y, 23.0f, 1e-4f);
    // The slot must be bare before the reset, or finding Splash afterwards would not show that the
    // reset put it back.
    EXPECT_EQ(skeleton.FindSlot("Loading_Zintaro/Effect_Nuoc2")->attachment(), nullptr);

    skeleton.SetToSetupPose();
    skeleton.UpdateWorldTransform();
    EXPECT_FLOAT_EQ(hull.rotationDegrees, 0.0f);
    EXPECT_FLOAT_EQ(hull.y, 0.0f);
    EXPECT_EQ(boat.color, Color::white());
    EXPECT_NEAR(skeleton.FindBone("splash")->worldPosition().x, 20.0f, 1e-4f);
    ASSERT_TRUE(skeleton.FindSlot("Loading_Zintaro/Effect_Nuoc2")->attachment());
    EXPECT_EQ(skeleton.FindSlot("Loading_Zintaro/Effect_Nuoc2")->attachment()->name, "Splash");
}

TEST_F(SkeletonPoseTest, SlotNamesWithASlashAreFoundWhole) {
    auto data = Resources::Load<SkeletonData>("SkeletonTest/Boat");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->FindSlotIndex("Loading_Zintaro/Effect_Nuoc2"), 1);
    // Neither half of the name matches alone: the slash belongs to the name and does not split it.
    EXPECT_EQ(data->FindSlotIndex("Loading_Zintaro"), -1);
    EXPECT_EQ(data->FindSlotIndex("Effect_Nuoc2"), -1);
    Skeleton skeleton(data);
    Slot* splash = skeleton.FindSlot("Loading_Zintaro/Effect_Nuoc2");
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->boneIndex(), data->FindBoneIndex("splash"));
    ASSERT_TRUE(splash->attachment());
    EXPECT_EQ(splash->attachment()->spritePath, "SkeletonTest/Blue");
}

TEST_F(SkeletonPoseTest, SwitchingSkinsSwapsAttachmentsByName) {
    auto data = Resources::Load<SkeletonData>("SkeletonTest/Boat");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    Slot& boat = *skeleton.FindSlot("Boat");
    Slot& splash = *skeleton.FindSlot("Loading_Zintaro/Effect_Nuoc2");
    EXPECT_EQ(boat.attachment(), nullptr) << "the default skin has no boat";
    // The slot keeps the wanted name even while the current skin has nothing for it, and SetSkin
    // fills it in below.
    EXPECT_EQ(boat.attachmentName(), "Boat");

    struct Step {
        const char* skin;
        bool accepted;
        const char* boatSprite;  // null: nothing shown
    };
    // The rows run in order on one skeleton, so each starts from the skin the row before left.
    // Boat_9 is refused and the green boat of Boat_2 stays; default then empties the slot, and
    // Boat_1 fills it again.
    const Step steps[] = {{"Boat_1", true, "SkeletonTest/Red"},
                          {"Boat_2", true, "SkeletonTest/Green"},
                          {"Boat_9", false, "SkeletonTest/Green"},
                          {"default", true, nullptr},
                          {"Boat_1", true, "SkeletonTest/Red"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.skin);
        EXPECT_EQ(skeleton.SetSkin(s.skin), s.accepted);
        if (s.boatSprite) {
            ASSERT_TRUE(boat.attachment());
            EXPECT_EQ(boat.attachment()->spritePath, s.boatSprite);
            EXPECT_TRUE(boat.attachment()->sprite);
        } else {
            EXPECT_EQ(boat.attachment(), nullptr);
        }
        ASSERT_TRUE(splash.attachment()) << "attachments only in the default skin stay";
        EXPECT_EQ(splash.attachment()->spritePath, "SkeletonTest/Blue");
    }
    EXPECT_EQ(log_.count(LogLevel::Error, "no skin 'Boat_9'"), 1u) << log_.text();
    EXPECT_TRUE(log_.contains("Boat.skel.json")) << log_.text();
}

TEST_F(SkeletonPoseTest, SkeletonColourMultipliesEverySlot) {
    auto data = Resources::Load<SkeletonData>("SkeletonTest/Layers");
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    skeleton.UpdateWorldTransform();
    skeleton.color = Color(1, 1, 1, 0.5f);
    skeleton.FindSlot("Front")->color = Color(1, 0.5f, 1, 0.5f);
    SkeletonMesh mesh;
    mesh.Build(skeleton, glm::mat4(1.0f), Color(1, 1, 1, 0.8f));
    ASSERT_EQ(mesh.runs().size(), 2u) << "two textures in slot order: two runs";
    auto back = mesh.vertices(mesh.runs()[0]);
    auto front = mesh.vertices(mesh.runs()[1]);
    ASSERT_EQ(back.size(), 4u);
    ASSERT_EQ(front.size(), 4u);
    // Skeleton, slot and Build colours multiply: back gets 0.5 × 1 × 0.8 = 0.4 and front 0.5 × 0.5
    // × 0.8 = 0.2. Front's green is halved by its slot alone.
    EXPECT_NEAR(back[0].color.a, 0.4f, 1e-5f);
    EXPECT_NEAR(front[0].color.a, 0.2f, 1e-5f);
    EXPECT_NEAR(front[0].color.g, 0.5f, 1e-5f);
    // The 16-unit red square around the root, bottom-left corner first.
    EXPECT_EQ(back[0].position, glm::vec2(-8, -8));
    EXPECT_EQ(back[2].position, glm::vec2(8, 8));
    EXPECT_EQ(mesh.min(), glm::vec2(-8, -8));

    skeleton.color.a = 0.0f;
    // Building again replaces what the mesh held, and a skeleton at alpha 0 yields no runs at all
    // rather than invisible quads.
    mesh.Build(skeleton, glm::mat4(1.0f));
    EXPECT_TRUE(mesh.empty());
    EXPECT_TRUE(mesh.runs().empty());
}

}  // namespace
}  // namespace qe::test
