// Phase one of every letter's lesson over the real assets, played as a child plays it: the game is
// started on the letter, and once the pieces have jumped away each one is pressed where it is on
// the screen and dragged into its frame through the engine's pointer input. Every letter must reach
// the start of phase two with all its pieces carried over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LessonPointerFixture.h"

namespace {

class LessonPhaseOneTest : public qe::test::LessonPointerTest {
  protected:
    // One letter's phase one from the start of the lesson to the start of phase two. Each letter runs
    // on a seed of its own, so the option sets and jump patterns drawn vary over the alphabet.
    void PlayPhaseOne(const qe::test::ScreenShape& screen, int letter) {
        const std::string name = std::string(1, static_cast<char>('A' + letter));
        SCOPED_TRACE(name + " on " + screen.name);
        StartLesson(letter, 7000 + static_cast<uint64_t>(letter), screen);
        if (HasFatalFailure()) return;
        SceneOne* phaseOne = PlayToLoosePieces();
        ASSERT_TRUE(phaseOne);
        SceneOne& one = *phaseOne;
        std::vector<CharacterAnim*> pieces;
        for (auto& p : one.m_listChar) pieces.push_back(p.get());
        // The pair set starts with the capital and the small letter; the word set does not.
        const bool pair =
            pieces.size() == 2 && pieces[1]->gameObject()->name() == std::string(1, 'a' + letter);
        ++(pair ? pairs_ : words_);

        // Each piece dragged into its frame, in list order, as a child would: one more try when a drag
        // did not lock it in.
        std::string missed;
        for (auto& ref : one.m_listChar) {
            CharacterAnim* piece = ref.get();
            if (!piece) {
                missed += "?";
                break;
            }
            if (!DragHomeTwice(one.m_listChar, *piece)) missed += piece->gameObject()->name();
        }
        EXPECT_EQ(missed, "") << "pieces that did not lock in";
        EXPECT_EQ(one.countDoneDrag(), static_cast<int>(pieces.size()));
        // The final pulses, one after another, then a second's pause.
        ASSERT_TRUE(RunUntil([] { return SceneTwo::Instance() != nullptr; }, 0.7 * pieces.size() + 4.0))
            << "phase two never started";
        SceneTwo& two = *SceneTwo::Instance();
        ASSERT_EQ(two.m_listChar.size(), pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ(two.m_listChar[i].get(), pieces[i]) << i;
        ASSERT_NE(two.m_gMainChar.get(), nullptr);
        auto* main = two.m_gMainChar->GetComponent<CharacterAnim>();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(SceneCtrlABC::ToName(main->m_CharName), "QuiboABC_" + name);
        EXPECT_EQ(log_.count(qe::LogLevel::Error), 0u) << log_.text();
    }

    int pairs_ = 0, words_ = 0;
};

TEST_F(LessonPhaseOneTest, EveryLetterIsAssembledByDraggingOnA4To3Screen) {
    for (int letter = 0; letter < SceneCtrlABC::SCENE_NAME_COUNT; ++letter) {
        PlayPhaseOne(qe::test::kScreenShapes[0], letter);
        if (HasFatalFailure()) return;
    }
    // Both kinds of set were played, so neither kind of row goes untried.
    EXPECT_GT(pairs_, 3);
    EXPECT_GT(words_, 3);
    RecordProperty("second_tries", secondTries_);
}

// The widest and the shortest screens: a five-piece word and a pair still go together.
TEST_F(LessonPhaseOneTest, LongAndShortRowsOnEveryScreenShape) {
    for (const auto& screen : qe::test::kScreenShapes) {
        for (int letter : {16 /* Q: Queen or Qq */, 25 /* Z: Zoo or Zz */}) {
            PlayPhaseOne(screen, letter);
            if (HasFatalFailure()) return;
        }
    }
    RecordProperty("second_tries", secondTries_);
}

}  // namespace
