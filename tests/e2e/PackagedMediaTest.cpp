// Every packaged picture and clip passes the decoders' header checks and decodes: the bounds that keep
// outside bytes in check must never refuse our own content. Every full-screen background has its
// half-size copy, which shows what averaging the whole one shows. And no packaged clip clicks.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/Graphics.h"

namespace qe::test {
namespace {

namespace fs = std::filesystem;

using PackagedMediaTest = EngineTest;

TEST_F(PackagedMediaTest, EveryPackagedPictureAndClipDecodes) {
    int pictures = 0, clips = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUIBO_SOURCE_ASSETS)) {
        const std::string path = entry.path().string(), ext = entry.path().extension().string();
        if (ext == ".png") {
            EXPECT_NE(Texture::LoadFile(path, "packaged"), nullptr) << path;
            ++pictures;
        } else if (ext == ".ogg" || ext == ".wav") {
            EXPECT_NE(AudioClip::LoadFile(path, "packaged"), nullptr) << path;
            ++clips;
        }
    }
    EXPECT_GT(pictures, 100);
    EXPECT_GT(clips, 100);
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// The picture at `path` in ARGB8888, or null.
SDL_Surface* LoadArgb(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// Peak signal to noise, in dB, of the opaque `half` against the exact 2 x 2 mean of `whole`.
double HalfCopyPsnr(SDL_Surface* whole, SDL_Surface* half) {
    double squares = 0.0;
    auto at = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (int y = 0; y < half->h; ++y)
        for (int x = 0; x < half->w; ++x)
            for (int shift = 0; shift <= 16; shift += 8) {
                double mean = 0.0;
                for (int k = 0; k < 4; ++k) {
                    int sx = std::min(2 * x + k % 2, whole->w - 1),
                        sy = std::min(2 * y + k / 2, whole->h - 1);
                    mean += (at(whole, sx, sy) >> shift & 0xFF) / 4.0;
                }
                double d = static_cast<double>(at(half, x, y) >> shift & 0xFF) - mean;
                squares += d * d;
            }
    double mse = squares / (3.0 * half->w * half->h);
    return mse <= 0.0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// A screen of 1024 x 768 or smaller decodes a full-screen background's half-size copy instead of
// averaging the whole one down: every picture that covers the 2048 x 1536 reference screen has one,
// of half its size, and it differs from the exact average no more than palettising does (52-61 dB
// today; averaging itself moves the picture to 37-44 dB from the whole one sampled).
TEST_F(PackagedMediaTest, EveryFullScreenBackgroundHasItsHalfSizeCopy) {
    auto graphics = Graphics::Headless(1024, 768);
    ASSERT_NE(graphics, nullptr);
    graphics->SetReferenceScreen(2048, 1536);
    int backgrounds = 0;
    for (const auto& entry : fs::recursive_directory_iterator(QUIBO_SOURCE_ASSETS)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".png") continue;
        const std::string stem = path.stem().string(), suffix = Texture::kHalfCopySuffix;
        fs::path half = path.parent_path() / (stem + suffix + ".png");
        if (stem.ends_with(suffix)) {
            fs::path whole = path.parent_path() / (stem.substr(0, stem.size() - suffix.size()) + ".png");
            EXPECT_TRUE(fs::exists(whole)) << path << " is a half-size copy of no picture";
            continue;
        }
        auto texture = Texture::LoadFile(path.string(), "packaged");
        if (!texture || texture->width() < 2048 || texture->height() < 1536) continue;
        SCOPED_TRACE(path.string());
        ++backgrounds;
        ASSERT_TRUE(fs::exists(half)) << "no half-size copy";
        SDL_Surface* wholePixels = LoadArgb(path.string());
        SDL_Surface* halfPixels = LoadArgb(half.string());
        ASSERT_TRUE(wholePixels && halfPixels);
        EXPECT_EQ(halfPixels->w, (wholePixels->w + 1) / 2);
        EXPECT_EQ(halfPixels->h, (wholePixels->h + 1) / 2);
        if (halfPixels->w == (wholePixels->w + 1) / 2 && halfPixels->h == (wholePixels->h + 1) / 2) {
            EXPECT_GT(HalfCopyPsnr(wholePixels, halfPixels), 48.0);
        }
        SDL_FreeSurface(wholePixels);
        SDL_FreeSurface(halfPixels);
        // And the game takes it: drawn at half size, uploaded as it is, with nothing to say.
        texture->SetUnitsPerPixel(1.0f);
        int w = 0;
        EXPECT_NE(texture->Get(*graphics, &w), nullptr);
        EXPECT_EQ(w, 1024);
    }
    EXPECT_GE(backgrounds, 4);  // the intro's, the menu's, the lesson's and the sea
    EXPECT_EQ(log_.count(LogLevel::Error), 0u) << log_.text();
}

// A click is a millisecond-long spike over the top of the spectrum: above 7 kHz, a peak over -14 dBFS
// standing more than 30 dB over the band's RMS. Speech up there is a hiss whose peaks stand 10-25 dB
// over its RMS. The content pipeline measures the same with sox's linear-phase filter; an 8th-order
// Butterworth high-pass reads the packaged clips within about 2 dB of it.
struct ClickFigures {
    double peakDb = -300.0, overRmsDb = 0.0;
    bool clicks() const { return peakDb > -14.0 && overRmsDb > 30.0; }
};

ClickFigures TopBandFigures(const AudioClip& clip) {
    constexpr int kOrder = 8;
    const double k = std::tan(M_PI * 7000.0 / clip.frequency());
    ClickFigures worst;
    for (int channel = 0; channel < clip.channels(); ++channel) {
        std::vector<double> band(static_cast<size_t>(clip.samples()));
        for (int i = 0; i < clip.samples(); ++i) band[static_cast<size_t>(i)] = clip.Sample(i, channel);
        for (int section = 0; section < kOrder / 2; ++section) {
            const double q = 1.0 / (2.0 * std::cos(M_PI * (2 * section + 1) / (2.0 * kOrder)));
            const double norm = 1.0 / (1.0 + k / q + k * k);
            const double a1 = 2.0 * (k * k - 1.0) * norm, a2 = (1.0 - k / q + k * k) * norm;
            double z1 = 0.0, z2 = 0.0;
            for (double& v : band) {
                const double out = norm * v + z1;
                z1 = -2.0 * norm * v - a1 * out + z2;
                z2 = norm * v - a2 * out;
                v = out;
            }
        }
        double peak = 0.0, power = 0.0;
        for (double v : band) {
            peak = std::max(peak, std::abs(v));
            power += v * v;
        }
        const double rms = std::sqrt(power / std::max<size_t>(1, band.size()));
        const ClickFigures figures{20.0 * std::log10(peak + 1e-15),
                                   20.0 * std::log10((peak + 1e-15) / (rms + 1e-15))};
        if (figures.peakDb > worst.peakDb) worst = figures;
    }
    return worst;
}

TEST_F(PackagedMediaTest, TheClickMeasureTellsAClickFromAHiss) {
    // Half a second of a quiet vowel-like tone with a hiss in its middle, then the same with one
    // full-scale sample in it, as the synthesiser's pulse gave.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    std::vector<float> samples(24000);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] =
            0.3f * std::sin(2.0f * static_cast<float>(M_PI) * 220.0f * static_cast<float>(i) / 48000.0f);
        if (i > 9000 && i < 15000) samples[i] += noise(random);
    }
    const auto hiss = AudioClip::FromSamples("hiss", 1, 48000, samples);
    EXPECT_FALSE(TopBandFigures(*hiss).clicks()) << TopBandFigures(*hiss).overRmsDb;
    samples[4000] = 1.0f;
    const auto click = AudioClip::FromSamples("click", 1, 48000, samples);
    EXPECT_TRUE(TopBandFigures(*click).clicks()) << TopBandFigures(*click).peakDb;
}

TEST_F(PackagedMediaTest, NoPackagedClipClicks) {
    int clips = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(QUIBO_SOURCE_ASSETS) / "Resources" / "Audio")) {
        if (entry.path().extension() != ".ogg") continue;
        const auto clip = AudioClip::LoadFile(entry.path().string(), "packaged");
        ASSERT_NE(clip, nullptr) << entry.path();
        const ClickFigures figures = TopBandFigures(*clip);
        EXPECT_FALSE(figures.clicks())
            << entry.path().filename() << ": a peak of " << figures.peakDb << " dBFS over 7 kHz, "
            << figures.overRmsDb << " dB over the band's RMS";
        ++clips;
    }
    EXPECT_GT(clips, 150);
}

}  // namespace
}  // namespace qe::test
