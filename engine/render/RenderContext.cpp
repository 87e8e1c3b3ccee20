// Triangle batching onto SDL_RenderGeometryRaw, and the shapes built from triangles.
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace qe {

namespace {
constexpr size_t kMaxBatchVertices = 60000;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
glm::vec2 Perp(const glm::vec2& d) {
    return {-d.y, d.x};
}
}  // namespace

RenderContext::RenderContext(Graphics& graphics, const glm::mat3& worldToScreen)
    : graphics_(graphics), worldToScreen_(worldToScreen) {}

RenderContext::~RenderContext() {
    Flush();
}

float RenderContext::pixelsPerUnit() const {
    return glm::length(glm::vec2(worldToScreen_[0]));
}

glm::vec2 RenderContext::ToScreen(const glm::vec2& world) const {
    return glm::vec2(worldToScreen_ * glm::vec3(world, 1.0f));
}

bool RenderContext::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    return Submit(texture, vertices, indices, true);
}

bool RenderContext::DrawTrianglesScreen(const Texture* texture, std::span<const Vertex> vertices,
                                        std::span<const int> indices) {
    return Submit(texture, vertices, indices, false);
}

bool RenderContext::Submit(const Texture* texture, std::span<const Vertex> vertices,
                           std::span<const int> indices, bool world) {
    if (indices.size() % 3 != 0) return false;
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    if (indices.empty()) return true;
    SDL_Texture* sdl = nullptr;
    if (texture) {
        sdl = texture->Get(graphics_);
        if (!sdl) return false;
    }
    if (sdl != batchSdlTexture_ || vertices_.size() + vertices.size() > kMaxBatchVertices) Flush();
    if (!batchTexture_ && texture) batchTexture_ = texture->shared_from_this();
    batchSdlTexture_ = sdl;

    int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : vertices) {
        glm::vec2 p = world ? ToScreen(v.position) : v.position;
        vertices_.push_back(ScreenVertex{p.x, p.y, ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b),
                                         ToByte(v.color.a), v.uv.x, v.uv.y});
    }
    for (int i : indices) indices_.push_back(base + i);
    return true;
}

bool RenderContext::DrawQuad(const Texture* texture, const glm::vec2 (&corners)[4], const glm::vec4& uvRect,
                             const Color& color) {
    if (texture && DrawUprightQuad(*texture, corners, uvRect, color)) return true;
    const Vertex quad[4] = {
        {corners[0], {uvRect.x, uvRect.w}, color},
        {corners[1], {uvRect.z, uvRect.w}, color},
        {corners[2], {uvRect.z, uvRect.y}, color},
        {corners[3], {uvRect.x, uvRect.y}, color},
    };
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    return DrawTriangles(texture, quad, kQuadIndices);
}

bool RenderContext::DrawUprightQuad(const Texture& texture, const glm::vec2 (&corners)[4],
                                    const glm::vec4& uvRect, const Color& color) {
    // Screen y points down: bottom-left is below top-left and so on.
    glm::vec2 bl = ToScreen(corners[0]), br = ToScreen(corners[1]), tr = ToScreen(corners[2]),
              tl = ToScreen(corners[3]);
    constexpr float eps = 1e-3f;
    bool upright = std::fabs(bl.x - tl.x) < eps && std::fabs(br.x - tr.x) < eps &&
                   std::fabs(bl.y - br.y) < eps && std::fabs(tl.y - tr.y) < eps && tr.x > tl.x && bl.y > tl.y;
    if (!upright || uvRect.z <= uvRect.x || uvRect.w <= uvRect.y) return false;
    SDL_Texture* sdl = texture.Get(graphics_);
    if (!sdl) return false;
    Flush();  // what was batched before must stay underneath
    float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    SDL_Rect src{static_cast<int>(std::lround(uvRect.x * w)), static_cast<int>(std::lround(uvRect.y * h)),
                 static_cast<int>(std::lround((uvRect.z - uvRect.x) * w)),
                 static_cast<int>(std::lround((uvRect.w - uvRect.y) * h))};
    SDL_FRect dst{tl.x, tl.y, tr.x - tl.x, bl.y - tl.y};
    // SDL takes the tint when the copy is queued, so it is put back at once for other draws.
    SDL_SetTextureColorMod(sdl, ToByte(color.r), ToByte(color.g), ToByte(color.b));
    SDL_SetTextureAlphaMod(sdl, ToByte(color.a));
    SDL_RenderCopyF(graphics_.renderer(), sdl, &src, &dst);
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    ++drawCalls_;
    triangles_ += 2;
    return true;
}

