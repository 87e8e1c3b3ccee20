// Text drawing in a canvas: wrapped at word breaks, rasterised at the size it shows on the output,
// aligned in the element's rectangle and put on whole output pixels so it stays sharp.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderSystem.h"
#include "engine/ui/detail/Canvas.h"
#include "engine/ui/detail/CanvasDrawContext.h"
#include "engine/ui/detail/UILayout.h"

namespace qe {

namespace {
// Lays out a string, has the font rasterise it into a texture and draws that as one quad. Draw
// picks a whole pixel size, wraps in pixels at that size, rebuilds the texture when its inputs
// change, then aligns the quad and snaps it to the screen. The measuring methods share the same
// pixel size rule and wrapping, but work out the output scale from the canvas and render system,
// where Draw takes it from its context.
struct MissingUiFontNote {
    bool logged = false;
};

// Starts with one empty part, so empty text still gives one part, and neighbouring separators give
// empty parts between them: "a,,b" split at commas gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == separator)
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}
}  // namespace

QE_REGISTER_COMPONENT(Text)

void Text::Bind(TypeBuilder<Text>& t) {
    RegisterEnumNames(typeid(TextAnchor), {{"UpperLeft", 0},
                                           {"UpperCenter", 1},
                                           {"UpperRight", 2},
                                           {"MiddleLeft", 3},
                                           {"MiddleCenter", 4},
                                           {"MiddleRight", 5},
                                           {"LowerLeft", 6},
                                           {"LowerCenter", 7},
                                           {"LowerRight", 8}});
    RegisterEnumNames(typeid(HorizontalWrapMode), {{"Wrap", 0}, {"Overflow", 1}});
    t.Field("m_Text", &Text::text_)
        .Field("m_Font", &Text::font_)
        .Field("m_FontSize", &Text::fontSize_)
        .Field("m_Alignment", &Text::alignment_)
        .Field("m_HorizontalOverflow", &Text::horizontalOverflow_);
}

std::shared_ptr<Font> Text::font() {
    if (font_) return font_;
    // The first font that loads is kept in font_, so later calls return at once. A failure is not
    // remembered, and the next call tries the paths again.
    for (const char* path : TextRenderer::kDefaultFontPaths)
        if ((font_ = Resources::Load<Font>(path))) return font_;
    // The flag lives in the engine's state rather than in the component, so many texts without a
    // font share one message.
    auto& note = Engine::Current().State<MissingUiFontNote>();
    if (!note.logged) {
        Log::Error(std::string("Text: the font ") + TextRenderer::kDefaultFontPaths[0] +
                   " is missing; UI texts draw nothing");
        note.logged = true;
    }
    return nullptr;
}

int Text::PixelSize(float outputScale) const {
    // A size of 48 at scale 1.5 asks for 72 pixels. Rounding and clamping can move the result off
    // the exact product, so callers convert between pixels and units with fontSize_ and this size,
    // not with the scale.
    return std::clamp(static_cast<int>(std::lround(fontSize_ * outputScale)), Font::kMinPixelSize,
                      Font::kMaxPixelSize);
}

float Text::CurrentOutputScale() const {
    Canvas* c = canvas();
    // With no root canvas the factor is 1, and with no engine or render system the pixel scale is
    // left out, so measuring still gives a result.
    float scale = c ? c->scaleFactor() : 1.0f;
    if (Engine* e = Engine::CurrentOrNull())
        if (RenderSystem* render = e->GetSystem<RenderSystem>()) scale *= render->graphics().pixelScale();
    return scale;
}

// Fills lines greedily: a word joins the line while the joined text still fits, otherwise it
// starts the next one and the space between them is dropped. With room for ten equally wide
// characters, "one two three" becomes "one two" and "three".
std::string Text::Wrap(Font& font, int pixelSize, float maxWidthPixels) const {
    std::string out;
    bool firstParagraph = true;
    for (const std::string& paragraph : Split(text_, '\n')) {
        if (!firstParagraph) out += '\n';
        firstParagraph = false;
        std::string line;
        for (const std::string& word : Split(paragraph, ' ')) {
            // An empty line takes the word without a space, so spaces that lead a paragraph
            // vanish, while an empty part inside a line adds its space back.
            std::string candidate = line.empty() ? word : line + ' ' + word;
            // A word wider than the rectangle gets a line of its own rather than being cut.
            if (line.empty() || static_cast<float>(font.Measure(candidate, pixelSize).x) <= maxWidthPixels) {
                line = std::move(candidate);
            } else {
                out += line + '\n';
                line = word;
            }
        }
        out += line;
    }
    return out;
}

