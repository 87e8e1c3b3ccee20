// Nearest-sampled, modulated, blended copies into a frame in memory: one loop per kind of copy, so
// the common ones (a plain blend, a plain replace) carry no modulation work per pixel, and blends
// two pixels at a time where the processor has SSE2.
#include "engine/render/detail/PixelBlitter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// QUIBO_BLIT_SSE2=0 (the CMake option of that name) builds the plain rows alone, as a processor
// without SSE2 runs them, so that they can be tested and measured on one that has it.
#if defined(__SSE2__) && (!defined(QUIBO_BLIT_SSE2) || QUIBO_BLIT_SSE2)
#define QUIBO_BLIT_VECTOR_ROWS 1
#include <emmintrin.h>
#endif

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

#if defined(QUIBO_BLIT_VECTOR_ROWS)
// The same blends two pixels at a time, channels as 16-bit lanes (blue, green, red, alpha) and
// without a branch: x / 255 is exactly ((x + 1) × 257) >> 16 for every product of two bytes, and the
// general blend needs no special cases (a clear pixel leaves the frame as it was, an opaque one
// replaces it). The modulation is applied always, as multiplying by 255 then dividing by 255
// changes nothing. SDL's plain blend does need its clear and opaque pixels picked out.
template <bool kIdentity, bool kPlainBlend>
void BlendRowVector(uint32_t* dst, const uint32_t* srcRow, const int* columns, int count,
                    const Modulation& m) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), k257 = _mm_set1_epi16(257),
                  k255 = _mm_set1_epi16(255);
    const __m128i colours = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);  // every lane but alpha
    const __m128i alpha255 = _mm_andnot_si128(colours, k255);
    const auto mod = static_cast<short>(m.a), mr = static_cast<short>(m.r), mg = static_cast<short>(m.g),
               mb = static_cast<short>(m.b);
    const __m128i modulation = _mm_set_epi16(mod, mr, mg, mb, mod, mr, mg, mb);
    auto div255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, one), k257); };
    int i = 0;
    for (; i + 2 <= count; i += 2) {
        __m128i packed;
        if constexpr (kIdentity)
            packed = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(srcRow + i));
        else
            packed = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(srcRow[columns[i]])),
                                        _mm_cvtsi32_si128(static_cast<int>(srcRow[columns[i + 1]])));
        __m128i s = _mm_unpacklo_epi8(packed, zero);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst + i)), zero);
        __m128i out;
        if constexpr (kPlainBlend) {
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
            const __m128i sOpaque = _mm_or_si128(_mm_and_si128(s, colours), alpha255);
            out = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(k255, a)), 8),
                                _mm_srli_epi16(_mm_mullo_epi16(sOpaque, a), 8));
            const __m128i opaque = _mm_cmpeq_epi16(a, k255), clear = _mm_cmpeq_epi16(a, zero);
            out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
            out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        } else {
            s = div255(_mm_mullo_epi16(s, modulation));
            const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
            // Colours are premultiplied by alpha; alpha itself is kept (times 255 over 255).
            s = div255(_mm_mullo_epi16(s, _mm_or_si128(_mm_and_si128(a, colours), alpha255)));
            out = _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_sub_epi16(k255, a))));
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out, zero));
    }
    if (i < count) {
        if constexpr (kPlainBlend)
            DrawRow<true, false, false, kIdentity, true>(dst + i, kIdentity ? srcRow + i : srcRow,
                                                         kIdentity ? nullptr : columns + i, count - i, m);
        else
            DrawRow<true, true, true, kIdentity>(dst + i, kIdentity ? srcRow + i : srcRow,
                                                 kIdentity ? nullptr : columns + i, count - i, m);
    }
}
#endif

template <bool kBlend, bool kIdentity>
RowFunction PickRow(bool modulateColor, bool modulateAlpha) {
    if (modulateColor)
        return modulateAlpha ? DrawRow<kBlend, true, true, kIdentity>
                             : DrawRow<kBlend, true, false, kIdentity>;
    return modulateAlpha ? DrawRow<kBlend, false, true, kIdentity> : DrawRow<kBlend, false, false, kIdentity>;
}

RowFunction PickRow(bool blend, bool identity, bool plain, bool modulateColor, bool modulateAlpha) {
#if defined(QUIBO_BLIT_VECTOR_ROWS)
    if (blend && plain && !modulateColor && !modulateAlpha)
        return identity ? BlendRowVector<true, true> : BlendRowVector<false, true>;
    if (blend) return identity ? BlendRowVector<true, false> : BlendRowVector<false, false>;
#endif
    if (blend && plain && !modulateColor && !modulateAlpha)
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
    const bool plain = c.plainBlend && c.srcW == c.dstW && c.srcH == c.dstH;
    const RowFunction row = PickRow(c.blend, identity, plain, modulateColor, modulateAlpha);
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
