// Upright picture copies straight into a frame held in memory (32-bit ARGB both), nearest-sampled,
// with the colour and alpha modulation and the blending arithmetic of SDL's software renderer.
#pragma once

#include <cstdint>

namespace qe {

class PixelBlitter {
  public:
    struct Frame {
        uint32_t* pixels = nullptr;
        int pitchBytes = 0;
        int width = 0, height = 0;
    };
    struct Copy {
        const uint32_t* source = nullptr;
        int sourcePitchBytes = 0;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the part of the source drawn, inside it
        int dstX = 0, dstY = 0, dstW = 0, dstH = 0;  // where that part lands, before clipping
        bool mirrorX = false, mirrorY = false;
        uint8_t r = 255, g = 255, b = 255, a = 255;  // multiplied into every source pixel
        bool blend = true;                           // false: the (modulated) pixels replace the frame's
        // An unmodulated blend at the picture's own size takes SDL's faster arithmetic, as SDL's own
        // copy does; false keeps the general arithmetic, that of SDL's turned triangles.
        bool plainBlend = true;
    };

    // Draws `copy` into `frame`, clipped to it. A rectangle stretched or shrunk samples the source
    // pixel under each frame pixel's centre (SDL's stepping), so on screen and cut by an edge alike
    // it shows what SDL shows.
    static void Draw(const Frame& frame, const Copy& copy);
};

}  // namespace qe
