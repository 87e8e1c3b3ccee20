// Text in a canvas (Andika unless another font is set): sized in canvas units, aligned in the
// element's rectangle at one of nine anchors, wrapped at word breaks to the rectangle's width.
#pragma once

#include <memory>
#include <string>

#include "engine/render/detail/Font.h"
#include "engine/ui/Graphic.h"

namespace qe {

class Texture;

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// Wrap: lines break between words to fit the rectangle's width. Overflow: only at '\n'.
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
    QE_COMPONENT(Text, Graphic)
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // The height of a line, in canvas units (reference pixels on the reference screen).
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) { alignment_ = a; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
    // The font set, or the default one; null (logged once per run) when there is none.
    std::shared_ptr<Font> font();
    void SetFont(std::shared_ptr<Font> font) { font_ = std::move(font); }

    // The width of the text unwrapped, and its height wrapped to the rectangle, in canvas units.
    float preferredWidth();
    float preferredHeight();
    // The text with the line breaks that wrapping to the rectangle, as laid out now, adds.
    std::string WrappedText();

    void Draw(CanvasDrawContext& context) override;
    // The texture drawn last; it changes only when the text, its wrap, font, size or alignment do.
    const Texture* renderedTexture() const { return rendered_.get(); }

  private:
    // Pixel size the font is rasterised at for `outputScale` output pixels per canvas unit.
    int PixelSize(float outputScale) const;
    // Output pixels per canvas unit for this text's canvas on the current screen.
    float CurrentOutputScale() const;
    std::string Wrap(Font& font, int pixelSize, float maxWidthPixels) const;

    std::string text_;
    std::shared_ptr<Font> font_;
    float fontSize_ = 48.0f;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;

    // What the texture was made from, so an unchanged text costs no font work at all.
    std::shared_ptr<Texture> rendered_;
    const Font* renderedFont_ = nullptr;
    std::string renderedSource_;
    int renderedPixelSize_ = 0;
    float renderedWidthPixels_ = -1.0f;
    TextAnchor renderedAlignment_ = TextAnchor::MiddleCenter;
    HorizontalWrapMode renderedOverflow_ = HorizontalWrapMode::Wrap;
};

}  // namespace qe