void RenderContext::DrawLine(const glm::vec2& a, const glm::vec2& b, float width, const Color& color) {
    const glm::vec2 points[2] = {a, b};
    const float widths[2] = {width, width};
    const Color colors[2] = {color, color};
    DrawPolyline(points, widths, colors, false);
}

void RenderContext::DrawPolyline(std::span<const glm::vec2> points, std::span<const float> widths,
                                 std::span<const Color> colors, bool loop) {
    // Work in screen pixels so the one-pixel minimum and the mitres are exact on screen.
    struct Point {
        glm::vec2 p;
        float half;
        Color color;
    };
    std::vector<Point> pts;
    pts.reserve(points.size());
    float ppu = pixelsPerUnit();
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec2 p = ToScreen(points[i]);
        if (!pts.empty() && glm::distance(p, pts.back().p) < 1e-3f) continue;  // no direction to draw
        float w = i < widths.size() ? widths[i] : (widths.empty() ? 1.0f : widths.back());
        Color c = i < colors.size() ? colors[i] : (colors.empty() ? Color::white() : colors.back());
        pts.push_back(Point{p, std::max(w * ppu, 1.0f) * 0.5f, c});
    }
    if (loop && pts.size() > 2 && glm::distance(pts.front().p, pts.back().p) < 1e-3f) pts.pop_back();
    size_t n = pts.size();
    if (n < 2) return;
    loop = loop && n > 2;

    std::vector<Vertex> verts;
    verts.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        bool hasPrev = i > 0 || loop, hasNext = i + 1 < n || loop;
        glm::vec2 dPrev = hasPrev ? glm::normalize(pts[i].p - pts[(i + n - 1) % n].p) : glm::vec2(0.0f);
        glm::vec2 dNext = hasNext ? glm::normalize(pts[(i + 1) % n].p - pts[i].p) : glm::vec2(0.0f);
        glm::vec2 normal;
        float length = pts[i].half;
        if (!hasPrev)
            normal = Perp(dNext);
        else if (!hasNext)
            normal = Perp(dPrev);
        else {
            glm::vec2 sum = dPrev + dNext;
            if (glm::length(sum) < 1e-4f)
                normal = Perp(dPrev);  // the line turns right back
            else {
                normal = Perp(glm::normalize(sum));
                // Mitre length grows as the joint sharpens; capped so spikes stay short.
                float cosHalf = std::max(glm::dot(normal, Perp(dNext)), 0.5f);
                length = pts[i].half / cosHalf;
            }
        }
        verts.push_back(Vertex{pts[i].p + normal * length, {0, 0}, pts[i].color});
        verts.push_back(Vertex{pts[i].p - normal * length, {0, 0}, pts[i].color});
    }
    std::vector<int> indices;
    size_t segments = loop ? n : n - 1;
    indices.reserve(segments * 6);
    for (size_t s = 0; s < segments; ++s) {
        int a = static_cast<int>(2 * s), b = static_cast<int>(2 * ((s + 1) % n));
        indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
    DrawTrianglesScreen(nullptr, verts, indices);
}

void RenderContext::Flush() {
    if (!indices_.empty() && graphics_.renderer()) {
        const ScreenVertex* v = vertices_.data();
        constexpr int stride = sizeof(ScreenVertex);
        SDL_RenderGeometryRaw(graphics_.renderer(), batchSdlTexture_, &v->x, stride,
                              reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u, stride,
                              static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), sizeof(int));
        ++drawCalls_;
        triangles_ += static_cast<int>(indices_.size() / 3);
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_.reset();
    batchSdlTexture_ = nullptr;
}

}  // namespace qe
