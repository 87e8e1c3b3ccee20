// Triangle batching onto SDL_RenderGeometryRaw, and the shapes built from triangles.
#include "engine/render/detail/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"
#include "engine/render/detail/PixelBlitter.h"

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
        // A copy made at another resolution than the output's would be scaled, softer than the turn.
        holdStill_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) && sx == 1.0f && sy == 1.0f;
    }
    screenSize_ = glm::vec2(static_cast<float>(graphics.width()), static_cast<float>(graphics.height()));
    direct_ = graphics.directPixels() && graphics.drawingSurface() &&
              graphics.drawingSurface()->format->format == SDL_PIXELFORMAT_ARGB8888;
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
    Command* batch = commands_.empty() ? nullptr : &commands_.back();
    if (!batch || batch->kind != Command::Kind::Triangles || batch->sdl != sdl ||
        vertices_.size() - batch->firstVertex + vertices.size() > kMaxBatchVertices) {
        Command c;
        c.kind = Command::Kind::Triangles;
        c.sdl = sdl;
        if (texture) c.texture = texture->shared_from_this();
        c.firstVertex = vertices_.size();
        c.firstIndex = indices_.size();
        commands_.push_back(std::move(c));
    }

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
    const int local = base - static_cast<int>(commands_.back().firstVertex);
    if (!anyCut) {
        for (int i : indices) indices_.push_back(local + i);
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
            for (int k = 0; k < 3; ++k) indices_.push_back(local + indices[t + k]);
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
            indices_.push_back(static_cast<int>(vertices_.size() - commands_.back().firstVertex));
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
    const glm::vec2 screen[4] = {ToScreen(corners[0]), ToScreen(corners[1]), ToScreen(corners[2]),
                                 ToScreen(corners[3])};
    return DrawQuadCorners(texture, screen, uvRect, color);
}

bool RenderContext::DrawQuadScreen(const Texture* texture, const glm::vec2 (&corners)[4],
                                   const glm::vec4& uvRect, const Color& color) {
    return DrawQuadCorners(texture, corners, uvRect, color);
}

bool RenderContext::DrawQuadCorners(const Texture* texture, const glm::vec2 (&screen)[4],
                                    const glm::vec4& uvRect, const Color& color) {
    // Screen y points down: bottom-left is below top-left and so on.
    const glm::vec2 &bl = screen[0], &br = screen[1], &tr = screen[2], &tl = screen[3];
    constexpr float eps = 1e-3f;
    bool aligned = std::fabs(bl.x - tl.x) < eps && std::fabs(br.x - tr.x) < eps &&
                   std::fabs(bl.y - br.y) < eps && std::fabs(tl.y - tr.y) < eps &&
                   std::fabs(tr.x - tl.x) >= eps && std::fabs(bl.y - tl.y) >= eps;
    bool mirrorX = tr.x < tl.x, mirrorY = bl.y < tl.y;
    if (aligned && (!(mirrorX || mirrorY) || (direct_ && texture)) &&
        DrawUprightQuad(texture, glm::min(tl, br), glm::max(tl, br), uvRect, color, mirrorX, mirrorY))
        return true;
    const Vertex quad[4] = {
        {screen[0], {uvRect.x, uvRect.w}, color},
        {screen[1], {uvRect.z, uvRect.w}, color},
        {screen[2], {uvRect.z, uvRect.y}, color},
        {screen[3], {uvRect.x, uvRect.y}, color},
    };
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    if (!holdStill_ || !texture) return DrawTrianglesScreen(texture, quad, kQuadIndices);
    const size_t vertexMark = vertices_.size(), indexMark = indices_.size(), commandMark = commands_.size();
    if (!DrawTrianglesScreen(texture, quad, kQuadIndices)) return false;
    HoldStill(*texture, vertexMark, indexMark, commandMark);
    return true;
}

