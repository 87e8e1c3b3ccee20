// UI text: the nine alignments inside the rectangle, wrapping at word breaks, the preferred size in
// canvas units on any screen, a missing font, and a wrapped text too tall to render.
#include <sstream>

#include "UiTestScene.h"
#include "engine/assets/TypeRegistry.h"

namespace qe::test {
namespace {

class UiTextTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
    }
    // A text filling an element of `size` canvas units at the screen's centre.
    Text* MakeText(const std::string& s, glm::vec2 size, float fontSize) {
        RectTransform* rt = MakeElement("Text", canvas_->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.5f, 0.5f}, {0, 0}, size);
        Text* t = rt->gameObject()->AddComponent<Text>();
        t->SetFont(Resources::Load<Font>("RenderTest/Andika-Regular"));
        t->SetText(s);
        t->SetFontSize(fontSize);
        t->SetColor(Color{1, 1, 1, 1});
        return t;
    }
    // The ink of the last frame within the element's screen rectangle.
    glm::ivec4 Ink(Text* t) {
        glm::vec2 c[4];
        t->gameObject()->GetComponent<RectTransform>()->GetScreenCorners(c);
        glm::vec2 lo = glm::min(c[0], c[2]), hi = glm::max(c[0], c[2]);
        return InkBox({int(lo.x) - 40, int(lo.y) - 40, int(hi.x) + 40, int(hi.y) + 40}, kWorldBackground);
    }
    Canvas* canvas_ = nullptr;
};

TEST_F(UiTextTest, TheNineAlignmentsPlaceTheTextAtTheirSideOfTheRectangle) {
    // 1200 × 600 canvas units: the pixels 212 to 812 across and 234 to 534 down.
    const int left = 212, right = 812, top = 234, bottom = 534;
    Text* t = MakeText("Ab", {1200, 600}, 120);
    // Half a line (in pixels): the most the font's own spacing may leave between ink and rectangle.
    const float halfLine = t->preferredHeight() * 0.5f * 0.5f;
    glm::ivec4 inks[9];
    for (int a = 0; a < 9; ++a) {
        t->SetAlignment(static_cast<TextAnchor>(a));
        Tick();
        inks[a] = Ink(t);
        const glm::ivec4& ink = inks[a];
        SCOPED_TRACE("alignment " + std::to_string(a) + ": ink " + std::to_string(ink.x) + ", " +
                     std::to_string(ink.y) + " to " + std::to_string(ink.z) + ", " + std::to_string(ink.w));
        ASSERT_GE(ink.x, 0) << "nothing drawn";
        EXPECT_GE(ink.x, left);
        EXPECT_LE(ink.z, right);
        EXPECT_GE(ink.y, top);
        EXPECT_LE(ink.w, bottom);
        switch (a % 3) {
            case 0:
                EXPECT_LE(ink.x - left, 6);
                break;
            case 1:
                EXPECT_NEAR((ink.x + ink.z) / 2.0f, 512, 3);
                break;
            case 2:
                EXPECT_LE(right - ink.z, 6);
                break;
        }
        switch (a / 3) {
            case 0:
                EXPECT_LE(ink.y - top, halfLine);
                break;
            case 1:
                EXPECT_NEAR((ink.y + ink.w) / 2.0f, 384, 6);
                break;
            case 2:
                EXPECT_LE(bottom - ink.w, halfLine);
                break;
        }
    }
    // One column shares its left and right, one row its top and bottom.
    for (int a = 0; a < 9; ++a) {
        EXPECT_EQ(inks[a].x, inks[a % 3].x);
        EXPECT_EQ(inks[a].z, inks[a % 3].z);
        EXPECT_EQ(inks[a].y, inks[a / 3 * 3].y);
        EXPECT_EQ(inks[a].w, inks[a / 3 * 3].w);
    }
}

