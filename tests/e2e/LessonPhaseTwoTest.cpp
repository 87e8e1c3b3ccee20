// Every letter's whole lesson over the real assets, played by the pointer alone: the pieces dragged
// into their frames, three taps on the egg, the letter dragged into its word, and the story watched
// to the end-of-lesson panel. Each letter is played twice on one profile, so both of its words are
// seen; each letter is a case of its own, so the alphabet runs in parallel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LessonPointerFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UIControllerABC.h"

namespace {

class LessonPhaseTwoTest : public qe::test::LessonPointerTest, public ::testing::WithParamInterface<int> {
  protected:
    // The whole lesson of `letter`, its `play`-th time on this profile; the word it showed.
    std::string PlayLesson(int letter, int play) {
        const std::string name(1, static_cast<char>('A' + letter));
        StartLesson(letter, 9000 + static_cast<uint64_t>(letter) * 2 + static_cast<uint64_t>(play));
        if (HasFatalFailure()) return "";
        CharacterAnim* main = PlayToTheWord();
        if (!main) return "";
        // Phase two asks for these by name; one missing from the scene's list would play nothing.
        AudioManager* audio = AudioManager::Instance();
        if (!audio) return Fail("no audio manager in the lesson");
        for (const char* sound : {"Egg-Shell-Break", "Boost-Excited", "Zoom-Out-02", "Rainbow-Rolls-2"})
            EXPECT_NE(audio->GetAudioClip(sound), nullptr) << sound;
        SceneTwo& two = *SceneTwo::Instance();
        EXPECT_EQ(two.variant(), play % 2) << "the words alternate, the first one first";
        EXPECT_EQ(static_cast<int>(two.p_Alphabet), letter);
        // As a child does: the letter let go on the middle of the dashed outline in front of the word.
        std::vector<qe::Ref<CharacterAnim>> alone{main};
        if (!DragInto(alone, *main, OutlineCentre(*main))) return Fail("the letter did not go into its word");
        UIControllerABC* ui = UIControllerABC::Instance();
        if (!ui || !ui->m_gUIEndGame) return Fail("no end-of-lesson panel in the scene");
        if (!RunUntil([&] { return two.story() && two.story()->activeSelf(); }, 5.0)) return Fail("no story");
        // The story's own sound (a splash, a howl) is played from its skeleton's events while it runs.
        qe::Transform* soundObject = two.story()->transform().Find("Sound");
        auto* sound = soundObject ? soundObject->gameObject()->GetComponent<qe::AudioSource>() : nullptr;
        if (!sound) return Fail("the story has no sound of its own");
        bool heard = false;
        if (!RunUntil(
                [&] {
                    heard = heard || sound->isPlaying();
                    return ui->m_gUIEndGame->activeSelf();
                },
                15.0))
            return Fail("the story never ended");
        EXPECT_TRUE(heard) << name << ": the story's own sound never played";
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << name << ": " << log_.text();
        return two.ItemName();
    }
    std::string Fail(const std::string& why) {
        qe::test::LessonPointerTest::Fail(why);
        return "";
    }
};

TEST_P(LessonPhaseTwoTest, TheWholeLessonPlaysToItsEndPanelWithBothWordsInTurn) {
    const int letter = GetParam();
    std::vector<std::string> words;
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE("play " + std::to_string(play + 1));
        words.push_back(PlayLesson(letter, play));
        if (HasFailure()) return;
    }
    EXPECT_NE(words[0], words[1]) << "the second lesson shows the letter's other word";
    for (const std::string& word : words) {
        ASSERT_FALSE(word.empty());
        EXPECT_EQ(word[0], 'A' + letter) << word;
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, LessonPhaseTwoTest, ::testing::Range(0, 26),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(1, static_cast<char>('A' + info.param));
                         });

}  // namespace
