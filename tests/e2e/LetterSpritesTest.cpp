// The packaged letter sprites are cropped to their drawing and rendered smaller than their canvas: their
// sidecars must still put every character where its whole canvas was, or pieces, frames and words
// would shift and the flip-book poses would jump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ManifestFixture.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"

namespace {

using nlohmann::json;
using qe::Resources;

class LetterSpritesTest : public qe::test::ManifestTest {
  protected:
    void SetUp() override {
        ManifestTest::SetUp();
        ASSERT_TRUE(manifest_.contains("characters"));
    }
};

// One world unit is one canvas pixel; the glyph box and canvas come from the manifest (pixels from the
// canvas's top left), the sprite's rectangle from the packaged PNG and its sidecar.
TEST_F(LetterSpritesTest, EveryCroppedCharacterStaysWhereItsCanvasWas) {
    constexpr float kSlack = 3.0f;  // a crop rounds to texture pixels at the render scale
    ASSERT_EQ(manifest_["characters"].size(), 52u);
    for (auto& [ch, c] : manifest_["characters"].items()) {
        SCOPED_TRACE(ch);
        float w = c["sizePx"][0].get<float>(), h = c["sizePx"][1].get<float>();
        const json& g = c["glyphBoxPx"];
        // The glyph, pivot-relative with y up: what must be inside every picture of the character.
        glm::vec2 glyphMin(g[0].get<float>() - w / 2, h / 2 - g[3].get<float>());
        glm::vec2 glyphMax(g[2].get<float>() - w / 2, h / 2 - g[1].get<float>());
        std::vector<std::string> paths = c["poses"].get<std::vector<std::string>>();
        paths.push_back(c["blink"].get<std::string>());
        paths.push_back(c["body"].get<std::string>());
        std::shared_ptr<qe::Sprite> rest;
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            auto sprite = Resources::Load<qe::Sprite>(path);
            ASSERT_TRUE(sprite);
            glm::vec2 lo = sprite->localMin(), hi = sprite->localMax();
            EXPECT_LE(lo.x, glyphMin.x + kSlack);
            EXPECT_LE(lo.y, glyphMin.y + kSlack);
            EXPECT_GE(hi.x, glyphMax.x - kSlack);
            EXPECT_GE(hi.y, glyphMax.y - kSlack);
            EXPECT_GE(lo.x, -w / 2 - kSlack);
            EXPECT_GE(lo.y, -h / 2 - kSlack);
            EXPECT_LE(hi.x, w / 2 + kSlack);
            EXPECT_LE(hi.y, h / 2 + kSlack);
            // Smaller than the canvas, or the crop did nothing.
            EXPECT_LT((hi.x - lo.x) * (hi.y - lo.y), w * h);
            if (path == c["sprite"].get<std::string>()) rest = sprite;
        }
        ASSERT_TRUE(rest);
        // The flip-book swaps pictures in place: every pose, the blink and the body share one rectangle.
        for (size_t i = 0; i + 1 < paths.size(); ++i) {
            auto sprite = Resources::Load<qe::Sprite>(paths[i]);
            EXPECT_NEAR(sprite->localMin().x, rest->localMin().x, 0.01f) << paths[i];
            EXPECT_NEAR(sprite->localMin().y, rest->localMin().y, 0.01f) << paths[i];
            EXPECT_NEAR(sprite->localMax().x, rest->localMax().x, 0.01f) << paths[i];
            EXPECT_NEAR(sprite->localMax().y, rest->localMax().y, 0.01f) << paths[i];
        }
    }
}

// The lesson draws a frame at half its piece's scale and sets the piece over it, the piece's centre
// half the piece's height above the frame's origin: there the dashed outline must lie around the glyph.
TEST_F(LetterSpritesTest, EveryFrameLiesUnderItsPieceAsTheLessonSetsIt) {
    constexpr float kFrameScale = 0.25f, kPieceScale = 2 * kFrameScale;
    constexpr float kSlack = 6.0f;  // the frame's crop rounds to its coarser texture pixels
    for (auto& [ch, c] : manifest_["characters"].items()) {
        SCOPED_TRACE(ch);
        auto piece = Resources::Load<qe::Sprite>(c["sprite"].get<std::string>());
        auto frame = Resources::Load<qe::Sprite>(c["frame"].get<std::string>());
        ASSERT_TRUE(piece && frame);
        float w = c["sizePx"][0].get<float>(), h = c["sizePx"][1].get<float>();
        const json& g = c["glyphBoxPx"];
        // The piece's centre over the frame's origin, and its glyph in the frame's world box.
        float pieceY = piece->size().y * kPieceScale / 2;
        glm::vec2 glyphMin(g[0].get<float>() - w / 2, h / 2 - g[3].get<float>());
        glm::vec2 glyphMax(g[2].get<float>() - w / 2, h / 2 - g[1].get<float>());
        glyphMin = glyphMin * kPieceScale + glm::vec2(0, pieceY);
        glyphMax = glyphMax * kPieceScale + glm::vec2(0, pieceY);
        glm::vec2 lo = frame->localMin() * kFrameScale, hi = frame->localMax() * kFrameScale;
        EXPECT_LE(lo.x, glyphMin.x + kSlack);
        EXPECT_LE(lo.y, glyphMin.y + kSlack);
        EXPECT_GE(hi.x, glyphMax.x - kSlack);
        EXPECT_GE(hi.y, glyphMax.y - kSlack);
        // And no bigger than the piece's whole canvas there.
        EXPECT_GE(lo.x, -w / 2 * kPieceScale - kSlack);
        EXPECT_GE(lo.y, pieceY - h / 2 * kPieceScale - kSlack);
        EXPECT_LE(hi.x, w / 2 * kPieceScale + kSlack);
        EXPECT_LE(hi.y, pieceY + h / 2 * kPieceScale + kSlack);
    }
}

// A piece that locks in is set over its frame by the two pictures' widths and its own height: it lands
// on the dashed outline only when both are cropped to one box of the canvas. Checked where the lesson
// puts it, every character at a row's scale: the two rectangles coincide.
TEST_F(LetterSpritesTest, EveryPieceLockedIntoItsFrameCoversTheFrameExactly) {
    constexpr float kFrameScale = 0.25f, kPieceScale = 2 * kFrameScale;
    // The box is whole pixels of the coarser frame texture; the piece's texture takes its nearest
    // pixels, under half a world unit away at this scale.
    constexpr float kSlack = 1.0f;
    for (auto& [ch, c] : manifest_["characters"].items()) {
        SCOPED_TRACE(ch);
        auto piece = Resources::Load<qe::Sprite>(c["sprite"].get<std::string>());
        auto frame = Resources::Load<qe::Sprite>(c["frame"].get<std::string>());
        ASSERT_TRUE(piece && frame);
        glm::vec2 pieceSize = piece->size() * kPieceScale, frameSize = frame->size() * kFrameScale;
        EXPECT_NEAR(pieceSize.x, frameSize.x, kSlack);
        EXPECT_NEAR(pieceSize.y, frameSize.y, kSlack);
        // The frame at the origin; the piece where the lock-in sets it.
        glm::vec2 at(frameSize.x / 2 - pieceSize.x / 2, pieceSize.y / 2);
        glm::vec2 pieceMid = at + (piece->localMin() + piece->localMax()) * kPieceScale / 2.0f;
        glm::vec2 frameMid = (frame->localMin() + frame->localMax()) * kFrameScale / 2.0f;
        EXPECT_NEAR(pieceMid.x, frameMid.x, kSlack);
        EXPECT_NEAR(pieceMid.y, frameMid.y, kSlack);
    }
}

}  // namespace
