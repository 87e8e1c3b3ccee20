// Text in the world: it draws, measures, aligns, caches its texture, and survives a missing font, a
// refused one and a text too large to render.
#include "TextRendererFixture.h"

namespace qe::test {
namespace {

TEST_F(RenderTextTest, TextDrawsInItsColourAroundItsPosition) {
    TextRenderer* t = AddText("Quibo");
    ASSERT_NE(t->font(), nullptr);
    t->SetColor(Color{1, 0, 0, 1});
    Tick();
    EXPECT_GT(CountDrawnPixels(), 100);
    // Every drawn pixel is a mix of the background and red, nothing else.
    for (int y = 0; y < kRenderHeight; ++y)
        for (int x = 0; x < kRenderWidth; ++x) {
            Color c = render_->graphics().ReadPixel(x, y);
            ASSERT_NEAR(c.g, kBackground.g * (1.0f - (c.r - kBackground.r) / (1.0f - kBackground.r)), 0.02f)
                << x << "," << y;
        }
    Bounds b = t->bounds();
    EXPECT_NEAR(b.center.x, 0.0f, 0.5f);
    EXPECT_NEAR(b.center.y, 0.0f, 0.5f);
    EXPECT_NEAR(b.size().x, t->preferredWidth(), 2.0f);
    EXPECT_GT(b.size().y, 30.0f);
}

TEST_F(RenderTextTest, PreferredWidthGrowsWithTheTextAndTakesTheWidestLine) {
    TextRenderer* t = AddText("");
    EXPECT_EQ(t->preferredWidth(), 0.0f);
    float previous = 0.0f;
    for (const char* text : {"A", "AB", "ABC", "ABC abc"}) {
        t->SetText(text);
        float w = t->preferredWidth();
        EXPECT_GT(w, previous) << text;
        previous = w;
    }
    t->SetText("ABC abc\nA");
    EXPECT_NEAR(t->preferredWidth(), previous, 0.01f);
    float oneLine = (t->SetText("A"), t->preferredHeight());
    t->SetText("A\nA");
    EXPECT_NEAR(t->preferredHeight(), 2 * oneLine, 0.01f);
    // The width is in world units: twice the font size, twice as wide.
    t->SetText("ABC");
    float at40 = t->preferredWidth();
    t->SetFontSize(80);
    EXPECT_NEAR(t->preferredWidth(), 2 * at40, at40 * 0.05f);
}

TEST_F(RenderTextTest, AlignmentPutsTheTextRightOfLeftOfOrAcrossItsPosition) {
    struct Case {
        TextAlignment alignment;
        bool left, right;  // pixels on each side of the position's column
    } cases[] = {
        {TextAlignment::Left, false, true},
        {TextAlignment::Right, true, false},
        {TextAlignment::Center, true, true},
    };
    TextRenderer* t = AddText("MMM");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        t->SetAlignment(c.alignment);
        Tick();
        EXPECT_EQ(DrawnInColumns(0, 127) > 0, c.left);
        EXPECT_EQ(DrawnInColumns(129, kRenderWidth) > 0, c.right);
    }
}

TEST_F(RenderTextTest, TheBaselineAnchorStandsTheLettersOnThePositionAndTheMiddleOneCentresTheLine) {
    // The position is at the screen's middle row; ink more than a pixel past it counts as a side.
    constexpr int kRow = kRenderHeight / 2;
    struct Case {
        TextVerticalAnchor anchor;
        const char* text;
        bool above, below;
    } cases[] = {
        {TextVerticalAnchor::Middle, "xx", true, true},
        {TextVerticalAnchor::Baseline, "xx", true, false},
        {TextVerticalAnchor::Baseline, "gg", true, true},  // only descenders reach below the baseline
    };
    TextRenderer* t = AddText("");
    EXPECT_EQ(t->anchor(), TextVerticalAnchor::Middle) << "a text is centred unless it asks otherwise";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) +
                     (c.anchor == TextVerticalAnchor::Baseline ? " on its baseline" : " centred"));
        t->SetText(c.text);
        t->SetAnchor(c.anchor);
        Tick();
        EXPECT_EQ(DrawnInRows(0, kRow - 1) > 0, c.above);
        EXPECT_EQ(DrawnInRows(kRow + 2, kRenderHeight) > 0, c.below);
    }
    // Letters without descenders end on the baseline, not above it.
    t->SetText("xx");
    Tick();
    EXPECT_GT(DrawnInRows(kRow - 3, kRow + 1), 0);
    // The box moves with the drawing: the same size, its top an ascent above the position.
    t->SetAnchor(TextVerticalAnchor::Middle);
    Tick();
    Bounds middle = t->bounds();
    t->SetAnchor(TextVerticalAnchor::Baseline);
    Tick();
    Bounds baseline = t->bounds();
    EXPECT_NEAR(baseline.size().y, middle.size().y, 0.01f);
    EXPECT_GT(baseline.max().y, middle.max().y);
    EXPECT_GT(baseline.min().y, -middle.size().y * 0.5f);
    EXPECT_LT(baseline.min().y, 0.0f);
}

