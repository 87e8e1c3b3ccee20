// Every packaged picture and clip passes the decoders' header checks and decodes: the bounds that keep
// outside bytes in check must never refuse our own content.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
}  // namespace qe::test
