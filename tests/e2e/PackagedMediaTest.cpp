// Every packaged picture and clip passes the decoders' header checks and decodes: the bounds that keep
// outside bytes in check must never refuse our own content. And no packaged clip clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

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
