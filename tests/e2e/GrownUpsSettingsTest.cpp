// The grown-ups' settings over the real game, each set in one run and held by the next on the same
// preference folder: the music's recorded loudness follows its volume and is silence when off, the
// pieces say their letter's sound instead of its name, and phase one shows the letter case chosen;
// and the daily limit reached in a lesson.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LessonPointerFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "game/config/GrownUps.h"
#include "game/frame/DailyLimit.h"

namespace {

class GrownUpsSettingsTest : public qe::test::LessonPointerTest {
  protected:
    // The RMS of what the intro plays from its second to its fourth second, from the recording the
    // game makes for --record-audio (16-bit stereo after a 44-byte header).
    double IntroMusicRms() {
        StartOn(qe::test::kScreenShapes[0]);
        EXPECT_TRUE(engine().LoadScene("QuiboABC_IntroScene"));
        RunFor(1.0);
        const std::string wav = TempDir() + "/intro.wav";
        auto* audio = engine().GetSystem<qe::AudioSystem>();
        EXPECT_TRUE(audio->StartRecording(wav));
        RunFor(3.0);
        audio->StopRecording();
        std::ifstream in(wav, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_GT(bytes.size(), 44u + 48000u * 4u);
        double sum = 0;
        const size_t samples = (bytes.size() - 44) / 2;
        for (size_t i = 0; i < samples; ++i) {
            int16_t v;
            std::memcpy(&v, bytes.data() + 44 + i * 2, 2);
            sum += static_cast<double>(v) * v;
        }
        return std::sqrt(sum / static_cast<double>(samples)) / 32768.0;
    }

    // The clips the first seconds of the lesson of C started, until its pieces jumped away.
    std::set<std::string> ClipsOfPhaseOne(uint64_t seed) {
        StartLesson(2, seed);
        std::set<std::string> clips;
        if (!PlayToLoosePieces()) ADD_FAILURE() << "the pieces never came loose";
        for (const auto& s : engine().GetSystem<qe::AudioSystem>()->mixer().StartedSince(0))
            clips.insert(s.clip);
        return clips;
    }
};

TEST_F(GrownUpsSettingsTest, TheMusicIsHeardAtTheVolumeAGrownUpSetInTheRunBefore) {
    const double full = IntroMusicRms();
    ASSERT_GT(full, 0.01) << "the intro's music is heard";
    struct Case {
        int volume;
        bool on;
        double ratio;
    };
    for (Case c : {Case{40, true, 0.4}, Case{10, true, 0.1}, Case{100, false, 0.0}, Case{100, true, 1.0}}) {
        GrownUps::SetMusicVolume(c.volume);
        GrownUps::SetMusicOn(c.on);
        const double rms = IntroMusicRms();  // a new run on the same folder
        EXPECT_NEAR(rms / full, c.ratio, 0.02) << "volume " << c.volume << (c.on ? "" : ", music off");
        if (!c.on) {
            EXPECT_EQ(rms, 0.0) << "music off is silence";
        }
    }
}

TEST_F(GrownUpsSettingsTest, WithLetterSoundsThePiecesSayTheSoundWhereTheySaidTheName) {
    std::set<std::string> clips = ClipsOfPhaseOne(11);
    EXPECT_TRUE(clips.count("Letter-C")) << "names by default";
    EXPECT_FALSE(clips.count("C"));
    GrownUps::SetLetterSounds(true);
    clips = ClipsOfPhaseOne(11);  // the next run
    EXPECT_TRUE(clips.count("C")) << "the looping sound of C, said once";
    for (const std::string& clip : clips) EXPECT_NE(clip.rfind("Letter-", 0), 0u) << clip;
}

TEST_F(GrownUpsSettingsTest, PhaseOneShowsOnlyTheLetterCaseChosen) {
    struct Case {
        LetterCase chosen;
        bool capitals, smalls;
        const char* name;
    };
    for (Case c :
         {Case{LetterCase::Capital, true, false, "capital"}, Case{LetterCase::Small, false, true, "small"},
          Case{LetterCase::Both, true, true, "both"}}) {
        GrownUps::SetLetterCase(c.chosen);
        // Several lessons, so every set of that case can be drawn.
        for (uint64_t seed : {1u, 2u, 3u, 4u}) {
            StartLesson(2, seed);
            SceneOne* one = PlayToLoosePieces();
            ASSERT_TRUE(one) << c.name;
            bool capitals = false, smalls = false;
            for (const auto& piece : one->m_listChar)
                for (char ch : piece->gameObject()->name()) {
                    capitals = capitals || std::isupper(static_cast<unsigned char>(ch));
                    smalls = smalls || std::islower(static_cast<unsigned char>(ch));
                }
            EXPECT_EQ(capitals, c.capitals) << c.name << ", seed " << seed;
            EXPECT_EQ(smalls, c.smalls) << c.name << ", seed " << seed;
        }
    }
}

}  // namespace

namespace {

// The day's time running out in a lesson: the lesson goes on, but no other starts, and five minutes
// past the limit it ends anyway; either way the goodbye scene comes.
class GrownUpsLimitInLessonTest : public qe::test::LessonPointerTest {
  protected:
    void StartWithTimeUp(double pastLimitSeconds) {
        StartLesson(2, 3);
        RunFor(2.0);
        GrownUps::RunOverrides oneMinute;
        oneMinute.dailyLimitMinutes = 1;
        GrownUps::SetRunOverrides(oneMinute);
        GrownUps::CountPlayTime(60.0 + pastLimitSeconds);
        ASSERT_TRUE(GrownUps::TimeLimitReached());
    }
    bool ReachesGoodbyeWithin(double seconds) {
        return RunUntil([this] { return engine().activeSceneName() == "QuiboABC_Goodbye"; }, seconds);
    }
};

TEST_F(GrownUpsLimitInLessonTest, TheLessonGoesOnButTheNextOneIsTheGoodbye) {
    StartWithTimeUp(1.0);
    RunFor(5.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Gameplay") << "the lesson under way may finish";
    SDL_Event right{};
    right.type = SDL_KEYDOWN;
    right.key.keysym.sym = SDLK_RIGHT;
    right.key.state = SDL_PRESSED;
    engine().GetSystem<qe::InputSystem>()->HandleSdlEvent(right);
    EXPECT_TRUE(ReachesGoodbyeWithin(5.0))
        << "the next letter's lesson did not start: " << engine().activeSceneName();
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 0) << "a lesson left unfinished does not count";
}

TEST_F(GrownUpsLimitInLessonTest, FiveMinutesPastTheLimitTheLessonEndsAnyway) {
    StartWithTimeUp(DailyLimit::kLessonGraceSeconds - 2.0);
    RunFor(1.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Gameplay");
    EXPECT_TRUE(ReachesGoodbyeWithin(6.0));
}

}  // namespace
