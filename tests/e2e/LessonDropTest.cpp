// Where a child lets go of a piece, over the real lesson templates and through the engine's pointer
// input: a drop a little off its place in any direction still locks the piece in, a drop on the
// neighbour's place in the row is wrong, and one well above its frame does not lock it in.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>

#include "LessonPointerFixture.h"

namespace {

using State = CharacterAnim::State;

using qe::test::kChildError;

enum class DropOutcome { Locks, Wrong, Misses };

struct DropRow {
    const char* text;  // the option set the seed draws
    char letter;
    uint64_t seed;
    size_t piece, neighbour;
};

struct DropCase {
    const char* what;
    glm::vec2 off;  // from the piece's place, in child errors
    bool onNeighbour;
    DropOutcome outcome;
};

// gtest names each case by these rather than by the bytes of the structs.
void PrintTo(const DropRow& row, std::ostream* out) {
    *out << row.text;
}
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.what;
}

const DropRow kDropRows[] = {{"Cc", 'C', 1, 0, 1}, {"Cat", 'C', 2, 1, 2}, {"Queen", 'Q', 2, 2, 1}};

const DropCase kDropCases[] = {
    {"up", {0, 1}, false, DropOutcome::Locks},
    {"down", {0, -1}, false, DropOutcome::Locks},
    {"left", {-1, 0}, false, DropOutcome::Locks},
    {"right", {1, 0}, false, DropOutcome::Locks},
    {"up and left", {-1, 1}, false, DropOutcome::Locks},
    {"up and right", {1, 1}, false, DropOutcome::Locks},
    {"down and left", {-1, -1}, false, DropOutcome::Locks},
    {"down and right", {1, -1}, false, DropOutcome::Locks},
    {"on the neighbour's place", {0, 0}, true, DropOutcome::Wrong},
    {"well above its frame", {0, 2.5f}, false, DropOutcome::Misses},
};

// Every drop needs the piece loose in a lesson of its own (one that locks in stays in), so each row
// and drop is a case of its own and ctest runs them side by side.
class LessonDropTest : public qe::test::LessonPointerTest,
                       public ::testing::WithParamInterface<std::tuple<DropRow, DropCase>> {};

TEST_P(LessonDropTest, ADropALittleOffLocksInOneOnTheNeighboursPlaceIsWrong) {
    const auto& [row, c] = GetParam();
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
    glm::vec3 to = HomeOverFrame(c.onNeighbour ? neighbour : piece) + glm::vec3(c.off * kChildError, 0);
    // Three right drops so far: a wrong one starts the combo again.
    CharacterAnim::m_RightMatchLv() = 4;
    DragTo(one.m_listChar, piece, to);
    RunUntil([] { return false; }, 2.0);
    switch (c.outcome) {
        case DropOutcome::Locks:
            EXPECT_EQ(piece.state(), State::END);
            EXPECT_FALSE(piece.m_CharFrame->activeSelf());
            break;
        case DropOutcome::Wrong:
            EXPECT_EQ(piece.state(), State::DRAGnDROP);
            EXPECT_EQ(CharacterAnim::m_RightMatchLv(), 1);
            EXPECT_LT(glm::length(piece.transform().position() - home), 1.0f) << "flown home";
            EXPECT_EQ(neighbour.state(), State::DRAGnDROP);
            break;
        case DropOutcome::Misses:
            // Left there, or sent home if another piece lies there: either way not in.
            EXPECT_EQ(piece.state(), State::DRAGnDROP);
            EXPECT_TRUE(piece.m_CharFrame->activeSelf());
            break;
    }
}

// "Queen_UpAndLeft": the option set, then the drop in words run together.
std::string DropCaseName(const ::testing::TestParamInfo<std::tuple<DropRow, DropCase>>& info) {
    std::string name = std::string(std::get<0>(info.param).text) + "_";
    bool capital = true;
    for (const char* p = std::get<1>(info.param).what; *p; ++p) {
        const auto ch = static_cast<unsigned char>(*p);
        if (ch == ' ') capital = true;
        if (!std::isalnum(ch)) continue;
        name += static_cast<char>(capital ? std::toupper(ch) : ch);
        capital = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Drops, LessonDropTest,
                         ::testing::Combine(::testing::ValuesIn(kDropRows), ::testing::ValuesIn(kDropCases)),
                         DropCaseName);

}  // namespace
