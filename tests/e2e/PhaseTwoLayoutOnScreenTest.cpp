// Where phase two puts its parts on the screen shapes children's devices have, over the real lesson
// played by the pointer: the egg, the picture over its word, the word with its letter standing in it,
// and the story's caption lie whole on the screen, clear of every overlay button, the egg, picture and
// caption clear of the meadow's flowers too; the picture stands big, with sky between it and its word; the
// letter and the rest of its word are spaced as the font spaces its letters. Each letter on each shape is a
// case of its own, played twice so both of its words are seen.
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "LessonPointerFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/lesson/VocabularyLayout.h"
#include "game/ui/UIControllerABC.h"

namespace {

using qe::GameObject;
using qe::test::kScreenShapes;
using qe::test::ScreenShape;

// The lesson backdrop's meadow carries its flowers in its lowest rows: from this fraction of its
// height down (rows 1430 to 1536 of 1536, petals included). The backdrop is grown by the screen's
// shape, so where they reach on screen is read from the backdrop as the scene drew it.
constexpr float kFlowerBandFromTop = 1430.0f / 1536.0f;

// A rectangle on the screen in pixels, y down.
struct PixelBox {
    glm::vec2 min{1e9f}, max{-1e9f};
    void Add(const glm::vec2& p) { min = glm::min(min, p), max = glm::max(max, p); }
    bool empty() const { return min.x > max.x; }
    bool Overlaps(const PixelBox& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

std::ostream& operator<<(std::ostream& out, const PixelBox& b) {
    return out << "(" << b.min.x << ", " << b.min.y << ")-(" << b.max.x << ", " << b.max.y << ")";
}

PixelBox OnScreen(const qe::Bounds& b) {
    PixelBox box;
    for (float x : {b.min().x, b.max().x})
        for (float y : {b.min().y, b.max().y}) {
            glm::vec3 s = qe::Camera::main()->WorldToScreenPoint({x, y, 0.0f});
            box.Add({s.x, s.y});
        }
    return box;
}

// What a sprite draws, not its rectangle: the box of its picture's pixels that show (alpha over an
// eighth) inside the sprite's rectangle, in the sprite's units around its pivot, read once per picture
// from the packaged file. A letter's rectangle holds all its poses and its face and reaches well past
// its drawing; two drawings are apart when these boxes are. Empty when the picture cannot be read.
struct LocalBox {
    glm::vec2 min{0.0f}, max{0.0f};
    bool empty = true;
};

// A picture's file under the packaged resources by its name (a texture keeps only its file's name);
// empty for a name two folders share.
std::string PackagedPicture(const std::string& name) {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> out;
        for (const auto& f :
             std::filesystem::recursive_directory_iterator(std::string(QUIBO_SOURCE_ASSETS) + "/Resources"))
            if (f.path().extension() == ".png") {
                auto [it, fresh] = out.emplace(f.path().stem().string(), f.path().string());
                if (!fresh) it->second.clear();
            }
        return out;
    }();
    auto it = files.find(name);
    return it == files.end() ? std::string() : it->second;
}

LocalBox DrawnPartOf(const qe::Sprite& sprite) {
    static std::map<std::string, LocalBox> seen;
    const std::string key = sprite.texture()->name() + "#" + sprite.name();
    if (auto it = seen.find(key); it != seen.end()) return it->second;
    LocalBox out;
    const std::string file = PackagedPicture(sprite.texture()->name());
    if (SDL_Surface* loaded = file.empty() ? nullptr : IMG_Load(file.c_str())) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (rgba) {
            const glm::vec4 r = sprite.rect();
            int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.w) && y < rgba->h; ++y) {
                const auto* row =
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z) && x < rgba->w; ++x)
                    if (row[4 * x + 3] > 32)
                        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                        y1 = std::max(y1, y);
            }
            SDL_FreeSurface(rgba);
            if (x1 >= 0) {
                const float ppu = sprite.pixelsPerUnit();
                const glm::vec2 base = sprite.localMin();
                // Texture rows run down, world y up.
                out.min =
                    base +
                    glm::vec2(static_cast<float>(x0) - r.x, r.y + r.w - static_cast<float>(y1 + 1)) / ppu;
                out.max =
                    base +
                    glm::vec2(static_cast<float>(x1 + 1) - r.x, r.y + r.w - static_cast<float>(y0)) / ppu;
                out.empty = false;
            }
        }
    }
    seen[key] = out;
    return out;
}

