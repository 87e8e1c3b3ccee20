// Nearest-sampled, modulated, blended copies into a frame in memory: one loop per kind of copy, so
// the common ones (a plain blend, a plain replace) carry no modulation work per pixel.
#include "engine/render/PixelBlitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace qe {

namespace {

struct Modulation {
    uint32_t r, g, b, a;
};

// The arithmetic of SDL's blitters, integer division by 255 included, so a copy drawn here and one
// drawn by SDL agree to the bit.
// `columns` null: the row is read straight along from srcRow[0]. kPlainBlend: an unmodulated blend
// of a copy at its own size, which SDL does with its faster arithmetic.
template <bool kBlend, bool kModulateColor, bool kModulateAlpha, bool kIdentity, bool kPlainBlend = false>
void DrawRow(uint32_t* dst, const uint32_t* srcRow, const int* columns, int count, const Modulation& m) {
    if constexpr (kIdentity && !kBlend && !kModulateColor && !kModulateAlpha) {
        std::memcpy(dst, srcRow, static_cast<size_t>(count) * sizeof(uint32_t));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t s = kIdentity ? srcRow[i] : srcRow[columns[i]];
        uint32_t sa = s >> 24, sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
        if constexpr (kModulateColor) {
            sr = sr * m.r / 255;
            sg = sg * m.g / 255;
            sb = sb * m.b / 255;
        }
        if constexpr (kModulateAlpha) sa = sa * m.a / 255;
        if constexpr (kBlend) {
            if (sa == 0) continue;  // leaves the frame's pixel exactly as it was
            if (kPlainBlend && sa < 255) {
                // SDL's own blend for a plain copy at its size: each channel (d × (255 − a) >> 8) +
                // (s × a >> 8), alpha counting the source's as 255; red and blue side by side in one
                // word, where their products cannot reach each other.
                const uint32_t d = dst[i], keep = 255 - sa;
                const uint32_t rb =
                    (((d & 0xFF00FF) * keep >> 8) & 0xFF00FF) + (((s & 0xFF00FF) * sa >> 8) & 0xFF00FF);
                const uint32_t g =
                    (((d & 0xFF00) * keep >> 8) & 0xFF00) + (((s & 0xFF00) * sa >> 8) & 0xFF00);
                dst[i] = rb | g | (((d >> 24) * keep >> 8) + (255 * sa >> 8)) << 24;
                continue;
            }
            if (sa < 255) {
                sr = sr * sa / 255;
                sg = sg * sa / 255;
                sb = sb * sa / 255;
                const uint32_t d = dst[i], keep = 255 - sa;
                sr += keep * ((d >> 16) & 0xFF) / 255;
                sg += keep * ((d >> 8) & 0xFF) / 255;
                sb += keep * (d & 0xFF) / 255;
                sa += keep * (d >> 24) / 255;
            }
        }
        dst[i] = (sa << 24) | (sr << 16) | (sg << 8) | sb;
    }
}

using RowFunction = void (*)(uint32_t*, const uint32_t*, const int*, int, const Modulation&);

template <bool kBlend, bool kIdentity>
RowFunction PickRow(bool modulateColor, bool modulateAlpha) {
    if (modulateColor)
        return modulateAlpha ? DrawRow<kBlend, true, true, kIdentity>
                             : DrawRow<kBlend, true, false, kIdentity>;
    return modulateAlpha ? DrawRow<kBlend, false, true, kIdentity> : DrawRow<kBlend, false, false, kIdentity>;
}

RowFunction PickRow(bool blend, bool identity, bool unscaled, bool modulateColor, bool modulateAlpha) {
    if (blend && unscaled && !modulateColor && !modulateAlpha)
        return identity ? DrawRow<true, false, false, true, true> : DrawRow<true, false, false, false, true>;
    if (blend)
        return identity ? PickRow<true, true>(modulateColor, modulateAlpha)
                        : PickRow<true, false>(modulateColor, modulateAlpha);
    return identity ? PickRow<false, true>(modulateColor, modulateAlpha)
                    : PickRow<false, false>(modulateColor, modulateAlpha);
}

// The source index under frame pixel `i` of a run of `dstSize` pixels showing `srcSize` source ones:
// SDL steps in 16.16 fixed point from half a step in, which for equal sizes is the identity. Mirrored,
// the run shows the mirror image of the source exactly as an unmirrored copy would show it.
int SourceIndex(int i, int srcSize, int dstSize, bool mirror) {
    int index = i;
    if (srcSize != dstSize) {
        const int64_t step = (static_cast<int64_t>(srcSize) << 16) / dstSize;
        index = static_cast<int>(std::min<int64_t>((step / 2 + i * step) >> 16, srcSize - 1));
    }
    return mirror ? srcSize - 1 - index : index;
}

}  // namespace

void PixelBlitter::Draw(const Frame& frame, const Copy& c) {
    if (!frame.pixels || !c.source || c.srcW <= 0 || c.srcH <= 0 || c.dstW <= 0 || c.dstH <= 0) return;
    const int x0 = std::max(c.dstX, 0), y0 = std::max(c.dstY, 0);
    const int x1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(c.dstX) + c.dstW, frame.width));
    const int y1 = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(c.dstY) + c.dstH, frame.height));
    if (x0 >= x1 || y0 >= y1) return;

    // Pixel for pixel, a row is read straight along; otherwise one table of source columns serves
    // every row.
    const bool identity = c.srcW == c.dstW && !c.mirrorX;
    int first = c.srcX + (x0 - c.dstX);
    thread_local std::vector<int> columns;
    if (!identity) {
        columns.resize(static_cast<size_t>(x1 - x0));
        for (int x = x0; x < x1; ++x)
            columns[static_cast<size_t>(x - x0)] =
                c.srcX + SourceIndex(x - c.dstX, c.srcW, c.dstW, c.mirrorX);
        first = 0;
    }

    const bool modulateColor = c.r != 255 || c.g != 255 || c.b != 255, modulateAlpha = c.a != 255;
    const bool unscaled = c.srcW == c.dstW && c.srcH == c.dstH;
    const RowFunction row = PickRow(c.blend, identity, unscaled, modulateColor, modulateAlpha);
    const Modulation m{c.r, c.g, c.b, c.a};
    const auto* src = reinterpret_cast<const uint8_t*>(c.source);
    auto* dst = reinterpret_cast<uint8_t*>(frame.pixels);
    for (int y = y0; y < y1; ++y) {
        const int sy = c.srcY + SourceIndex(y - c.dstY, c.srcH, c.dstH, c.mirrorY);
        row(reinterpret_cast<uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * frame.pitchBytes) + x0,
            reinterpret_cast<const uint32_t*>(src + static_cast<std::ptrdiff_t>(sy) * c.sourcePitchBytes) +
                first,
            identity ? nullptr : columns.data(), x1 - x0, m);
    }
}

}  // namespace qe
