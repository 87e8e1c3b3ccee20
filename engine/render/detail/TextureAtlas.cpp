// Shelf packing: pictures by decreasing height, left to right in rows as wide as the page.
#include "engine/render/detail/TextureAtlas.h"

#include <algorithm>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace qe {

namespace {
// Looked up through the engine's State by both SetEnabled and enabled, so the switch belongs to an
// engine and starts off.
struct AtlasSetting {
    bool enabled = false;
};

// Reads the texture without a null check, so callers test it first. Since the rectangle must equal
// the whole texture, Pack can take sizes from either one.
bool Packable(const Sprite& s) {
    const Texture& t = *s.texture();
    return t.fromFile() && std::max(t.width(), t.height()) <= TextureAtlas::kMaxPictureSide &&
           s.rect() == glm::vec4(0.0f, 0.0f, static_cast<float>(t.width()), static_cast<float>(t.height()));
}
}  // namespace

void TextureAtlas::SetEnabled(Engine& engine, bool enabled) {
    engine.State<AtlasSetting>().enabled = enabled;
}

bool TextureAtlas::enabled() {
    Engine* engine = Engine::CurrentOrNull();
    return engine && engine->State<AtlasSetting>().enabled;
}

std::map<const Sprite*, std::shared_ptr<Sprite>> TextureAtlas::Pack(
    const std::vector<std::shared_ptr<Sprite>>& sprites, const std::string& name) {
    std::vector<const Sprite*> candidates;
    std::set<const Sprite*> seen;
    // The set drops a sprite listed twice, which would otherwise take two spots; distinct sprites
    // sharing a texture still get one each.
    for (const auto& s : sprites)
        if (s && s->texture() && Packable(*s) && seen.insert(s.get()).second) candidates.push_back(s.get());
    // Tallest first keeps rows full; ties by name so a page is laid out the same on every run.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Sprite* a, const Sprite* b) {
        if (a->texture()->height() != b->texture()->height())
            return a->texture()->height() > b->texture()->height();
        return a->name() < b->name();
    });
    struct Spot {
        const Sprite* sprite;
        int x, y;
    };
    std::vector<Spot> spots;
    int x = 0, y = 0, rowHeight = 0, usedWidth = 0;
    for (const Sprite* s : candidates) {
        int w = s->texture()->width(), h = s->texture()->height();
        // Four pictures 500 wide leave x at 2008, so a fifth would end at 2508 and opens a new
        // row.
        if (x > 0 && x + w > kMaxSide) {
            x = 0;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        // Going on rather than stopping lets a later, shorter picture fit: at y 1700 one 400 high
        // is passed over, one 300 high is placed.
        if (y + h > kMaxSide) continue;  // the page is full: this one keeps its own texture
        spots.push_back(Spot{s, x, y});
        // Measured before padding is added: two pictures 100 wide sit at 0 and 102 and use 202.
        usedWidth = std::max(usedWidth, x + w);
        rowHeight = std::max(rowHeight, h);
        x += w + kPadding;
    }
    std::map<const Sprite*, std::shared_ptr<Sprite>> packed;
    if (spots.size() < 2) return packed;
    std::vector<Texture::Placement> placements;
    placements.reserve(spots.size());
    for (const Spot& spot : spots) placements.push_back({spot.sprite->texture(), spot.x, spot.y});
    auto page = Texture::Atlas(usedWidth, y + rowHeight, std::move(placements), name);
    if (!page) return packed;
    for (const Spot& spot : spots) {
        const Sprite& s = *spot.sprite;
        glm::vec4 rect(static_cast<float>(spot.x), static_cast<float>(spot.y), s.rect().z, s.rect().w);
        // Keys are bare pointers that keep no original alive, while the replacements are all
        // created on the same page.
        packed[&s] = Sprite::Create(page, rect, s.pivot(), s.pixelsPerUnit(), s.name());
    }
    return packed;
}

}  // namespace qe
