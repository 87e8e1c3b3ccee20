// Headless frames of small scenes, checked pixel by pixel: draw order, hierarchy, what the render
// system leaves out, overlays, screenshots and the window.
#include <SDL.h>
#include <SDL_image.h>

#include "RenderTestScene.h"
#include "TestColors.h"
#include "engine/assets/Resources.h"

namespace qe::test {
namespace {

// Places sprites in the fixture's scene, runs a frame with Tick, then compares pixels, renderer
// counts and the log with results worked out by hand. At the starting screen size one world unit
// is one pixel, with the origin at the centre and y upwards, so a sprite at (-100, 60) shows at
// screen pixel (28, 36). Pixels, counts and draw order describe the last frame drawn, so they are
// read after a Tick. The window test instead drives a second render system by hand over the
// engine's scene. The table rows below pair two overlapping sprites with the one that must end up
// in front.
struct OrderCase {
    const char* what;
    std::string redLayer;
    int redOrder;
    float redZ;
    std::string blueLayer;
    int blueOrder;
    float blueZ;
    bool blueInFront;
};

// Sorting layer decides first, then order within the layer, then depth, so UI at order -50 still
// covers Piece_Pickup at order 50. Order and depth cases keep the earlier keys equal: with z 5
// against z 1, the sprite at 1 is drawn last and shows.
TEST_F(RenderTest, OverlappingSpritesDrawBackToFrontByLayerThenOrderThenDepth) {
    const OrderCase cases[] = {
        {"later sorting layer", "Default", 0, 0, "Item", 0, 0, true},
        {"earlier layer despite a high order", "Default", 0, 0, "BG", 100, 0, false},
        {"UI in front of Piece_Pickup", "Piece_Pickup", 50, 0, "UI", -50, 0, true},
        {"Piece_Idle behind Piece_Pickup", "Piece_Pickup", 0, 0, "Piece_Idle", 9, 0, false},
        {"higher order in the same layer", "Item2", 1, 0, "Item2", 2, 0, true},
        {"lower order in the same layer", "Item2", 3, 0, "Item2", 2, 0, false},
        {"nearer (smaller z) on a tie", "Default", 0, 5, "Default", 0, 1, true},
        {"farther (larger z) on a tie", "Default", 0, -5, "Default", 0, 1, false},
        {"unknown layer reads as Default", "Nowhere", 0, 0, "Item", 0, 0, true},
    };
    for (const OrderCase& c : cases) {
        // Both creation orders, so the result cannot come from the hierarchy.
        for (bool blueFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (blueFirst ? ", blue created first" : ", red created first"));
            SpriteRenderer *red = nullptr, *blue = nullptr;
            if (blueFirst) blue = AddSprite("Blue", Solid(kBlue), {0, 0, c.blueZ}, c.blueLayer, c.blueOrder);
            red = AddSprite("Red", Solid(kRed), {0, 0, c.redZ}, c.redLayer, c.redOrder);
            if (!blueFirst) blue = AddSprite("Blue", Solid(kBlue), {0, 0, c.blueZ}, c.blueLayer, c.blueOrder);
            Tick();
            EXPECT_TRUE(ColorNear(WorldPixel(0, 0), c.blueInFront ? kBlue : kRed));
            // The last renderer drawn is the one in front. Checking it as well as the pixel ties
            // the visible colour to the sort itself.
            EXPECT_EQ(render_->lastDrawOrder().back(), c.blueInFront ? static_cast<Renderer*>(blue) : red);
            // Both sprites must be gone before the next round, because its pair lands on the same
            // spot and would be mixed with these. Destroy would wait for the end of a frame.
            engine().DestroyImmediate(red->gameObject());
            engine().DestroyImmediate(blue->gameObject());
        }
    }
}

TEST_F(RenderTest, ASpriteUnderARotatedScaledParentLandsWhereTheMathsSays) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({20, 10, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});  // counterclockwise on screen
    parent->transform().SetLocalScale({2, 2, 1});
    SpriteRenderer* child = AddSprite("Child", Resources::Load<Sprite>("RenderTest/Quadrants"));
    // Passing false keeps the child's local values instead of its world placement, so the parent's
    // turn and scale apply to it in full.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({10, 0, 0});
    Tick();
    // Local (10, 0) scaled by 2 and turned a quarter: 20 units straight up from the parent.
    Bounds b = child->bounds();
    EXPECT_NEAR(b.center.x, 20.0f, 1e-3f);
    EXPECT_NEAR(b.center.y, 30.0f, 1e-3f);
    // The picture is 16 units wide, doubled by the parent to 32, which gives a half size of 16.
    // Being square, it keeps equal extents after the quarter turn, so the quadrant colours below
    // are what prove the direction of the turn.
    EXPECT_NEAR(b.extents.x, 16.0f, 1e-3f);
    EXPECT_NEAR(b.extents.y, 16.0f, 1e-3f);
    // A quarter turn counterclockwise carries the top-left quadrant to the bottom-left, and so on.
    EXPECT_TRUE(ColorNear(WorldPixel(20 - 8, 30 - 8), kRed));
    EXPECT_TRUE(ColorNear(WorldPixel(20 - 8, 30 + 8), kGreen));
    EXPECT_TRUE(ColorNear(WorldPixel(20 + 8, 30 - 8), kBlue));
    EXPECT_TRUE(ColorNear(WorldPixel(20 + 8, 30 + 8), kWhite));
    // The top edge lies at 30 + 16 = 46, so a sample at 48 falls just outside the sprite.
    EXPECT_TRUE(ColorNear(WorldPixel(20, 30 + 18), kBackground));
}

