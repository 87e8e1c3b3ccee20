// The game settings' frame-rate and sound switches.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/frame/GameSettings.h"

namespace {

using qe::GameObject;
using FrameTest = qe::test::EngineTest;

// Shows that the settings reach the engine at once: adding the component applies 60 frames per
// second, no vertical sync and no screen sleep before any frame runs. Power saving switches to 30
// and back, and turning sound off pauses the audio.
TEST_F(FrameTest, GameSettingsApplyTheFrameRateSwitches) {
    auto* settings = GameObject::Create("Settings")->AddComponent<GameSettings>();
    EXPECT_EQ(engine().targetFrameRate, 60);
    EXPECT_EQ(engine().vSyncCount, 0);
    EXPECT_TRUE(engine().screenSleepDisabled);
    settings->SetPowerSavingMode(true);
    EXPECT_EQ(engine().targetFrameRate, 30);
    settings->SetPowerSavingMode(false);
    EXPECT_EQ(engine().targetFrameRate, 60);
    settings->SetSoundMode(false);
    EXPECT_TRUE(engine().audioPaused);
    settings->SetSoundMode(true);
    EXPECT_FALSE(engine().audioPaused);
}

}  // namespace
