// Where a child lets go of the letter in its word, over the real lesson templates and through the
// engine's pointer input: a little off the outline's middle in any direction the letter locks in; on
// the picture or far away it does not, and let go off the screen it comes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LessonPointerFixture.h"

namespace {

using State = CharacterAnim::State;

using qe::test::kChildError;

// Each letter plays its lesson once for every drop that locks in, and once for all the drops that do
// not (the letter stays loose after each); each letter is a case of its own, so they run in parallel.
class LessonPhaseTwoDropTest : public qe::test::LessonPointerTest,
                               public ::testing::WithParamInterface<char> {
  protected:
    void PlayLesson(char letter) {
        StartLesson(letter - 'A', 9000 + static_cast<uint64_t>(letter - 'A') * 2);
    }
};

TEST_P(LessonPhaseTwoDropTest, ALetterLetGoALittleOffItsOutlineLocksInOneOnThePictureOrFarAwayDoesNot) {
    enum class Where { Outline, Picture, OffScreen };
    enum class Outcome { Locks, Stays, ComesBack };
    struct Case {
        const char* what;
        Where where;
        glm::vec2 off;  // from there, in child errors
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        {"on the outline's middle", Where::Outline, {0, 0}, Outcome::Locks},
        {"up", Where::Outline, {0, 1}, Outcome::Locks},
        {"down", Where::Outline, {0, -1}, Outcome::Locks},
        {"left", Where::Outline, {-1, 0}, Outcome::Locks},
        {"right", Where::Outline, {1, 0}, Outcome::Locks},
        {"up and left", Where::Outline, {-1, 1}, Outcome::Locks},
        {"up and right", Where::Outline, {1, 1}, Outcome::Locks},
        {"down and left", Where::Outline, {-1, -1}, Outcome::Locks},
        {"down and right", Where::Outline, {1, -1}, Outcome::Locks},
        {"on the picture", Where::Picture, {0, 0}, Outcome::Stays},
        {"300 to the right", Where::Outline, {5, 0}, Outcome::Stays},
        {"300 up", Where::Outline, {0, 5}, Outcome::Stays},
        {"300 down", Where::Outline, {0, -5}, Outcome::Stays},
        {"off the screen", Where::OffScreen, {0, 0}, Outcome::ComesBack},
    };
    const char letter = GetParam();
    CharacterAnim* main = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!main || main->state() == State::END) {
            PlayLesson(letter);
            if (HasFatalFailure()) return;
            main = PlayToTheWord();
            ASSERT_TRUE(main);
        }
        glm::vec3 at = OutlineCentre(*main);
        if (c.where == Where::Picture) at = SceneTwo::Instance()->item()->transform().position();
        if (c.where == Where::OffScreen)
            at = glm::vec3(qe::Camera::main()->viewMin(), 0) - glm::vec3(50, 50, 0);
        at += glm::vec3(c.off * kChildError, 0);
        at.z = 0;
        DragTo({main}, *main, at);
        RunUntil([] { return false; }, 2.0);
        if (c.outcome == Outcome::Locks) {
            EXPECT_EQ(main->state(), State::END);
            EXPECT_FALSE(main->m_CharFrame->activeSelf());
            continue;
        }
        EXPECT_EQ(main->state(), State::DRAGnDROP);
        EXPECT_TRUE(main->m_CharFrame->activeSelf());
        // The pointer lets go on whole pixels, two world units apart on this screen.
        glm::vec3 p = main->transform().position();
        if (c.outcome == Outcome::Stays)
            EXPECT_LT(glm::length(glm::vec2(p - at)), 3.0f) << "left where it was let go";
        else
            EXPECT_LT(glm::length(glm::vec2(p - main->homePosition())), 1.0f) << "brought back";
    }
}

// Letters whose letters came from rows of two, three and four pieces in phase one, so their boxes
// were made for different frames; K's long word makes it jump straight up.
INSTANTIATE_TEST_SUITE_P(Letters, LessonPhaseTwoDropTest, ::testing::Values('C', 'A', 'B', 'K'),
                         [](const ::testing::TestParamInfo<char>& info) {
                             return std::string(1, info.param);
                         });

}  // namespace
