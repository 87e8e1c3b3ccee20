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

// SDL's software renderer (SDL 2.26) maps a texture onto a triangle in 32-bit integers: it
// multiplies a vertex's texel coordinate by the triangle's doubled area in half-pixel units, that is
// 4 × the cross product of two edges in pixels. Past 2^31 the product wraps and the triangle shows
// other parts of the texture, sheared and swapped: a 2490-pixel-wide picture drawn 800 × 313 already
// does. Triangles whose product reaches half the range are cut, so SDL's rounding of corners to half
// pixels cannot carry one over.
constexpr double kMaxTexelTimesArea = 1073741824.0;  // 2^30
// Each cut quarters the product: sixteen bring an 8192-pixel texture on a triangle ten million pixels
// across within range, and pieces off the screen are dropped on the way, so a cut stays small.
constexpr int kMaxCutDepth = 16;

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
glm::vec2 Perp(const glm::vec2& d) {
    return {-d.y, d.x};
}
}  // namespace

RenderContext::RenderContext(Graphics& graphics, const glm::mat3& worldToScreen)
    : graphics_(graphics), worldToScreen_(worldToScreen) {
    SDL_RendererInfo info;
    if (graphics.renderer() && SDL_GetRendererInfo(graphics.renderer(), &info) == 0 &&
        (info.flags & SDL_RENDERER_SOFTWARE)) {
        cutLargeTriangles_ = true;
        float sx = 1.0f, sy = 1.0f;
        SDL_RenderGetScale(graphics.renderer(), &sx, &sy);  // a window draws at its own resolution
        outputAreaScale_ = sx * sy;
    }
    screenSize_ = glm::vec2(static_cast<float>(graphics.width()), static_cast<float>(graphics.height()));
}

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
    QueueIndices(sdl, base, indices);
    return true;
}

struct RenderContext::Corner {
    glm::vec2 p, uv;
    glm::vec4 color;  // 0 to 255, kept fractional so shared edges are cut at the same colour
};

void RenderContext::QueueIndices(SDL_Texture* texture, int base, std::span<const int> indices) {
    int tw = 0, th = 0;
    if (cutLargeTriangles_ && texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    auto cutsFor = [&](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
        double cross = std::fabs(static_cast<double>(b.x - a.x) * (c.y - a.y) -
                                 static_cast<double>(b.y - a.y) * (c.x - a.x)) *
                       outputAreaScale_;
        double texel = 1.0;
        for (const ScreenVertex* v : {&a, &b, &c})
            texel = std::max({texel, std::fabs(v->u) * tw + 1.0, std::fabs(v->v) * th + 1.0});
        double product = 4.0 * cross * texel;
        int depth = 0;
        while (product >= kMaxTexelTimesArea && depth < kMaxCutDepth) {
            product /= 4.0;
            ++depth;
        }
        return depth;
    };
    bool anyCut = false;
    if (tw > 0 && th > 0)
        for (size_t t = 0; t < indices.size() && !anyCut; t += 3)
            anyCut = cutsFor(vertices_[base + indices[t]], vertices_[base + indices[t + 1]],
                             vertices_[base + indices[t + 2]]) > 0;
    if (!anyCut) {
        for (int i : indices) indices_.push_back(base + i);
        return;
    }

    // Triangles that share corners are cut equally deep, so a cut edge meets a cut edge and no
    // crack opens between neighbours: one depth per connected group of triangles.
    size_t count = vertices_.size() - static_cast<size_t>(base);
    group_.resize(count);
    cutDepth_.assign(count, 0);
    for (size_t i = 0; i < count; ++i) group_[i] = static_cast<int>(i);
    auto root = [&](int i) {
        while (group_[i] != i) i = group_[i] = group_[group_[i]];
        return i;
    };
    for (size_t t = 0; t < indices.size(); t += 3) {
        int r = root(indices[t]);
        for (int k = 1; k < 3; ++k) {
            int other = root(indices[t + k]);
            if (other != r) {
                group_[other] = r;
                cutDepth_[r] = std::max(cutDepth_[r], cutDepth_[other]);
            }
        }
        cutDepth_[r] =
            std::max(cutDepth_[r], cutsFor(vertices_[base + indices[t]], vertices_[base + indices[t + 1]],
                                           vertices_[base + indices[t + 2]]));
    }
    for (size_t t = 0; t < indices.size(); t += 3) {
        int depth = cutDepth_[root(indices[t])];
        if (depth == 0) {
            for (int k = 0; k < 3; ++k) indices_.push_back(base + indices[t + k]);
            continue;
        }
        Corner c[3];
        for (int k = 0; k < 3; ++k) {
            const ScreenVertex& v = vertices_[base + indices[t + k]];
            c[k] = Corner{{v.x, v.y}, {v.u, v.v}, {v.r, v.g, v.b, v.a}};
        }
        QueueCut(c, depth);
    }
}

void RenderContext::QueueCut(const Corner (&c)[3], int depth) {
    // Pieces wholly off the screen are dropped: SDL would clip them to nothing anyway.
    glm::vec2 lo = glm::min(c[0].p, glm::min(c[1].p, c[2].p)),
              hi = glm::max(c[0].p, glm::max(c[1].p, c[2].p));
    if (hi.x < -1.0f || hi.y < -1.0f || lo.x > screenSize_.x + 1.0f || lo.y > screenSize_.y + 1.0f) return;
    if (depth == 0) {
        for (const Corner& k : c) {
            indices_.push_back(static_cast<int>(vertices_.size()));
            vertices_.push_back(ScreenVertex{k.p.x, k.p.y, static_cast<uint8_t>(std::lround(k.color.r)),
                                             static_cast<uint8_t>(std::lround(k.color.g)),
                                             static_cast<uint8_t>(std::lround(k.color.b)),
                                             static_cast<uint8_t>(std::lround(k.color.a)), k.uv.x, k.uv.y});
        }
        return;
    }
    // Midpoints are symmetric in their ends, so two triangles cutting a shared edge agree exactly.
    auto mid = [](const Corner& a, const Corner& b) {
        return Corner{(a.p + b.p) * 0.5f, (a.uv + b.uv) * 0.5f, (a.color + b.color) * 0.5f};
    };
    Corner m01 = mid(c[0], c[1]), m12 = mid(c[1], c[2]), m20 = mid(c[2], c[0]);
    const Corner pieces[4][3] = {{c[0], m01, m20}, {m01, c[1], m12}, {m20, m12, c[2]}, {m01, m12, m20}};
    for (const auto& piece : pieces) QueueCut(piece, depth - 1);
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
    // A copy reaching far past the screen (a small sprite stretched over everything, as a fade does)
    // goes the triangle way, which is clipped to the screen: SDL's software renderer would first scale
    // the whole rectangle into a scratch surface, gigabytes for a 16-pixel sprite scaled ten thousand
    // times.
    if (tl.x < -screenSize_.x || tl.y < -screenSize_.y || tr.x > 2.0f * screenSize_.x ||
        bl.y > 2.0f * screenSize_.y)
        return false;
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
