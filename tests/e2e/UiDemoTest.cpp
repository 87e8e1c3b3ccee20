// A menu panel with three buttons and a title over a coloured world, drawn headless: the picture to
// look at when judging the UI by eye. Set QUIBO_UI_DEMO_PNG to a path to keep the frame.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "UiTestScene.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/UILineRenderer.h"

namespace qe::test {
namespace {

// kSky, kGrass and, below, kCream are both drawn and expected by the pixel checks at the end, so a
// change here keeps the two in step.
constexpr Color kSky{0.55f, 0.8f, 0.95f, 1}, kGrass{0.45f, 0.78f, 0.35f, 1}, kSun{1, 0.85f, 0.25f, 1};
constexpr Color kCream{1, 0.97f, 0.88f, 1}, kInk{0.2f, 0.15f, 0.3f, 1};

// A rounded rectangle of `w` × `h` pixels in one colour, its edge smoothed over a pixel.
std::shared_ptr<Sprite> Rounded(int w, int h, float radius, const Color& c) {
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // The nearest point of the rectangle shrunk by the radius on each side. The radius
            // must not exceed half of `w` or `h`, or the clamp bounds cross; at exactly half, as
            // for the sun, the point is the centre throughout and the shape is a disc.
            glm::vec2 inner = glm::clamp(p, glm::vec2(radius), glm::vec2(w - radius, h - radius));
            // Full up to half a pixel inside the edge, none from half a pixel outside: with radius
            // 80, a distance of 79.5 gives 1, 80 gives 0.5 and 80.5 gives 0.
            float coverage = glm::clamp(radius - glm::distance(p, inner) + 0.5f, 0.0f, 1.0f);
            for (float v : {c.r, c.g, c.b}) rgba.push_back(static_cast<uint8_t>(std::lround(v * 255)));
            rgba.push_back(static_cast<uint8_t>(std::lround(c.a * coverage * 255)));
        }
    return Sprite::Create(Texture::FromRGBA(w, h, rgba, "rounded"));
}

TEST_F(UiTest, DemoMenuPanelWithThreeButtonsOverTheWorld) {
    camera_->SetBackgroundColor(kSky);
    GameObject* grass = GameObject::Create("Grass");
    grass->transform().SetPosition({0, -600, 0});
    grass->AddComponent<SpriteRenderer>()->SetSprite(Solid(kGrass, 2048, 400));
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetPosition({-760, 520, 0});
    sun->AddComponent<SpriteRenderer>()->SetSprite(Rounded(220, 220, 110, kSun));

    Canvas* canvas = MakeCanvas();
    auto font = Resources::Load<Font>("RenderTest/Andika-Regular");
    Image* panel = MakeImage("Panel", canvas->gameObject(), kCream, {0, 0}, {900, 1100});
    // The sprite is white so that the kCream tint set above decides the colour seen.
    panel->SetSprite(Rounded(900, 1100, 80, Color::white()));

    RectTransform* titleRect =
        MakeElement("Title", panel->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 160});
    Text* title = titleRect->gameObject()->AddComponent<Text>();
    title->SetFont(font);
    title->SetText("Quibo ABC");
    title->SetFontSize(120);
    title->SetColor(kInk);
    RectTransform* underline =
        MakeElement("Underline", panel->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -230}, {520, 40});
    auto* line = underline->gameObject()->AddComponent<UILineRenderer>();
    // The wave runs from 8 to 32 inside a box 40 high, so with 7 of stroke on either side it still
    // fits.
    line->SetPoints({{0, 20}, {130, 32}, {260, 20}, {390, 8}, {520, 20}});
    line->SetLineThickness(14);
    line->SetColor(Color{0.95f, 0.45f, 0.35f, 1});

    struct Look {
        const char* label;
        Color color;
    } looks[] = {{"Play", {0.35f, 0.7f, 0.95f, 1}},
                 {"Letters", {0.98f, 0.6f, 0.25f, 1}},
                 {"Parents", {0.6f, 0.5f, 0.9f, 1}}};
    std::vector<Button*> buttons;
    int clicks = 0;
    for (int i = 0; i < 3; ++i) {
        // Centres at 130, -130 and -390: with faces 200 high this leaves gaps of 60.
        Image* face =
            MakeImage(looks[i].label, panel->gameObject(), looks[i].color, {0, 130 - 260.0f * i}, {620, 200});
        face->SetSprite(Rounded(620, 200, 60, Color::white()));
        RectTransform* labelRect =
            MakeElement("Label", face->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Text* label = labelRect->gameObject()->AddComponent<Text>();
        label->SetFont(font);
        label->SetText(looks[i].label);
        label->SetFontSize(96);
        label->SetColor(Color::white());
        // The label covers the whole face, so as a raycast target it could take the press meant
        // for the button.
        label->SetRaycastTarget(false);
        auto* button = face->gameObject()->AddComponent<Button>();
        button->onClick.connect(button, [&clicks] { ++clicks; });
        buttons.push_back(button);
    }
    buttons[2]->SetInteractable(false);  // the parents' corner waits behind a gate
    // The first button held down, to show the pressed tint.
    input_->driver().Down({512, 384 - 65});
    Tick(12);

    const char* keep = std::getenv("QUIBO_UI_DEMO_PNG");
    std::string path = keep && *keep ? keep : TempDir() + "/ui-demo.png";
    // The request is served by the next frame, so the file can be read only after the Tick.
    render_->RequestScreenshot(path);
    Tick();
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, kWidth);
    EXPECT_EQ(shot->h, kHeight);
    SDL_FreeSurface(shot);

    // What the picture must show: the world around the panel, the panel, each label inside its button.
    EXPECT_TRUE(ColorNear(Pixel(40, 384), kSky));
    EXPECT_TRUE(ColorNear(Pixel(40, 740), kGrass));
    EXPECT_TRUE(ColorNear(Pixel(512 - 200, 384 + 250), kCream)) << "the panel hides the grass behind it";
    EXPECT_EQ(buttons[0]->state(), ButtonState::Pressed);
    EXPECT_EQ(buttons[2]->state(), ButtonState::Disabled);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(looks[i].label);
        int centreY = static_cast<int>(384 - (130 - 260.0f * i) * 0.5f);
        // Read from the picture because the pressed and disabled tints change the face; 140 pixels
        // left is still on a face 310 wide but outside the box searched for ink.
        Color face = Pixel(512 - 140, centreY);
        glm::ivec4 ink = InkBox({512 - 130, centreY - 45, 512 + 130, centreY + 45}, face);
        ASSERT_GE(ink.x, 0) << "no label drawn";
        EXPECT_NEAR((ink.x + ink.z) / 2.0f, 512, 4) << "centred";
    }
    // A press without a release must not count as a click.
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace qe::test