TEST_F(RenderTest, OnlyEnabledRenderersOnActiveLiveObjectsAreDrawn) {
    AddSprite("Shown", Solid(kRed), {-60, 0, 0});
    AddSprite("Inactive", Solid(kRed), {-20, 0, 0})->gameObject()->SetActive(false);
    AddSprite("Disabled", Solid(kRed), {20, 0, 0})->SetEnabled(false);
    GameObject* parent = GameObject::Create("Inactive parent");
    parent->SetActive(false);
    AddSprite("Child", Solid(kRed), {60, 0, 0})->transform().SetParent(&parent->transform());
    GameObject* doomed = AddSprite("Doomed", Solid(kRed), {0, 40, 0})->gameObject();
    Destroy(doomed);  // goes at the end of the frame, and is no longer drawn in it
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(-60, 0), kRed));
    for (float x : {-20.0f, 20.0f, 60.0f}) EXPECT_TRUE(ColorNear(WorldPixel(x, 0), kBackground)) << x;
    EXPECT_TRUE(ColorNear(WorldPixel(0, 40), kBackground));
    // A count of one shows that the others were left out before drawing, not merely painted where
    // no sample looks.
    EXPECT_EQ(render_->lastRendererCount(), 1);
}

TEST_F(RenderTest, WithoutAMainCameraOnlyTheClearColourAndOverlayAreDrawn) {
    AddSprite("Red", Solid(kRed, 200, 100));
    // The camera is found by its tag, so retagging it leaves the scene without a main camera while
    // the object itself stays alive.
    camera_->gameObject()->SetTag("Untagged");
    int overlayCalls = 0;
    render_->AddOverlayDrawer([&](RenderContext&) { ++overlayCalls; });
    Tick();
    EXPECT_TRUE(ColorNear(WorldPixel(0, 0), Color::black()));
    EXPECT_EQ(render_->lastRendererCount(), 0);
    EXPECT_EQ(overlayCalls, 1);
}