void RenderContext::HoldStill(const Texture& texture, size_t vertexMark, size_t indexMark,
                              size_t commandMark) {
    if (commands_.empty() || indices_.size() == indexMark) return;
    const std::span<const ScreenVertex> queued(vertices_.data() + vertexMark, vertices_.size() - vertexMark);
    if (StillPictures::ScreenPixels(queued, static_cast<int>(screenSize_.x),
                                    static_cast<int>(screenSize_.y)) < StillPictures::kMinScreenPixels)
        return;
    const Command& batch = commands_.back();
    SDL_Texture* sdl = batch.sdl;
    // The triangles as queued (cut where SDL's arithmetic needs it), counted from their first vertex.
    const int local = static_cast<int>(vertexMark - batch.firstVertex);
    std::vector<ScreenVertex> vertices(vertices_.begin() + static_cast<long>(vertexMark), vertices_.end());
    std::vector<int> indices;
    indices.reserve(indices_.size() - indexMark);
    for (size_t i = indexMark; i < indices_.size(); ++i) indices.push_back(indices_[i] - local);
    std::shared_ptr<StillPictures::Picture> picture =
        graphics_.stillPictures().Find(texture, sdl, vertices, indices, static_cast<int>(screenSize_.x),
                                       static_cast<int>(screenSize_.y), graphics_.lifetime());
    if (!picture) return;
    vertices_.resize(vertexMark);
    indices_.resize(indexMark);
    if (commands_.size() > commandMark) commands_.pop_back();
    Command c;
    c.kind = Command::Kind::Still;
    c.sdl = sdl;
    c.texture = texture.shared_from_this();
    c.still = std::move(picture);
    commands_.push_back(std::move(c));
}

