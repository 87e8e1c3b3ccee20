// Phase one of every letter's lesson over the real assets, played as a child plays it: the game is
// started on the letter, and once the pieces have jumped away each one is pressed where it is on
// the screen and dragged into its frame through the engine's pointer input. Every letter must reach
// the start of phase two with all its pieces carried over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "LessonPointerFixture.h"

namespace {

// Each letter runs on a seed of its own, so the option sets and jump patterns drawn vary over the
// alphabet.
uint64_t PhaseOneSeed(int letter) {
    return 7000 + static_cast<uint64_t>(letter);
}

// The letters whose seed draws the pair set (the capital and the small letter) on a 4:3 screen; the
// others draw their word. Both kinds are played, so neither kind of row goes untried. A change in
// what the game draws from the random source shows here first: list the new draws.
constexpr std::string_view kPairSetLetters = "BDJKNORUVWXY";
static_assert(kPairSetLetters.size() > 3 && SceneCtrlABC::SCENE_NAME_COUNT - kPairSetLetters.size() > 3,
              "both kinds of set are played");

class LessonPhaseOneTest : public qe::test::LessonPointerTest {
  protected:
    // One letter's phase one from the start of the lesson to the start of phase two.
    void PlayPhaseOne(const qe::test::ScreenShape& screen, int letter) {
        const std::string name = std::string(1, static_cast<char>('A' + letter));
        SCOPED_TRACE(name + " on " + screen.name);
        StartLesson(letter, PhaseOneSeed(letter), screen);
        if (HasFatalFailure()) return;
        SceneOne* phaseOne = PlayToLoosePieces();
        ASSERT_TRUE(phaseOne);
        SceneOne& one = *phaseOne;
        std::vector<CharacterAnim*> pieces;
        for (auto& p : one.m_listChar) pieces.push_back(p.get());
        // The pair set starts with the capital and the small letter; the word set does not.
        drewPair_ = pieces.size() == 2 && pieces[1]->gameObject()->name() == std::string(1, 'a' + letter);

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

    bool drewPair_ = false;
};

// Each letter is a case of its own, so ctest plays the alphabet side by side.
class EveryLetterPhaseOneTest : public LessonPhaseOneTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryLetterPhaseOneTest, IsAssembledByDraggingOnA4To3Screen) {
    const int letter = GetParam();
    PlayPhaseOne(qe::test::kScreenShapes[0], letter);
    if (HasFatalFailure()) return;
    const char name = static_cast<char>('A' + letter);
    EXPECT_EQ(drewPair_, kPairSetLetters.find(name) != std::string_view::npos)
        << "the seed drew the " << (drewPair_ ? "pair" : "word") << " set, against kPairSetLetters";
    RecordProperty("second_tries", secondTries_);
}

INSTANTIATE_TEST_SUITE_P(Letters, EveryLetterPhaseOneTest,
                         ::testing::Range(0, SceneCtrlABC::SCENE_NAME_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(1, static_cast<char>('A' + info.param));
                         });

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