TEST_F(RenderTest, OverlayDrawersPaintInScreenPixelsAfterTheWorldInOrder) {
    // A high order in the UI layer puts this sprite in front of the world, so an overlay that
    // shows over it must have been painted after the sorted sprites.
    AddSprite("UI sprite", Solid(kRed, 100, 100), {}, "UI", 1000);
    std::vector<int> calls;
    // `at` is the top-left corner in screen pixels, with y growing downwards. With no texture the
    // vertex colour fills the square, and the two triangles share the diagonal from corner 0 to
    // corner 2.
    auto square = [](RenderContext& ctx, glm::vec2 at, const Color& c) {
        const Vertex v[4] = {{at, {}, c},
                             {at + glm::vec2(10, 0), {}, c},
                             {at + glm::vec2(10, 10), {}, c},
                             {at + glm::vec2(0, 10), {}, c}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        ctx.DrawTrianglesScreen(nullptr, v, idx);
    };
    render_->AddOverlayDrawer([&](RenderContext& ctx) {
        calls.push_back(1);
        square(ctx, {120, 90}, kGreen);
    });
    int second = render_->AddOverlayDrawer([&](RenderContext& ctx) {
        calls.push_back(2);
        square(ctx, {125, 90}, kBlue);
    });
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    // The squares span x 120 to 130 and 125 to 135. Pixel 121 is in the first alone, 128 is in
    // both, and 140 is in neither and shows the sprite.
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(121, 95), kGreen));
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(128, 95), kBlue));  // the later one on top
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(140, 95), kRed));

    render_->RemoveOverlayDrawer(second);
    Tick();
    // The list carries on from the first frame, so one more 1 and no second 2 means that only the
    // removed drawer fell silent. Pixel 133 was covered by that drawer alone.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(133, 95), kRed));
}

TEST_F(RenderTest, AScreenshotHoldsTheFrameAndTheScreenFollowsTheEngine) {
    AddSprite("Green", Solid(kGreen, 32, 32), {-64, 0, 0});
    std::string path = TempDir() + "/frame.png";
    render_->RequestScreenshot(path);
    Tick();
    EXPECT_FALSE(render_->screenshotPending());
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // Converting to one fixed layout lets the pixel be compared as a single number, whatever
    // format the loader picked for the file.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(rgba->w, kRenderWidth);
    EXPECT_EQ(rgba->h, kRenderHeight);
    // The pitch is in bytes and a pixel takes four, hence the division. Row 96, column 64 is where
    // world (-64, 0) falls, at 128 - 64.
    Uint32 px = static_cast<Uint32*>(rgba->pixels)[96 * (rgba->pitch / 4) + 64];
    EXPECT_EQ(px, 0xFF00FF00u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);

    // A new screen size reaches the frame; textures upload again to the new renderer.
    engine().SetScreenSize(128, 96);
    Tick();
    EXPECT_EQ(render_->graphics().width(), 128);
    // At half the screen size a world unit covers half a pixel, so the sprite at -64 now sits 32
    // pixels left of the centre. The mirrored point stays empty.
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(64 - 32, 48), kGreen));
    EXPECT_TRUE(ColorNear(render_->graphics().ReadPixel(64 + 32, 48), kBackground));

    // An unwritable path is reported, not fatal.
    render_->RequestScreenshot(TempDir() + "/no/such/folder/frame.png");
    Tick();
    EXPECT_TRUE(log_.contains("cannot write the screenshot")) << log_.text();
}

TEST_F(RenderTest, AWindowLetterboxesTheGameScreenAndDrawsTheSameFrame) {
    // A real window needs SDL's video subsystem. The inner block destroys the render system, and
    // the window it owns, before the subsystem is shut down at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // A window of twice the game screen's height and four times its width: the picture is
        // drawn at 2× with bars left and right.
        auto window = Graphics::OpenWindow("test", 4 * kRenderWidth, 2 * kRenderHeight, kRenderWidth,
                                           kRenderHeight, false);
        ASSERT_NE(window, nullptr) << log_.text();
        EXPECT_FALSE(window->headless());
        // The scale is the smaller of the two ratios, 4 across and 2 down. The picture takes half
        // the window's width, leaving a quarter on each side for the bars.
        EXPECT_NEAR(window->pixelScale(), 2.0f, 1e-4f);
        // The system takes ownership, so `window` is empty from here on and later reads go through
        // system.graphics().
        RenderSystem system(std::move(window));
        system.OnAttach(engine());
        AddSprite("Red", Solid(kRed), {-100, 60, 0});
        AddSprite("Blue", Solid(kBlue), {100, -60, 0});
        system.Render();
        // Reads are in game-screen pixels whatever the window's size.
        EXPECT_TRUE(ColorNear(system.graphics().ReadPixel(28, 36), kRed));
        EXPECT_TRUE(ColorNear(system.graphics().ReadPixel(228, 156), kBlue));
        EXPECT_TRUE(ColorNear(system.graphics().ReadPixel(128, 96), kBackground));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace qe::test
