// The SDL device under SDL's dummy driver (a real audio thread pulling from the mixer), and the
// fall-back to silent running when no device can be opened.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/detail/SdlAudioDevice.h"

namespace qe {
namespace {

using AudioDeviceTest = test::EngineTest;

// Sets SDL_AUDIODRIVER for one test and restores it afterwards.
class AudioDriverScope {
  public:
    explicit AudioDriverScope(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        if (previous_)
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

  private:
    std::optional<std::string> previous_;
};

TEST_F(AudioDeviceTest, TheSdlDevicePullsFromTheMixerOnItsOwnThread) {
    AudioDriverScope driver("dummy");
    auto* audio = engine().AddSystem(std::make_unique<AudioSystem>(std::make_unique<SdlAudioDevice>()));
    ASSERT_TRUE(audio->deviceOpen()) << log_.text();
    EXPECT_EQ(log_.count(LogLevel::Warning), 0u) << log_.text();
    // The dummy driver paces itself in real time; a few buffers arrive well within the deadline.
    const uint64_t wanted = 4 * SdlAudioDevice::kBufferFrames;
    for (int waited = 0; waited < 5000 && audio->mixer().mixedFrames() < wanted; waited += 10) SDL_Delay(10);
    EXPECT_GE(audio->mixer().mixedFrames(), wanted);
    EXPECT_EQ(audio->mixer().mixedFrames() % SdlAudioDevice::kBufferFrames, 0u) << "whole 512-frame buffers";

    audio->SetApplicationFocus(false);
    SDL_Delay(50);  // let a callback already under way finish
    uint64_t held = audio->mixer().mixedFrames();
    SDL_Delay(100);
    EXPECT_EQ(audio->mixer().mixedFrames(), held) << "a paused device pulls nothing";
    audio->SetApplicationFocus(true);
}

TEST_F(AudioDeviceTest, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    AudioDriverScope driver("no-such-driver");
    auto* audio = engine().AddSystem(std::make_unique<AudioSystem>(std::make_unique<SdlAudioDevice>()));
    EXPECT_FALSE(audio->deviceOpen());
    EXPECT_EQ(log_.count(LogLevel::Warning, "playing silently"), 1u) << log_.text();
    // Sounds still take their time, so game logic waiting for them goes on as usual.
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = AudioClip::FromSamples("half", 1, 48000, std::vector<float>(24000, 0.5f));
    s->Play();
    Tick(29);
    EXPECT_TRUE(s->isPlaying());
    Tick(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log_.count(LogLevel::Warning), 1u) << log_.text();
}

}  // namespace
}  // namespace qe