bool RenderContext::DrawUprightQuad(const Texture* texture, const glm::vec2& tl, const glm::vec2& br,
                                    const glm::vec4& uvRect, const Color& color, bool mirrorX, bool mirrorY) {
    if (!texture) {
        // The pixels SDL's software rasteriser gives the two triangles (it cuts corners to whole
        // pixels downwards), clipped to a little past the screen so a fill of any size stays small.
        float x0 = std::clamp(std::floor(tl.x), -1.0f, screenSize_.x + 1.0f),
              y0 = std::clamp(std::floor(tl.y), -1.0f, screenSize_.y + 1.0f),
              x1 = std::clamp(std::floor(br.x), -1.0f, screenSize_.x + 1.0f),
              y1 = std::clamp(std::floor(br.y), -1.0f, screenSize_.y + 1.0f);
        if (x1 <= x0 || y1 <= y0) return true;  // covers no whole pixel: nothing to draw
        Command c;
        c.kind = Command::Kind::Fill;
        c.x = x0, c.y = y0, c.w = x1 - x0, c.h = y1 - y0;
        c.r = ToByte(color.r), c.g = ToByte(color.g), c.b = ToByte(color.b), c.a = ToByte(color.a);
        commands_.push_back(std::move(c));
        return true;
    }
    if (uvRect.z <= uvRect.x || uvRect.w <= uvRect.y) return false;
    // A copy reaching far past the screen (a small sprite stretched over everything, as a fade does)
    // goes the triangle way, which is clipped to the screen: SDL's software renderer would first scale
    // the whole rectangle into a scratch surface, gigabytes for a 16-pixel sprite scaled ten thousand
    // times.
    if (tl.x < -screenSize_.x || tl.y < -screenSize_.y || br.x > 2.0f * screenSize_.x ||
        br.y > 2.0f * screenSize_.y)
        return false;
    int pw = 0, ph = 0;
    SDL_Texture* sdl = texture->Get(graphics_, &pw, &ph);
    if (!sdl) return false;
    // Mirrored copies are drawn here only with the nearest sampling done in memory; SDL's own mirrored
    // copy filters differently from its triangles, which stay the way for the rest.
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if ((mirrorX || mirrorY) &&
        (SDL_GetTextureScaleMode(sdl, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest))
        return false;
    float w = static_cast<float>(pw), h = static_cast<float>(ph);
    Command c;
    c.kind = Command::Kind::Copy;
    c.sdl = sdl;
    c.texture = texture->shared_from_this();
    c.srcX = static_cast<int>(std::lround(uvRect.x * w));
    c.srcY = static_cast<int>(std::lround(uvRect.y * h));
    c.srcW = static_cast<int>(std::lround((uvRect.z - uvRect.x) * w));
    c.srcH = static_cast<int>(std::lround((uvRect.w - uvRect.y) * h));
    c.x = tl.x, c.y = tl.y, c.w = br.x - tl.x, c.h = br.y - tl.y;
    c.mirrorX = mirrorX, c.mirrorY = mirrorY;
    c.r = ToByte(color.r), c.g = ToByte(color.g), c.b = ToByte(color.b), c.a = ToByte(color.a);
    commands_.push_back(std::move(c));
    return true;
}

bool RenderContext::CopyDirect(Graphics& graphics, const Command& c) {
    SDL_Surface* frame = graphics.drawingSurface();
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!frame || SDL_QueryTexture(c.sdl, &format, &access, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
        return false;
    // Only nearest sampling is done here: a picture made to be filtered when scaled stays SDL's.
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    bool scaled = static_cast<int>(c.w) != c.srcW || static_cast<int>(c.h) != c.srcH;
    if (scaled && (SDL_GetTextureScaleMode(c.sdl, &scaleMode) != 0 || scaleMode != SDL_ScaleModeNearest))
        return false;
    // What SDL still holds of this frame lands first, so the copy goes over it.
    SDL_RenderFlush(graphics.renderer());
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(c.sdl, nullptr, &pixels, &pitch) != 0) return false;
    PixelBlitter::Copy copy;
    copy.source = static_cast<const uint32_t*>(pixels);
    copy.sourcePitchBytes = pitch;
    // The texture rectangle kept inside the texture, still shown over the whole screen rectangle.
    copy.srcX = std::clamp(c.srcX, 0, tw), copy.srcY = std::clamp(c.srcY, 0, th);
    copy.srcW = std::clamp(c.srcX + c.srcW, 0, tw) - copy.srcX;
    copy.srcH = std::clamp(c.srcY + c.srcH, 0, th) - copy.srcY;
    // Whole pixels cut by truncation, as SDL cuts a copy's rectangle.
    copy.dstX = static_cast<int>(c.x), copy.dstY = static_cast<int>(c.y);
    copy.dstW = static_cast<int>(c.w), copy.dstH = static_cast<int>(c.h);
    copy.mirrorX = c.mirrorX, copy.mirrorY = c.mirrorY;
    copy.r = c.r, copy.g = c.g, copy.b = c.b, copy.a = c.a;
    copy.blend = !(c.a == 255 && c.texture && c.texture->opaque());
    copy.plainBlend = !c.asTriangles;
    bool mustLock = SDL_MUSTLOCK(frame);
    if (!mustLock || SDL_LockSurface(frame) == 0) {
        PixelBlitter::Draw({static_cast<uint32_t*>(frame->pixels), frame->pitch, frame->w, frame->h}, copy);
        if (mustLock) SDL_UnlockSurface(frame);
    }
    SDL_UnlockTexture(c.sdl);
    return true;
}

void RenderContext::Clear(const Color& color) {
    Command c;
    c.kind = Command::Kind::Clear;
    c.r = ToByte(color.r), c.g = ToByte(color.g), c.b = ToByte(color.b), c.a = ToByte(color.a);
    commands_.push_back(std::move(c));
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

bool RenderContext::Hides(const Command& c) const {
    if (c.kind == Command::Kind::Clear) return true;
    if (c.a != 255 || c.kind == Command::Kind::Triangles || c.kind == Command::Kind::Still) return false;
    if (c.kind == Command::Kind::Copy && !(c.texture && c.texture->opaque())) return false;
    // SDL cuts a copy's rectangle to whole pixels by truncation; a window's renderer scales it first,
    // so there a pixel of margin keeps the output's last row and column covered too.
    float margin = graphics_.headless() ? 0.0f : 1.0f;
    float x0 = std::trunc(c.x), y0 = std::trunc(c.y);
    float x1 = x0 + std::trunc(c.w), y1 = y0 + std::trunc(c.h);
    return x0 <= -margin && y0 <= -margin && x1 >= screenSize_.x + margin && y1 >= screenSize_.y + margin;
}

void RenderContext::Count(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Triangles:
            if (c.indexEnd == c.firstIndex) return;
            triangles_ += static_cast<int>((c.indexEnd - c.firstIndex) / 3);
            break;
        case Command::Kind::Copy:
        case Command::Kind::Fill:
        case Command::Kind::Still:
            triangles_ += 2;
            break;
        case Command::Kind::Clear:
            break;
    }
    ++drawCalls_;
}

void RenderContext::Replay(Graphics& graphics, bool direct, std::span<const Command> commands,
                           const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices) {
    if (!graphics.renderer()) return;
    for (const Command& c : commands) Execute(graphics, direct, c, vertices, indices);
}

void RenderContext::Execute(Graphics& graphics, bool direct, const Command& c,
                            const std::vector<ScreenVertex>& vertices, const std::vector<int>& indices) {
    SDL_Renderer* renderer = graphics.renderer();
    switch (c.kind) {
        case Command::Kind::Triangles: {
            if (c.indexEnd == c.firstIndex) return;
            const ScreenVertex* v = vertices.data() + c.firstVertex;
            constexpr int stride = sizeof(ScreenVertex);
            SDL_RenderGeometryRaw(renderer, c.sdl, &v->x, stride, reinterpret_cast<const SDL_Color*>(&v->r),
                                  stride, &v->u, stride, static_cast<int>(c.vertexEnd - c.firstVertex),
                                  indices.data() + c.firstIndex, static_cast<int>(c.indexEnd - c.firstIndex),
                                  sizeof(int));
            break;
        }
        case Command::Kind::Copy: {
            if (direct && CopyDirect(graphics, c)) break;
            SDL_Rect src{c.srcX, c.srcY, c.srcW, c.srcH};
            SDL_FRect dst{c.x, c.y, c.w, c.h};
            // An opaque picture drawn at full alpha needs no blending: the software renderer then
            // copies rows (or stretches them) instead of blending every pixel.
            bool replace = c.a == 255 && c.texture && c.texture->opaque();
            SDL_SetTextureBlendMode(c.sdl, replace ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(c.sdl, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(c.sdl, c.a);
            int flip = (c.mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (c.mirrorY ? SDL_FLIP_VERTICAL : 0);
            if (flip)
                SDL_RenderCopyExF(renderer, c.sdl, &src, &dst, 0.0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            else
                SDL_RenderCopyF(renderer, c.sdl, &src, &dst);
            // Triangles of the same texture read its modulation when drawn: put it back.
            SDL_SetTextureColorMod(c.sdl, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.sdl, 255);
            SDL_SetTextureBlendMode(c.sdl, SDL_BLENDMODE_BLEND);
            break;
        }
        case Command::Kind::Fill: {
            SDL_Rect rect{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                          static_cast<int>(c.h)};
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer, &rect);
            break;
        }
        case Command::Kind::Clear:
            graphics.Clear(Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
            break;
        case Command::Kind::Still: {
            StillPictures::Picture& p = *c.still;
            if (!p.Make(graphics)) {
                const ScreenVertex* v = p.vertices().data();
                constexpr int stride = sizeof(ScreenVertex);
                SDL_RenderGeometryRaw(renderer, p.source(), &v->x, stride,
                                      reinterpret_cast<const SDL_Color*>(&v->r), stride, &v->u, stride,
                                      static_cast<int>(p.vertices().size()), p.indices().data(),
                                      static_cast<int>(p.indices().size()), sizeof(int));
                break;
            }
            // The copy, blended over the frame pixel for pixel as the triangles would have been.
            Command copy;
            copy.kind = Command::Kind::Copy;
            copy.sdl = p.copy();
            copy.srcW = p.width(), copy.srcH = p.height();
            copy.x = static_cast<float>(p.x()), copy.y = static_cast<float>(p.y());
            copy.w = static_cast<float>(p.width()), copy.h = static_cast<float>(p.height());
            copy.asTriangles = true;
            Execute(graphics, direct, copy, vertices, indices);
            break;
        }
    }
}

void RenderContext::Flush() {
    if (!commands_.empty() && graphics_.renderer()) {
        // Each triangle command ends where the next one starts.
        size_t vertexEnd = vertices_.size(), indexEnd = indices_.size();
        for (size_t i = commands_.size(); i-- > 0;)
            if (Command& c = commands_[i]; c.kind == Command::Kind::Triangles) {
                c.vertexEnd = vertexEnd, c.indexEnd = indexEnd;
                vertexEnd = c.firstVertex, indexEnd = c.firstIndex;
            }
        size_t first = commands_.size() - 1;
        while (first > 0 && !Hides(commands_[first])) --first;
        if (!Hides(commands_[first])) first = 0;
        // A hidden clear still owes a window the black bars around a letter-boxed game screen.
        for (size_t i = 0; i < first; ++i)
            if (commands_[i].kind == Command::Kind::Clear) {
                graphics_.ClearBars();
                break;
            }
        hidden_ += static_cast<int>(first);
        for (size_t i = first; i < commands_.size(); ++i) Count(commands_[i]);
        if (graphics_.defersFrames()) {
            // Only what is drawn is kept, so the textures of hidden commands are let go now.
            auto recording = std::make_shared<Recording>();
            recording->commands.assign(std::make_move_iterator(commands_.begin() + static_cast<long>(first)),
                                       std::make_move_iterator(commands_.end()));
            recording->vertices = std::move(vertices_);
            recording->indices = std::move(indices_);
            const bool covers = Hides(recording->commands.front());
            Graphics& graphics = graphics_;
            graphics_.Defer(
                [&graphics, direct = direct_, recording] {
                    Replay(graphics, direct, recording->commands, recording->vertices, recording->indices);
                },
                covers);
        } else {
            Replay(graphics_, direct_, std::span<const Command>(commands_).subspan(first), vertices_,
                   indices_);
        }
    }
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

}  // namespace qe