TEST_F(UiTextTest, LongTextWrapsBetweenWordsToTheRectanglesWidth) {
    const std::string sentence = "a big red kite flies over the green hill";
    Text* t = MakeText(sentence, {600, 800}, 80);  // 300 pixels wide
    t->SetAlignment(TextAnchor::UpperLeft);
    Tick();
    std::string wrapped = t->WrappedText();
    std::vector<std::string> lines;
    std::istringstream in(wrapped);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_GE(lines.size(), 3u) << wrapped;
    std::string joined;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Each line fits; with the next line's first word it would not.
        EXPECT_LE(t->font()->Measure(line, 40).x, 300 + 1);
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, sentence) << "no word lost or cut";
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(t->font()->Measure(lines[i] + " " + next, 40).x, 300) << lines[i] << " + " << next;
    }
    glm::ivec4 ink = Ink(t);
    EXPECT_GE(ink.x, 362);
    EXPECT_LE(ink.z, 662);
    // As tall as its lines: each a line of the font at 40 pixels, two canvas units a pixel.
    EXPECT_FLOAT_EQ(t->preferredHeight(), lines.size() * t->font()->Measure("a", 40).y * 2.0f);
    EXPECT_GT(ink.w - ink.y, 2 * 40) << "three lines of a 40-pixel font";

    // Overflow: one line, wider than the rectangle.
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Tick();
    EXPECT_EQ(t->WrappedText(), sentence);
    ink = Ink(t);
    EXPECT_GE(ink.x, 362);
    EXPECT_GT(ink.z, 662);
    EXPECT_LT(ink.w - ink.y, 60);

    // A word wider than the rectangle keeps a line of its own instead of being cut; line breaks
    // already in the text stay.
    t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    t->SetText("Supercalifragilistic is\nlong");
    EXPECT_EQ(t->WrappedText(), "Supercalifragilistic\nis\nlong");
}

TEST_F(UiTextTest, ThePreferredSizeIsInCanvasUnitsWhateverTheScreen) {
    Text* t = MakeText("Hello there", {2000, 400}, 100);
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->SetAlignment(TextAnchor::MiddleLeft);
    Tick();
    float width = t->preferredWidth();
    EXPECT_GT(width, 300);
    glm::ivec4 ink = Ink(t);
    // Half a pixel per canvas unit here; the ink is the advance less the side bearings.
    EXPECT_NEAR((ink.z - ink.x + 1) * 2.0f, width, 12.0f);
    float height = t->preferredHeight();
    EXPECT_GT(height, 100);

    for (glm::ivec2 screen : {glm::ivec2(2048, 1536), glm::ivec2(1920, 1080), glm::ivec2(640, 480)}) {
        SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
        Resize(screen.x, screen.y);
        EXPECT_NEAR(t->preferredWidth(), width, width * 0.03f);
        EXPECT_NEAR(t->preferredHeight(), height, height * 0.05f);
    }
    Resize(kWidth, kHeight);
    t->SetFontSize(200);
    EXPECT_NEAR(t->preferredWidth(), 2 * width, width * 0.05f);
    t->SetText("");
    EXPECT_EQ(t->preferredWidth(), 0.0f);
    EXPECT_EQ(t->preferredHeight(), 0.0f);
}

TEST_F(UiTextTest, AMissingDefaultFontIsReportedOnceAndTheTextDrawsNothing) {
    // The test data has no Fonts/ folder.
    Text* a = MakeText("one", {400, 200}, 80);
    Text* b = MakeText("two", {400, 200}, 80);
    a->SetFont(nullptr);
    b->SetFont(nullptr);
    Tick(3);
    EXPECT_EQ(log_.count(LogLevel::Error, "Fonts/Andika"), 1u) << log_.text();
    EXPECT_EQ(Ink(a).x, -1);
    EXPECT_EQ(a->preferredWidth(), 0.0f);
}

TEST_F(UiTextTest, AWrappedTextTooTallToRenderDrawsNothingAndIsLoggedOnceAcrossFrames) {
    // A word a line in a narrow rectangle: one line is small, but 300 of them are past any texture.
    std::string words;
    for (int i = 0; i < 300; ++i) words += "word ";
    Text* t = MakeText(words, {200, 200}, 120);
    Tick(30);
    EXPECT_EQ(t->renderedTexture(), nullptr);
    EXPECT_EQ(Ink(t).x, -1);
    EXPECT_EQ(log_.count(LogLevel::Error, "it is not drawn"), 1u) << log_.text();
    t->SetText("word word");
    Tick();
    EXPECT_NE(t->renderedTexture(), nullptr);
    EXPECT_GE(Ink(t).x, 0);
}

}  // namespace
}  // namespace qe::test
