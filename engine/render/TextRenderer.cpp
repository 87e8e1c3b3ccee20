// Text drawing: the font rasterises at the size the text is shown on screen, so it stays sharp.
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/RenderContext.h"

namespace qe {

namespace {
// One line per run for a missing default font, however many texts ask for it.
struct MissingFontNote {
    bool logged = false;
};

// Rounds to the nearest whole pixel size, then holds it within the font's limits. The result can
// differ from the request, so callers scale by fontSize_ / px to get the exact size back.
int PixelSizeFor(float sizeInPixels) {
    return std::clamp(static_cast<int>(std::lround(sizeInPixels)), Font::kMinPixelSize, Font::kMaxPixelSize);
}
}  // namespace

QE_REGISTER_COMPONENT(TextRenderer)

void TextRenderer::Bind(TypeBuilder<TextRenderer>& t) {
    // These numbers repeat the enum values, so a change to either enum has to be made here too.
    RegisterEnumNames(typeid(TextAlignment), {{"Left", 0}, {"Center", 1}, {"Right", 2}});
    RegisterEnumNames(typeid(TextVerticalAnchor), {{"Middle", 0}, {"Baseline", 1}});
    t.Field("m_Text", &TextRenderer::text_)
        .Field("m_Color", &TextRenderer::color_)
        .Field("m_FontSize", &TextRenderer::fontSize_)
        .Field("m_Alignment", &TextRenderer::alignment_)
        .Field("m_Anchor", &TextRenderer::anchor_)
        .Field("m_Font", &TextRenderer::font_);
}

std::shared_ptr<Font> TextRenderer::font() {
    if (font_) return font_;
    // The default that loads is stored in font_, so later calls return it at once. When none
    // loads, font_ stays null and the next call tries the paths again; only the message is held
    // back.
    for (const char* path : kDefaultFontPaths)
        if ((font_ = Resources::Load<Font>(path))) return font_;
    auto& note = Engine::Current().State<MissingFontNote>();
    if (!note.logged) {
        Log::Error(std::string("TextRenderer: the font ") + kDefaultFontPaths[0] +
                   " is missing; texts draw nothing");
        note.logged = true;
    }
    return nullptr;
}

float TextRenderer::preferredWidth() {
    std::shared_ptr<Font> f = font();
    if (!f || fontSize_ <= 0.0f) return 0.0f;
    int px = PixelSizeFor(fontSize_);
    // Measured in whole pixels, then scaled back: a font size of 64.4 is measured at 64 and
    // multiplied by 1.00625. It needs no earlier Draw, unlike bounds.
    return static_cast<float>(f->Measure(text_, px).x) * fontSize_ / static_cast<float>(px);
}

float TextRenderer::preferredHeight() {
    std::shared_ptr<Font> f = font();
    if (!f || fontSize_ <= 0.0f || text_.empty()) return 0.0f;
    int px = PixelSizeFor(fontSize_);
    return static_cast<float>(f->Measure(text_, px).y) * fontSize_ / static_cast<float>(px);
}

// Works from the texture left by the last Draw, so the size is zero until a text has been
// rasterised.
void TextRenderer::LocalRect(glm::vec2& lo, glm::vec2& hi) const {
    glm::vec2 size(0.0f);
    if (rendered_) size = glm::vec2(rendered_->width(), rendered_->height()) * renderedWorldPerPixel_;
    float left = alignment_ == TextAlignment::Left    ? 0.0f
                 : alignment_ == TextAlignment::Right ? -size.x
                                                      : -size.x * 0.5f;
    // Local y points up. With a box 80 high and an ascent of 60, Baseline spans -20 to 60, putting
    // the first baseline at 0, while Middle spans -40 to 40.
    float top = anchor_ == TextVerticalAnchor::Baseline
                    ? static_cast<float>(renderedAscent_) * renderedWorldPerPixel_
                    : size.y * 0.5f;
    lo = {left, top - size.y};
    hi = {left + size.x, top};
}

Bounds TextRenderer::bounds() const {
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    // Starts inside out, so the first corner sets both limits.
    glm::vec2 wlo(INFINITY), whi(-INFINITY);
    for (const glm::vec2& c : corners) {
        glm::vec2 w(m * glm::vec4(c, 0.0f, 1.0f));
        wlo = glm::min(wlo, w);
        whi = glm::max(whi, w);
    }
    return Bounds{glm::vec3((wlo + whi) * 0.5f, transform().position().z),
                  glm::vec3((whi - wlo) * 0.5f, 0.0f)};
}

void TextRenderer::Draw(RenderContext& context) {
    std::shared_ptr<Font> f = font();
    if (!f || text_.empty() || fontSize_ <= 0.0f || color_.a <= 0.0f) {
        // Clearing renderedFont_ along with the texture makes the next drawable text fail the
        // comparison below and be rasterised again, even if nothing else changed.
        rendered_.reset();
        renderedFont_ = nullptr;
        return;
    }
    // Rasterise at the size on screen (output pixels). Of the object's own scale only the whole part
    // counts: a text that rests at three times its size stays sharp, while one that pops or pulses
    // between whole steps is not rendered again every frame.
    float pixelsPerUnit = context.pixelsPerUnit() * context.graphics().pixelScale();
    // A scale of 2.9995 counts as 3 thanks to the small allowance, 1.4 counts as 1, and 0.5 is
    // raised to 1. The absolute value lets a mirrored object count the same.
    float restingScale = std::max(1.0f, std::floor(std::abs(transform().lossyScale().x) + 1e-3f));
    int px = PixelSizeFor(fontSize_ * pixelsPerUnit * restingScale);
    // Colour and anchor are left out on purpose: they only affect the tint and the placement, so
    // changing them needs no new texture.
    if (renderedFont_ != f.get() || renderedPixelSize_ != px || renderedAlignment_ != alignment_ ||
        renderedText_ != text_) {
        rendered_ = f->TextTexture(text_, px, alignment_, context.graphics().maxTextureSide());
        // Stored even when no texture came back, so a text that fails is not tried again each
        // frame until one of these inputs changes.
        renderedFont_ = f.get();
        renderedPixelSize_ = px;
        renderedAlignment_ = alignment_;
        renderedText_ = text_;
        renderedAscent_ = f->Ascent(px);
    }
    // Updated on every draw, outside the check above, because fontSize_ can change while px rounds
    // to the same value. It must be set before LocalRect, which turns texture pixels into local
    // units with it.
    renderedWorldPerPixel_ = fontSize_ / static_cast<float>(px);
    if (!rendered_) return;
    glm::vec2 lo, hi;
    LocalRect(lo, hi);
    glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    glm::vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
    context.DrawQuad(rendered_.get(), corners, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), color_);
}

}  // namespace qe
