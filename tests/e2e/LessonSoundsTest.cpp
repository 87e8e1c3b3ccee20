// What a lesson decodes of the scene's sound table over the real assets: its own letter's name, sound
// and words, asked for ahead as the lesson is built; no other letter's clip is decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LessonPointerFixture.h"
#include "engine/audio/AudioClip.h"
#include "game/audio/SoundInScene.h"

namespace {

class LessonSoundsTest : public qe::test::LessonPointerTest {
  protected:
    // The names of the table's voices (letter names, letter sounds, words) whose samples are in memory.
    static std::vector<std::string> DecodedVoices(const SoundInScene& table) {
        std::vector<std::string> names;
        for (const auto* list :
             {&table.m_listAlphabetOnce, &table.m_listAlphabetLoop, &table.m_listVocabulary})
            for (const auto& clip : *list)
                if (clip && clip->decoded()) names.push_back(clip->name());
        return names;
    }
};

TEST_F(LessonSoundsTest, ALessonDecodesItsOwnLettersVoicesAndNoOtherLetters) {
    struct Case {
        int letter;
        std::vector<std::string> expected;  // in the table's order: name, sound, words
    } cases[] = {
        {2, {"Letter-C", "C", "Word-Cat", "Word-Car"}},
        {25, {"Letter-Z", "Z", "Word-Zebra", "Word-Zipper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        StartLesson(c.letter, 11);
        if (HasFatalFailure()) return;
        Tick(3);  // the scene, then the lesson's template and its sounds asked for ahead
        const SoundInScene* table = SoundInScene::Instance();
        ASSERT_TRUE(table);
        ASSERT_EQ(table->m_listVocabulary.size(), 52u) << "the table holds every letter's words";
        std::vector<std::string> decoded = DecodedVoices(*table);
        std::vector<std::string> expected = c.expected;
        std::sort(decoded.begin(), decoded.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(decoded, expected);
    }
    EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
}

}  // namespace
