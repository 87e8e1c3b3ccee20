// A sprite renderer's colour as a tween property.
#include "engine/tween/SpriteTweens.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"

namespace qe {

namespace {

// Tweens a sprite's colour or its alpha alone, through two properties that share one read and
// differ in the write. Start passes the sprite itself as owner, which is what makes the cast back
// from Object valid.
SpriteRenderer& SpriteOf(Object* owner) {
    return *static_cast<SpriteRenderer*>(owner);
}

glm::vec4 ReadColor(Object* o) {
    const Color& c = SpriteOf(o).color();
    return {c.r, c.g, c.b, c.a};
}
void WriteColor(Object* o, const glm::vec4& v) {
    SpriteOf(o).SetColor(Color(v.r, v.g, v.b, v.a));
}
// Takes red, green and blue from the sprite's current colour at every write, so colour changes
// made during a fade survive; the zeros DOFade passes for them are never used.
void WriteAlpha(Object* o, const glm::vec4& v) {
    SpriteOf(o).SetColor(SpriteOf(o).color().WithAlpha(v.a));
}

constexpr TweenProperty kColor{ReadColor, WriteColor};
constexpr TweenProperty kAlpha{ReadColor, WriteAlpha};

Tweener Start(SpriteRenderer& sprite, const TweenProperty& property, const glm::vec4& end,
              float durationSeconds) {
    TweenSystem* s = TweenSystem::ForStart();
    return s ? s->StartProperty(&sprite, property, end, durationSeconds) : Tweener{};
}

}  // namespace

Tweener DOColor(SpriteRenderer& sprite, const Color& end, float d) {
    return Start(sprite, kColor, {end.r, end.g, end.b, end.a}, d);
}

Tweener DOFade(SpriteRenderer& sprite, float endAlpha, float d) {
    return Start(sprite, kAlpha, {0, 0, 0, endAlpha}, d);
}

}  // namespace qe