TEST_F(RenderTextTest, TheTextTextureIsRenderedAgainOnlyWhenTheTextChanges) {
    TextRenderer* t = AddText("cat");
    Tick();
    const Texture* first = t->renderedTexture();
    ASSERT_NE(first, nullptr);
    t->transform().SetLocalScale({1.5f, 1.5f, 1});  // scaling shows the same texture bigger
    t->SetColor(Color{0, 0, 1, 1});
    Tick(3);
    EXPECT_EQ(t->renderedTexture(), first);
    t->SetText("dog");
    Tick();
    EXPECT_NE(t->renderedTexture(), first);
    // Another text with the same words, font and size shares the cached texture.
    TextRenderer* other = AddText("dog", {0, 60, 0});
    Tick();
    EXPECT_EQ(other->renderedTexture(), t->renderedTexture());
    t->SetText("");
    Tick();
    EXPECT_EQ(t->renderedTexture(), nullptr);
}

TEST_F(RenderTextTest, ATextRestingAtAWholeMultipleOfItsSizeIsRasterisedThatMuchFinerToStaySharp) {
    TextRenderer* plain = AddText("cat");
    TextRenderer* big = AddText("cat", {0, -300, 0});
    big->transform().SetLocalScale({3, 3, 1});
    Tick();
    ASSERT_NE(plain->renderedTexture(), nullptr);
    ASSERT_NE(big->renderedTexture(), nullptr);
    EXPECT_NEAR(big->renderedTexture()->height(), 3.0f * plain->renderedTexture()->height(), 3.0f);
    // Drawn three times as big either way: the finer texture stands for the same world size.
    EXPECT_NEAR(big->bounds().size().y, 3.0f * plain->bounds().size().y, 1.0f);
    // A pulse up to the next whole step shows the same texture bigger.
    const Texture* resting = big->renderedTexture();
    big->transform().SetLocalScale({3.5f, 3.5f, 1});
    Tick();
    EXPECT_EQ(big->renderedTexture(), resting);
}

TEST_F(RenderTextTest, AMissingFontLogsOnceAndTheTextDrawsNothing) {
    // The test data has no Fonts/ folder, so the default font is missing.
    GameObject* go = GameObject::Create("Text");
    auto* a = go->AddComponent<TextRenderer>();
    a->SetText("Hello");
    auto* b = GameObject::Create("Other")->AddComponent<TextRenderer>();
    b->SetText("World");
    Tick(3);
    EXPECT_EQ(a->font(), nullptr);
    EXPECT_EQ(a->preferredWidth(), 0.0f);
    EXPECT_EQ(CountDrawnPixels(), 0);
    EXPECT_EQ(log_.count(LogLevel::Error, "font"), 1u) << log_.text();
}

TEST_F(RenderTextTest, ATextTooLargeToRenderDrawsNothingAndIsLoggedOnceAcrossFrames) {
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "W";
    TextRenderer* t = AddText(wide, {}, 256);  // some 14000 pixels wide
    Tick(30);
    EXPECT_EQ(t->renderedTexture(), nullptr);
    EXPECT_EQ(CountDrawnPixels(), 0);
    EXPECT_EQ(log_.count(LogLevel::Error, "it is not drawn"), 1u) << log_.text();
    t->SetText("W");
    Tick();
    ASSERT_NE(t->renderedTexture(), nullptr);
    EXPECT_GT(CountDrawnPixels(), 0);
}

TEST_F(RenderTextTest, AFontRefusedForItsMetricsIsLoggedOnceAndLeavesTheTextOnTheDefaultFont) {
    // A scene naming a font that is refused gets null for it, as for a missing one, and its text
    // falls back to the default font (missing from the test data, so it draws nothing).
    EXPECT_EQ(Resources::Load<Font>("FontTest/Hostile"), nullptr);
    EXPECT_EQ(Resources::Load<Font>("FontTest/Hostile"), nullptr);
    EXPECT_EQ(log_.count(LogLevel::Error, "Font Hostile is refused"), 1u) << log_.text();
    TextRenderer* t = AddText("6 + 3 = ?");
    t->SetFont(Resources::Load<Font>("FontTest/Hostile"));
    Tick(3);
    EXPECT_EQ(CountDrawnPixels(), 0);
    EXPECT_EQ(log_.count(LogLevel::Error, "Fonts/Andika is missing"), 1u) << log_.text();
    EXPECT_EQ(log_.count(LogLevel::Error), 2u) << log_.text();
}

}  // namespace
}  // namespace qe::test
