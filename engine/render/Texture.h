// A picture, uploaded lazily to whichever Graphics draws it, so textures load (and tests build them)
// without a renderer. One from a file is decoded when first drawn; one that can be decoded again
// (from its file or its bytes) lets go of its pixels once uploaded, and a large one is uploaded at
// the size it is drawn, from its half-size copy (`<name>@half.png` beside the file) when the screen
// needs no more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace qe {

class Graphics;

class Texture : public std::enable_shared_from_this<Texture> {
  public:
    static constexpr const char* kResourceKind = "texture";
    // PNG only: every picture the game draws is one, and each further decoder is more code that
    // outside bytes can reach.
    static std::vector<std::string> Extensions() { return {".png"}; }
    // Images larger than this on a side are refused: no renderer takes them, and they would only
    // come from broken or hostile data.
    static constexpr int kMaxSidePixels = 8192;
    // 64 MB of pixels: five times the largest background, and a bound on what a small file that
    // claims a large picture can make the decoder allocate.
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
    static constexpr size_t kMaxFileBytes = 32u * 1024u * 1024u;

    // Each returns null and logs one line when the picture does not decode. Only PNG is accepted, by
    // its signature, and its size is read from its header and checked before any decoding. A file is
    // decoded when first drawn: one whose data is damaged past its header then logs one line and
    // draws nothing.
    static std::shared_ptr<Texture> LoadFile(const std::string& file, const std::string& name);
    static std::shared_ptr<Texture> FromBytes(const void* data, size_t size, const std::string& name);
    // Takes ownership of `surface` (freed even on failure).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& name);
    // `rgba` holds width × height pixels, 4 bytes each, rows top to bottom.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, const std::vector<uint8_t>& rgba,
                                             const std::string& name);

    // One texture holding several pictures from files, each whole at its place (x, y) in pixels: what
    // draws them one after another then draws in one batch. Decoded, like a file's picture, when
    // first drawn; a picture that does not decode leaves its place transparent.
    struct Placement {
        std::shared_ptr<const Texture> picture;
        int x = 0, y = 0;
    };
    static std::shared_ptr<Texture> Atlas(int width, int height, std::vector<Placement> placements,
                                          const std::string& name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Pictures at least this large on a side are uploaded at the size they are drawn: the
    // backgrounds and big panels, which the game never shows above their reference size. Smaller
    // ones keep every pixel, as a piece a child picks up may be shown larger than it rests.
    static constexpr int kScaleDownFromSide = 1024;
    // Such a picture may have a copy at half its size beside it, `<name>@half.png` (half each side,
    // rounded up): drawn at half its size or less (a 4:3 screen of 1024 x 768 and smaller), the copy is
    // decoded instead, a quarter of the pixels to inflate and none to average down.
    static constexpr const char* kHalfCopySuffix = "@half";
    // Whether the half-size copy serves a picture drawn at `scale` times its source size.
    static bool HalfCopyServes(float scale) { return scale <= 0.5f + 1e-3f; }

    const std::string& name() const { return name_; }
    // The picture's size in the pixels of its source: what sprite rectangles and texture coordinates
    // refer to, whatever size it was uploaded at.
    int width() const { return width_; }
    int height() const { return height_; }
    // Every pixel fully opaque: drawn at full alpha it hides all behind it and needs no blending.
    // False until the pixels have been decoded (a file's are, when first drawn).
    bool opaque() const { return opaque_; }
    // Whether decoded pixels are held in memory: a picture made in memory (text, say) holds them for
    // good; one from bytes until its first upload; one from a file never between uploads.
    bool holdsPixels() const { return surface_ != nullptr; }
    // Whether the pixels come from a file (and so can be decoded again at any time).
    bool fromFile() const { return !file_.empty(); }
    // Reference-screen pixels one source pixel covers (one over its sprite's pixels per unit); 0, the
    // default, keeps the picture at its source size on every screen.
    void SetUnitsPerPixel(float units) { unitsPerPixel_ = units; }
    // The SDL texture for this Graphics, created on first use (and again, sharper, when the screen
    // grew past the size it was made for); null when the upload fails (logged once). `pixelWidth` and
    // `pixelHeight` receive the uploaded size.
    SDL_Texture* Get(Graphics& graphics, int* pixelWidth = nullptr, int* pixelHeight = nullptr) const;

    // Bytes of pixels the process holds in uploaded textures now, and the most it held at once: what
    // a run's statistics report beside the decoded sound.
    static size_t LiveUploadBytes();
    static size_t PeakUploadBytes();

    // Uploads are let go of, least recently drawn first, while the process holds more than this in
    // them: a scene keeps every picture it may show, but most (a step's props, an animation played
    // once) are drawn for a few seconds only. Only pictures that can be decoded again go; they come
    // back, the same pixels, when next drawn.
    static constexpr size_t kUploadBudgetBytes = 24u * 1024u * 1024u;
    // An upload drawn within this many frames stays, over the budget or not: a looping animation's
    // pictures come round again well within it, and decoding them anew each time would cost frames.
    static constexpr uint64_t kKeepDrawnFrames = 120;
    // Ends a frame: from here on no drawing of the frames before refers to uploads of pictures not
    // drawn in them. Lets go of uploads by the rule above; returns how many went.
    static size_t EndFrame(size_t budgetBytes = kUploadBudgetBytes);

  private:
    // `surface` null: a checked file decoded when first drawn.
    Texture(SDL_Surface* surface, std::string name, int width, int height);
    // The pixels again from the file or bytes the picture came from; null (logged once) when they no
    // longer decode to the same picture.
    SDL_Surface* Decode() const;
    // The half-size copy's pixels; null (logged once) when it is not there any more, does not decode
    // or is not half the picture's size, and the picture is then decoded whole.
    SDL_Surface* DecodeHalf() const;
    // The upload scale for `graphics`: 1, or below it for a large picture on a small screen.
    float ScaleFor(const Graphics& graphics) const;

    struct Upload {
        std::weak_ptr<void> owner;  // the Graphics' lifetime token
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        float scale = 1.0f;
        uint64_t lastDrawnFrame = 0;
    };
    // Takes the upload's pixels off the live count (its SDL texture is destroyed, or died with its
    // renderer).
    static void Uncount(const Upload& upload);
    mutable SDL_Surface* surface_;
    std::string name_;
    int width_, height_;
    mutable bool opaque_ = false;  // known once decoded
    float unitsPerPixel_ = 0.0f;
    // Where the pixels come from again once let go: a file, or the encoded bytes (a few times smaller
    // than the pixels).
    std::string file_;
    std::shared_ptr<const std::string> bytes_;
    std::string halfFile_;  // the half-size copy, or empty
    mutable bool halfFailed_ = false;
    std::vector<Placement> placements_;  // an atlas: composed from these
    mutable std::vector<Upload> uploads_;
    mutable bool uploadFailureLogged_ = false;
    mutable bool decodeFailed_ = false;
};

}  // namespace qe
