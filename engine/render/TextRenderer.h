// Draws a line (or lines) of text in the world, Andika by default, sized in world units.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/detail/Font.h"

namespace qe {

// What the object's position marks vertically: the middle of the whole text box (a line box reaches
// well above and below the letters), or the first line's baseline, which lines a text up with
// things standing on the same ground.
enum class TextVerticalAnchor { Middle = 0, Baseline = 1 };

class TextRenderer : public Renderer {
    QE_COMPONENT(TextRenderer, Renderer)
  public:
    // Where the default font is looked for, in order.
    static constexpr const char* kDefaultFontPaths[] = {"Fonts/Andika", "Fonts/Andika-Regular"};

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    // The height of a line of text, in world units.
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment a) { alignment_ = a; }
    TextVerticalAnchor anchor() const { return anchor_; }
    void SetAnchor(TextVerticalAnchor a) { anchor_ = a; }
    // The font in use: the one set, or the default; null (logged once per run) when there is none.
    std::shared_ptr<Font> font();
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }

    // The size the text takes, in the object's local units (before its scale).
    float preferredWidth();
    float preferredHeight();

    Bounds bounds() const override;
    void Draw(RenderContext& context) override;
    // The texture drawn last; it changes only when the text, font, size or alignment does.
    const Texture* renderedTexture() const { return rendered_.get(); }

  private:
    // The text's rectangle in local units around the object's position: min and max corners.
    void LocalRect(glm::vec2& lo, glm::vec2& hi) const;

    std::string text_;
    Color color_ = Color::white();
    float fontSize_ = 64.0f;
    TextAlignment alignment_ = TextAlignment::Center;
    TextVerticalAnchor anchor_ = TextVerticalAnchor::Middle;
    std::shared_ptr<Font> font_;

    // What the current texture was made from, so an unchanged text skips even the cache lookup.
    std::shared_ptr<Texture> rendered_;
    const Font* renderedFont_ = nullptr;
    int renderedPixelSize_ = 0;
    TextAlignment renderedAlignment_ = TextAlignment::Center;
    std::string renderedText_;
    float renderedWorldPerPixel_ = 1.0f;  // world units per texture pixel
    int renderedAscent_ = 0;              // texture pixels from its top to the first baseline
};

}  // namespace qe
