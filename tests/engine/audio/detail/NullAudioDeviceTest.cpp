// The null device mixes exactly the output frames each frame's time covers, whatever the frame rate.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"

namespace qe {
namespace {

using AudioSourceTest = test::AudioEngineTest;

TEST_F(AudioSourceTest, TheNullDeviceMixesExactlyTheFramesEachFramesTimeCovers) {
    struct Case {
        double dt;
        int frames;
        uint64_t expected;  // the whole output frames in frames × dt seconds
    } cases[] = {{1.0 / 60, 60, 48000}, {1.0 / 70, 70, 48000}, {1.0 / 144, 144, 48000}, {0.0123, 100, 59040}};
    Time::SetTimeScale(0.0f);  // game time stopped: the audio clock is the unscaled one
    for (const Case& c : cases) {
        uint64_t before = audio_->mixer().mixedFrames();
        for (int i = 0; i < c.frames; ++i) {
            audio_->SetApplicationFocus(true);  // as the app reports it, every frame
            engine().Tick(c.dt);
        }
        EXPECT_EQ(audio_->mixer().mixedFrames() - before, c.expected) << "dt " << c.dt;
    }
}

}  // namespace
}  // namespace qe
