// The corner's settings through the pointer, in the menu with its music playing: each control changes
// its setting at once (the volumes reach the audio, with a sample heard as a slider moves), and a new
// run on the same preferences opens the corner on the same choices.
#include <gtest/gtest.h>

#include <string>

#include "GrownUpAtTheGate.h"
#include "ScreenShapeFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "game/audio/AudioManager.h"
#include "game/config/GrownUps.h"
#include "game/ui/UIChoiceRow.h"
#include "game/ui/UIStepSlider.h"

namespace {

const std::string kSettings = "GrownUpsCorner/Board/Panel/Settings/";

class GrownUpsCornerSettingsTest : public qe::test::ScreenShapeTest {
  protected:
    // The menu, its opening skipped, and the corner open on its settings.
    void OpenSettings() {
        StartOn(qe::test::kScreenShapes[1]);
        ASSERT_TRUE(engine().LoadScene("QuiboABC_Menu"));
        Tick();
        engine().GetSystem<qe::InputSystem>()->driver().Tap({640, 520});
        RunFor(3.0);
        ASSERT_TRUE(GrownUp().OpenTheLock());
        GrownUp().Tap("GrownUpsCorner/Board/Panel/Home/Settings");
    }
    qe::AudioSystem& Audio() { return *engine().GetSystem<qe::AudioSystem>(); }
    bool SamplePlaying(const std::string& clip) {
        AudioManager* audio = AudioManager::Instance();
        return audio && audio->CountWorker(clip) > 0;
    }
    template <class T>
    T* Control(const std::string& path) {
        qe::Transform* t = engine().Find("UIControllerABC")->transform().Find("GrownUpsCorner");
        std::string rest = "Board/Panel/Settings/" + path;
        for (size_t from = 0; t && from < rest.size();) {
            size_t slash = std::min(rest.find('/', from), rest.size());
            t = t->Find(std::string_view(rest).substr(from, slash - from));
            from = slash + 1;
        }
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }

    // A grown-up at this run's engine (each StartOn makes a new one).
    qe::test::GrownUpAtTheGate GrownUp() {
        return qe::test::GrownUpAtTheGate(engine(), [this] { Tick(); });
    }
};

TEST_F(GrownUpsCornerSettingsTest, EachControlChangesItsSettingAtOnceAndANewRunShowsThemAgain) {
    OpenSettings();
    ASSERT_EQ(GrownUps::Settings().musicVolume, 100);

    // A tap on a step of the music's slider: half the music, and the music heard as a sample.
    GrownUp().Tap(kSettings + "MusicVolumeRow/Slider/Steps/Step_5");
    EXPECT_EQ(GrownUps::Settings().musicVolume, 50);
    EXPECT_FLOAT_EQ(Audio().musicVolume(), 0.5f);
    ASSERT_TRUE(SamplePlaying("Menu-Music"));
    EXPECT_TRUE(AudioManager::Instance()->FindWorker("Menu-Music")->Source()->music)
        << "the sample is heard through the music's volume";
    GrownUp().Seconds(2.0);
    EXPECT_FALSE(SamplePlaying("Menu-Music")) << "the sample stops a moment after the slider";

    // A finger drawn along the voice's slider from its top to its fourth step.
    const glm::vec2 from =
        qe::test::OverlayButtonAt(engine(), kSettings + "VoiceVolumeRow/Slider/Steps/Step_10");
    const glm::vec2 to =
        qe::test::OverlayButtonAt(engine(), kSettings + "VoiceVolumeRow/Slider/Steps/Step_3");
    qe::PointerDriver& driver = engine().GetSystem<qe::InputSystem>()->driver();
    driver.Drag(from, to, 12);
    for (int f = 0; f < 20 && !driver.idle(); ++f) Tick();
    EXPECT_EQ(GrownUps::Settings().voiceVolume, 30);
    EXPECT_FLOAT_EQ(Audio().effectsVolume(), 0.3f);
    EXPECT_TRUE(SamplePlaying("Letter-A"));

    struct Choice {
        const char* option;
        std::function<bool(const GrownUpSettings&)> holds;
    };
    for (const Choice& c :
         {Choice{"MusicOnRow/Choices/Option_1", [](auto& s) { return !s.musicOn; }},
          Choice{"LetterSayRow/Choices/Option_1", [](auto& s) { return s.letterSounds; }},
          Choice{"LettersShownRow/Choices/Option_0",
                 [](auto& s) { return s.letterCase == LetterCase::Capital; }},
          Choice{"DailyLimitRow/Choices/Option_3", [](auto& s) { return s.dailyLimitMinutes == 20; }}}) {
        EXPECT_FALSE(c.holds(GrownUps::Settings())) << c.option;
        GrownUp().Tap(kSettings + c.option);
        EXPECT_TRUE(c.holds(GrownUps::Settings())) << c.option;
    }
    EXPECT_FLOAT_EQ(Audio().musicVolume(), 0.0f) << "music off";

    // A new run on the same preferences: the corner shows what was chosen.
    OpenSettings();
    EXPECT_EQ(Control<UIStepSlider>("MusicVolumeRow/Slider/Steps")->value(), 50);
    EXPECT_EQ(Control<UIStepSlider>("VoiceVolumeRow/Slider/Steps")->value(), 30);
    EXPECT_EQ(Control<UIChoiceRow>("MusicOnRow/Choices")->chosen(), 1);
    EXPECT_EQ(Control<UIChoiceRow>("LetterSayRow/Choices")->chosen(), 1);
    EXPECT_EQ(Control<UIChoiceRow>("LettersShownRow/Choices")->chosen(), 0);
    EXPECT_EQ(Control<UIChoiceRow>("DailyLimitRow/Choices")->chosen(), 3);
    EXPECT_FLOAT_EQ(Audio().effectsVolume(), 0.3f);
}

}  // namespace
