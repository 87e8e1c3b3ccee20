// The lesson controller: its start, the hand-over to phase two, letter changes by button and key,
// and the patch effect.
#include <gtest/gtest.h>

#include "LessonFixture.h"
#include "engine/render/ParticleSystem.h"
#include "game/lesson/EffectSetColorControll.h"

namespace lesson_test {
namespace {

class GameCharacterControllerTest : public LessonTest {};

TEST_F(GameCharacterControllerTest, DraggingEveryPieceHomeEndsPhaseOneAndCarriesThePiecesOver) {
    MakeDraggableLesson();
    std::vector<CharacterDragAnimation*> pieces = Pieces();
    for (auto* p : pieces) {
        DragTo(p, LockedPlace(p));
        EXPECT_EQ(p->state(), CharacterAnim::State::END) << p->gameObject()->name();
    }
    ASSERT_TRUE(RunUntil([] { return SceneTwo::Instance() != nullptr; }, 10.0));
}

}  // namespace
}  // namespace lesson_test