std::string Text::WrappedText() {
    if (horizontalOverflow_ == HorizontalWrapMode::Overflow || fontSize_ <= 0.0f) return text_;
    std::optional<UINode> node = ui::NodeOf(*gameObject(), ui::ScreenSize());
    std::shared_ptr<Font> f = font();
    if (!node || !f) return text_;
    int px = PixelSize(CurrentOutputScale());
    // Converts the width to pixels at the rasterised size: 300 units with font size 48 and px 72
    // allow 450 pixels.
    return Wrap(*f, px, node->rect.width * static_cast<float>(px) / fontSize_);
}

float Text::preferredWidth() {
    std::shared_ptr<Font> f = font();
    if (!f || fontSize_ <= 0.0f) return 0.0f;
    int px = PixelSize(CurrentOutputScale());
    return static_cast<float>(f->Measure(text_, px).x) * fontSize_ / static_cast<float>(px);
}

float Text::preferredHeight() {
    std::shared_ptr<Font> f = font();
    if (!f || fontSize_ <= 0.0f || text_.empty()) return 0.0f;
    int px = PixelSize(CurrentOutputScale());
    return static_cast<float>(f->Measure(WrappedText(), px).y) * fontSize_ / static_cast<float>(px);
}

void Text::Draw(CanvasDrawContext& context) {
    std::shared_ptr<Font> f = font();
    if (!f || text_.empty() || fontSize_ <= 0.0f || color_.a * context.tint().a <= 0.0f) return;
    const UIRect& r = context.rect();
    int px = PixelSize(context.outputScale());
    float unitsPerPixel = fontSize_ / static_cast<float>(px);
    // A width of -1 stands for no wrapping. It also keeps a resize from rebuilding the texture of
    // an overflowing text.
    float widthPixels = horizontalOverflow_ == HorizontalWrapMode::Wrap ? r.width / unitsPerPixel : -1.0f;
    // Whatever shapes the texture must be compared here and stored below, or a stale picture stays
    // up. Colour is absent because it is passed to DrawQuad instead.
    if (renderedFont_ != f.get() || renderedPixelSize_ != px || renderedSource_ != text_ ||
        renderedWidthPixels_ != widthPixels || renderedAlignment_ != alignment_ ||
        renderedOverflow_ != horizontalOverflow_) {
        std::string wrapped = widthPixels >= 0.0f ? Wrap(*f, px, widthPixels) : text_;
        // Anchors are numbered row by row, so MiddleRight (5) gives column 2 and, further down,
        // row 1. The enum's order must stay as it is.
        int column = static_cast<int>(alignment_) % 3;
        rendered_ = f->TextTexture(wrapped, px, static_cast<TextAlignment>(column),
                                   context.render().graphics().maxTextureSide());
        renderedFont_ = f.get();
        renderedPixelSize_ = px;
        renderedSource_ = text_;
        renderedWidthPixels_ = widthPixels;
        renderedAlignment_ = alignment_;
        renderedOverflow_ = horizontalOverflow_;
    }
    // A null result is stored with its inputs too, so it is not tried again until one of them
    // changes.
    if (!rendered_) return;

    glm::vec2 size = glm::vec2(rendered_->width(), rendered_->height()) * unitsPerPixel;
    int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
    // Local y grows upwards, so the upper row starts at r.y + r.height. In a rectangle from x -100
    // to 100, right-aligned text 80 wide starts at 20.
    float left = column == 0 ? r.x : column == 1 ? r.center().x - size.x * 0.5f : r.x + r.width - size.x;
    float top = row == 0 ? r.y + r.height : row == 1 ? r.center().y + size.y * 0.5f : r.y + size.y;
    glm::vec2 lo(left, top - size.y), hi(left + size.x, top);

    // Moves the quad so its top-left corner sits on a whole screen pixel: the glyphs then map one
    // texel to one pixel instead of being smeared across two.
    const glm::mat3& m = context.localToScreen();
    glm::vec2 corner = context.ToScreen({left, top});
    // A corner at (10.3, 20.6) needs a shift of (-0.3, 0.4) pixels.
    glm::vec2 shift = glm::round(corner) - corner;
    glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    // The shift is a screen offset, so it goes back to local units through rotation and scale
    // without the translation. A flattened matrix has no inverse, and the quad then stays
    // unsnapped.
    if (std::fabs(glm::determinant(linear)) > 1e-12f) {
        glm::vec2 localShift = glm::inverse(linear) * shift;
        lo += localShift;
        hi += localShift;
    }
    context.DrawQuad(rendered_.get(), lo, hi, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), color_);
}

}  // namespace qe