// The drawn part of a sprite on the screen; its whole rectangle when its picture cannot be read.
PixelBox DrawnOnScreen(const qe::SpriteRenderer& renderer) {
    const LocalBox local = renderer.sprite() ? DrawnPartOf(*renderer.sprite()) : LocalBox{};
    if (local.empty) return OnScreen(renderer.bounds());
    const glm::vec2 mirror(renderer.flipX() ? -1.0f : 1.0f, renderer.flipY() ? -1.0f : 1.0f);
    const glm::mat4 m = renderer.transform().localToWorldMatrix();
    PixelBox box;
    for (float x : {local.min.x, local.max.x})
        for (float y : {local.min.y, local.max.y}) {
            const glm::vec4 world = m * glm::vec4(glm::vec2(x, y) * mirror, 0.0f, 1.0f);
            glm::vec3 s = qe::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
            box.Add({s.x, s.y});
        }
    return box;
}

// Everything the sprites under `go` draw, hidden ones included (the egg's template is never shown).
PixelBox SpritesOf(GameObject* go) {
    PixelBox box;
    for (auto* sprite : go->GetComponentsInChildren<qe::SpriteRenderer>(true)) {
        if (!sprite->sprite()) continue;
        PixelBox b = OnScreen(sprite->bounds());
        box.Add(b.min), box.Add(b.max);
    }
    return box;
}

struct Button {
    std::string name;
    PixelBox box;
};

// The overlay buttons a child can press right now.
std::vector<Button> PressableButtons() {
    std::vector<Button> out;
    UIControllerABC* ui = UIControllerABC::Instance();
    if (!ui) return out;
    for (auto* button : ui->gameObject()->GetComponentsInChildren<qe::Button>(false)) {
        auto* rect = button->gameObject()->GetComponent<qe::RectTransform>();
        glm::vec2 corners[4];
        if (!button->isActiveAndEnabled() || !button->IsInteractable() || !rect ||
            !rect->GetScreenCorners(corners))
            continue;
        Button b{button->gameObject()->name(), {}};
        for (auto& c : corners) b.box.Add(c);
        out.push_back(b);
    }
    return out;
}

// A glyph's ink at a pixel size, from the font the word is drawn in.
struct Ink {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;  // y up from the baseline
};

class GlyphInk {
  public:
    GlyphInk(const std::string& file, int pixelSize) : font_(TTF_OpenFont(file.c_str(), pixelSize)) {}
    ~GlyphInk() {
        if (font_) TTF_CloseFont(font_);
    }
    GlyphInk(const GlyphInk&) = delete;
    GlyphInk& operator=(const GlyphInk&) = delete;
    bool ok() const { return font_ != nullptr; }
    Ink Of(char c) const {
        Ink ink;
        TTF_GlyphMetrics(font_, static_cast<Uint16>(static_cast<unsigned char>(c)), &ink.minx, &ink.maxx,
                         &ink.miny, &ink.maxy, &ink.advance);
        return ink;
    }

  private:
    TTF_Font* font_;
};

