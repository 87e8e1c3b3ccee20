// Sprites and their sidecar data from files, including the broken ones.
#include <filesystem>
#include <fstream>

#include "RenderTestScene.h"
#include "TestColors.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// These tests load sprites through Resources and check the values that result, from damaged
// pictures to sidecar files with good and bad fields. A sidecar may set the pivot, the pixels per
// unit and the part of the picture to use; a sprite's size is that part divided by its pixels per
// unit. The last test replaces the fixture's engine to read from a folder it writes itself.
TEST_F(RenderTest, BrokenSpriteFilesLoadAsNullAndAreReportedOnce) {
    for (const char* path : {"RenderTest/Truncated", "RenderTest/NotAnImage"}) {
        SCOPED_TRACE(path);
        log_.clear();
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr);
        // The second load must also give null but add no error, so the count below stays at one
        // for both.
        EXPECT_EQ(Resources::Load<Sprite>(path), nullptr);
        EXPECT_EQ(log_.count(LogLevel::Error), 1u) << log_.text();
    }
    EXPECT_EQ(Resources::Load<Sprite>("RenderTest/Missing"), nullptr);
}

TEST_F(RenderTest, ASpriteTakesPivotScaleAndRectangleFromItsSidecar) {
    auto plain = Resources::Load<Sprite>("RenderTest/Quadrants");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(plain->pixelsPerUnit(), 1.0f);
    EXPECT_EQ(plain->size(), glm::vec2(16.0f));

    // The top-right (green) quadrant, pivot at its bottom-left corner, two world units per pixel.
    auto pivoted = Resources::Load<Sprite>("RenderTest/Pivoted");
    ASSERT_NE(pivoted, nullptr);
    EXPECT_EQ(pivoted->pivot(), glm::vec2(0.0f));
    EXPECT_EQ(pivoted->pixelsPerUnit(), 0.5f);
    EXPECT_EQ(pivoted->rect(), glm::vec4(8, 0, 8, 8));
    // The 8 pixel part at 0.5 pixels per unit is 8 / 0.5 = 16 units wide.
    EXPECT_EQ(pivoted->size(), glm::vec2(16.0f));
    AddSprite("Pivoted", pivoted, {10, 10, 0});
    Tick();
    // With the pivot at its bottom-left corner the sprite spans 10 to 26 on both axes, so 11 and
    // 25 are inside, 9 and 27 outside.
    EXPECT_TRUE(ColorNear(WorldPixel(11, 11), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(25, 25), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(9, 11), kBackground));
    EXPECT_TRUE(ColorNear(WorldPixel(27, 25), kBackground));
}

TEST_F(RenderTest, ABadSidecarIsReportedAndTheSpriteKeepsItsDefaults) {
    std::filesystem::path dir = TempDir() + "/data/Resources/Sprites";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::string(QUIBO_TEST_FIXTURES) + "/Resources/RenderTest/Quadrants.png",
                               dir / "Odd.png");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the sprite is loaded.
    std::ofstream(dir / "Odd.sprite.json")
        << R"({"pivot": "middle", "pixelsPerUnit": -3, "rect": [0, 0, 99, 99]})";
    EngineOptions o = Options();
    o.dataDir = TempDir() + "/data";
    // Assigning over the old pointer would build the new engine before destroying the old one. No
    // frame is drawn or read after this point.
    engine_.reset();  // one engine at a time: the scene's camera and renderer go with the old one
    engine_ = std::make_unique<Engine>(o);
    auto sprite = Resources::Load<Sprite>("Sprites/Odd");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pivot(), glm::vec2(0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 1.0f);
    EXPECT_EQ(sprite->rect(), glm::vec4(0, 0, 16, 16));  // kept inside the picture
    EXPECT_TRUE(log_.contains("pivot expects")) << log_.text();
    EXPECT_TRUE(log_.contains("pixelsPerUnit expects")) << log_.text();
}

}  // namespace
}  // namespace qe::test
