// Where a child lets go of a piece, over the real lesson templates and through the engine's pointer
// input: a drop a little off its place in any direction still locks the piece in, a drop on the
// neighbour's place in the row is wrong, and one well above its frame does not lock it in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LessonPointerFixture.h"

namespace {

using State = CharacterAnim::State;

using qe::test::kChildError;

using LessonDropTest = qe::test::LessonPointerTest;

TEST_F(LessonDropTest, ADropALittleOffLocksInOneOnTheNeighboursPlaceIsWrong) {
    enum class Outcome { Locks, Wrong, Misses };
    struct Row {
        const char* text;  // the option set the seed draws
        char letter;
        uint64_t seed;
        size_t piece, neighbour;
    };
    struct Case {
        const char* what;
        glm::vec2 off;  // from the piece's place, in child errors
        bool onNeighbour;
        Outcome outcome;
    };
    const std::vector<Row> rows = {{"Cc", 'C', 1, 0, 1}, {"Cat", 'C', 2, 1, 2}, {"Queen", 'Q', 2, 2, 1}};
    const std::vector<Case> cases = {
        {"up", {0, 1}, false, Outcome::Locks},
        {"down", {0, -1}, false, Outcome::Locks},
        {"left", {-1, 0}, false, Outcome::Locks},
        {"right", {1, 0}, false, Outcome::Locks},
        {"up and left", {-1, 1}, false, Outcome::Locks},
        {"up and right", {1, 1}, false, Outcome::Locks},
        {"down and left", {-1, -1}, false, Outcome::Locks},
        {"down and right", {1, -1}, false, Outcome::Locks},
        {"on the neighbour's place", {0, 0}, true, Outcome::Wrong},
        {"well above its frame", {0, 2.5f}, false, Outcome::Misses},
    };
    for (const Row& row : rows)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(row.text) + ": " + c.what);
            StartLesson(row.letter - 'A', row.seed);
            if (HasFatalFailure()) return;
            SceneOne* phaseOne = PlayToLoosePieces();
            ASSERT_TRUE(phaseOne);
            SceneOne& one = *phaseOne;
            std::string text;
            for (auto& p : one.m_listChar) text += p->gameObject()->name();
            ASSERT_EQ(text, row.text) << "the seed drew the other option set";
            CharacterAnim& piece = *one.m_listChar[row.piece];
            CharacterAnim& neighbour = *one.m_listChar[row.neighbour];
            glm::vec3 home = piece.homePosition();
            glm::vec3 to =
                HomeOverFrame(c.onNeighbour ? neighbour : piece) + glm::vec3(c.off * kChildError, 0);
            // Three right drops so far: a wrong one starts the combo again.
            CharacterAnim::m_RightMatchLv() = 4;
            DragTo(one.m_listChar, piece, to);
            RunUntil([] { return false; }, 2.0);
            switch (c.outcome) {
                case Outcome::Locks:
                    EXPECT_EQ(piece.state(), State::END);
                    EXPECT_FALSE(piece.m_CharFrame->activeSelf());
                    break;
                case Outcome::Wrong:
                    EXPECT_EQ(piece.state(), State::DRAGnDROP);
                    EXPECT_EQ(CharacterAnim::m_RightMatchLv(), 1);
                    EXPECT_LT(glm::length(piece.transform().position() - home), 1.0f) << "flown home";
                    EXPECT_EQ(neighbour.state(), State::DRAGnDROP);
                    break;
                case Outcome::Misses:
                    // Left there, or sent home if another piece lies there: either way not in.
                    EXPECT_EQ(piece.state(), State::DRAGnDROP);
                    EXPECT_TRUE(piece.m_CharFrame->activeSelf());
                    break;
            }
        }
}

}  // namespace