class PhaseTwoLayoutOnScreenTest : public qe::test::LessonPointerTest,
                                   public ::testing::WithParamInterface<std::tuple<int, int>> {
  protected:
    const ScreenShape& Shape() const { return kScreenShapes[std::get<1>(GetParam())]; }

    // One part's box: whole on the screen and clear of every button pressable at the moment.
    void ExpectClear(const std::string& what, const PixelBox& box, const std::vector<Button>& buttons) {
        ASSERT_FALSE(box.empty()) << what << " draws nothing";
        const ScreenShape& s = Shape();
        EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= s.w && box.max.y <= s.h)
            << what << " spans " << box << ", off the " << s.w << "x" << s.h << " screen";
        for (const Button& b : buttons)
            EXPECT_FALSE(box.Overlaps(b.box))
                << what << " " << box << " runs under the " << b.name << " button " << b.box;
    }
    // Two drawings with clear sky between them: their boxes, each grown by `clear` pixels, do not meet
    // (the boxes are the drawings' own: pictures and letters are cropped to what they draw).
    void ExpectApart(const std::string& what, const PixelBox& box, const PixelBox& picture, float clear) {
        const float across = std::max(picture.min.x - box.max.x, box.min.x - picture.max.x);
        const float upDown = std::max(picture.min.y - box.max.y, box.min.y - picture.max.y);
        EXPECT_GE(std::max(across, upDown), clear)
            << what << " " << box << " comes within " << std::max(across, upDown) << " px of the picture "
            << picture << " (at least " << clear << " px of clear sky between them)";
    }
    void ExpectOverTheFlowers(const std::string& what, const PixelBox& box) {
        EXPECT_LE(box.max.y, flowersTop_) << what << " " << box << " reaches down among the meadow's flowers";
    }

    // The top of the meadow's flowers on this screen, in pixels, and the backdrop's sorting layer.
    void FindTheFlowers() {
        GameObject* backdrop = nullptr;
        // The scene comes in at the start of the next frame, and adapts itself to the screen there.
        RunUntil(
            [&] {
                for (GameObject* root : engine().RootObjects())
                    if (root->name() == "Background") backdrop = root;
                return backdrop != nullptr;
            },
            1.0);
        ASSERT_TRUE(backdrop) << "no backdrop in the lesson";
        auto* picture = backdrop->GetComponentInChildren<qe::SpriteRenderer>(true);
        ASSERT_TRUE(picture && picture->sprite());
        qe::Bounds b = picture->bounds();
        const float top = b.max().y - kFlowerBandFromTop * b.size().y;
        flowersTop_ = qe::Camera::main()->WorldToScreenPoint({0.0f, top, 0.0f}).y;
        backdropLayer_ = picture->sortingLayerID();
    }

    // The word as it is first laid out, with the letter standing in it: the parts' boxes and the gap
    // between the letter's drawing and the first letter of the rest of the word.
    void MeasureTheWord(SceneTwo& two, CharacterAnim& main) {
        const std::vector<Button> buttons = PressableButtons();
        GameObject* word = two.m_gTextVocabulary.get();
        auto* text = word->GetComponent<qe::TextRenderer>();
        auto* letter = main.gameObject()->GetComponent<qe::SpriteRenderer>();
        auto* picture = two.item()->GetComponent<qe::SpriteRenderer>();
        ASSERT_TRUE(text && letter && picture);
        const std::string name = "\"" + two.ItemName() + "\"";
        ExpectClear(name + "'s letter", OnScreen(letter->bounds()), buttons);
        ExpectClear(name + "'s picture", OnScreen(picture->bounds()), buttons);
        ExpectOverTheFlowers(name + "'s picture", OnScreen(picture->bounds()));
        // The word and its letter stand low on wide screens, where the meadow is drawn behind them.
        EXPECT_GT(text->sortingLayerID(), backdropLayer_) << name;
        EXPECT_GT(letter->sortingLayerID(), backdropLayer_) << name;
        EXPECT_GE(letter->color().a, 0.99f) << name << ": the letter is not seen in its word";

        // A quarter of the screen's height.
        const PixelBox pictureBox = OnScreen(picture->bounds());
        const float pictureHeight = pictureBox.max.y - pictureBox.min.y;
        EXPECT_GE(pictureHeight, Shape().h / 4.0f) << name << "'s picture is small";

        const float size = text->fontSize() * std::abs(word->transform().lossyScale().x);
        GlyphInk ink(std::string(QUIBO_SOURCE_ASSETS) + "/Resources/Fonts/Andika-Bold.ttf",
                     static_cast<int>(std::lround(size)));
        ASSERT_TRUE(ink.ok());
        const std::string& rest = text->text();
        ASSERT_FALSE(rest.empty());
        const glm::vec3 pen = word->transform().position();  // the text's right end, on its baseline
        const float textLeft = pen.x - text->preferredWidth() * word->transform().lossyScale().x;
        const float inkLeft = textLeft + static_cast<float>(ink.Of(rest[0]).minx);
        // The rest of the word's ink, which is what a child sees of it (its line box reaches lower).
        int top = 0, bottom = 0;
        for (char c : rest) top = std::max(top, ink.Of(c).maxy), bottom = std::min(bottom, ink.Of(c).miny);
        const Ink last = ink.Of(rest.back());
        qe::Bounds inked;
        inked.center = {(inkLeft + pen.x - static_cast<float>(last.advance - last.maxx)) / 2,
                        pen.y + static_cast<float>(top + bottom) / 2, 0.0f};
        inked.extents = {(pen.x - static_cast<float>(last.advance - last.maxx) - inkLeft) / 2,
                         static_cast<float>(top - bottom) / 2, 0.0f};
        ExpectClear(name + "'s text", OnScreen(inked), buttons);
        // The picture stands over its word with sky between: neither the letter nor the rest touches it.
        const float clear = kClearOfPictureShare * static_cast<float>(Shape().h);
        const PixelBox pictureDrawn = DrawnOnScreen(*picture);
        ExpectApart(name + "'s letter", DrawnOnScreen(*letter), pictureDrawn, clear);
        ExpectApart(name + "'s text", OnScreen(inked), pictureDrawn, clear);
        const float gap = inkLeft - letter->bounds().max().x;
        // As the font spaces the letter and the next: the letter's right bearing and the next's left.
        const char first = main.gameObject()->name()[0];
        const Ink capital = ink.Of(first);
        const float fontGap = static_cast<float>(capital.advance - capital.maxx + ink.Of(rest[0]).minx);
        EXPECT_GE(gap, 0.0f) << name << ": the letter runs into the rest of its word";
        EXPECT_LE(gap, fontGap + kGapSlackEm * size)
            << name << ": a gap of " << gap << " between the letter and the rest, the font leaves "
            << fontGap;
        measured_ = true;
    }

    void PlayOnce(int play) {
        const int letter = std::get<0>(GetParam());
        // Seeds of their own: the whole-lesson test plays the 4:3 screen with the 9000s.
        StartLesson(letter, 7000 + static_cast<uint64_t>(letter) * 2 + static_cast<uint64_t>(play), Shape());
        if (HasFatalFailure()) return;
        FindTheFlowers();
        if (HasFatalFailure()) return;
        measured_ = false;
        SceneTwo* two = nullptr;
        CharacterAnim* main = PlayToTheWord([&] {
            two = SceneTwo::Instance();
            if (!two || measured_ || !two->m_gTextVocabulary || !two->m_gTextVocabulary->activeSelf()) return;
            auto* m = two->m_gMainChar ? two->m_gMainChar->GetComponent<CharacterAnim>() : nullptr;
            if (m) MeasureTheWord(*two, *m);
        });
        ASSERT_TRUE(main);
        ASSERT_TRUE(measured_) << "the word was never laid out";
        two = SceneTwo::Instance();
        // The egg lands where its template stands.
        GameObject* egg = two->m_gEgg.get();
        ASSERT_TRUE(egg);
        ExpectClear("the egg of \"" + two->ItemName() + "\"", SpritesOf(egg), PressableButtons());
        ExpectOverTheFlowers("the egg of \"" + two->ItemName() + "\"", SpritesOf(egg));

        std::vector<qe::Ref<CharacterAnim>> alone{main};
        ASSERT_TRUE(DragInto(alone, *main, OutlineCentre(*main))) << "the letter did not go into its word";
        ASSERT_TRUE(RunUntil([&] { return two->story() && two->story()->activeSelf(); }, 5.0)) << "no story";
        GameObject* story = two->story();
        ASSERT_GT(story->transform().childCount(), 0u);
        GameObject* holder = story->transform().GetChild(0)->gameObject();
        // The caption has popped up to its full size.
        ASSERT_TRUE(RunUntil(
            [&] { return holder->activeSelf() && holder->transform().localScale().x >= 2.999f; }, 10.0))
            << "the caption never showed";
        auto* caption = holder->GetComponentInChildren<qe::TextRenderer>(true);
        ASSERT_TRUE(caption);
        const std::string what = "the caption \"" + caption->text() + "\"";
        ExpectClear(what, OnScreen(caption->bounds()), PressableButtons());
        ExpectOverTheFlowers(what, OnScreen(caption->bounds()));
    }

    // What the letter's drawing may add to the font's own gap: its outline and the dashed frame it
    // was placed by are a little wider or narrower than the glyph.
    static constexpr float kGapSlackEm = 0.06f;
    // The sky kept between the picture and its word: 2 % of the screen's height (15 px on 1024x768),
    // plainly apart to a child's eye on every screen shape.
    static constexpr float kClearOfPictureShare = 0.02f;
    float flowersTop_ = 0.0f;
    int backdropLayer_ = 0;
    bool measured_ = false;
};

TEST_P(PhaseTwoLayoutOnScreenTest, BothWordsPartsAreOnTheScreenClearOfTheButtonsAndSpacedAsOneWord) {
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        PlayOnce(play);
        if (HasFatalFailure()) return;
    }
}

std::string PhaseTwoLayoutCaseName(const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
    // A test's name takes letters, digits and underscores only.
    std::string shape = kScreenShapes[std::get<1>(info.param)].name;
    std::replace(shape.begin(), shape.end(), ':', 'x');
    std::replace(shape.begin(), shape.end(), '.', '_');
    return std::string(1, static_cast<char>('A' + std::get<0>(info.param))) + "_" + shape;
}

INSTANTIATE_TEST_SUITE_P(LettersOnScreens, PhaseTwoLayoutOnScreenTest,
                         ::testing::Combine(::testing::Range(0, 26), ::testing::Range(0, 4)),
                         PhaseTwoLayoutCaseName);

}  // namespace
