// The piece's judgement: where a drop locks in, where it is wrong and flies home, where it stays;
// the combo scale that rises with right drops and starts again after a wrong one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LessonFixture.h"

namespace lesson_test {
namespace {

using State = CharacterAnim::State;

class CharacterAnimTest : public LessonTest {};

// The drop target of a frame in this fixture: a 50-unit square whose bottom edge is the frame's.
glm::vec3 TargetOf(const CharacterAnim* piece) {
    return piece->m_CharFrame->transform().position() + glm::vec3(0, 25, 0);
}

TEST_F(CharacterAnimTest, TheComboRisesWithEachRightDropAndAWrongDropStartsItAgain) {
    struct Case {
        const char* drops;  // R: a piece onto its own frame, W: a piece onto another piece
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"RRRRRRRRRR",
         {"Combo-1", "Combo-2", "Combo-3", "Combo-4", "Combo-5", "Combo-6", "Combo-7", "Combo-8", "Combo-9",
          "Combo-1"}},
        {"RRRWR", {"Combo-1", "Combo-2", "Combo-3", "Wrong", "Combo-1"}},
        {"WR", {"Wrong", "Combo-1"}},
        {"RWWR", {"Combo-1", "Wrong", "Wrong", "Combo-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drops);
        Restart();
        MakeDraggableLesson({{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 4}}}, 0);
        std::vector<CharacterDragAnimation*> p = Pieces();
        NewRunSounds();
        std::vector<std::string> heard;
        int next = 0;
        for (const char* d = c.drops; *d; ++d) {
            if (*d == 'R') {
                // Four pieces take turns at being right, each made loose again after locking in.
                CharacterDragAnimation* piece = p[next++ % 4];
                if (piece->state() == State::END) Loosen(piece, {0, 500, 0});
                Drop(piece, TargetOf(piece));
                EXPECT_EQ(piece->state(), State::END);
            } else {
                Drop(p[4], Pos(p[0]) + glm::vec3(10, 0, 0));
            }
            for (const std::string& s : NewRunSounds()) heard.push_back(s);
        }
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(CharacterAnimTest, WhereADropLandsDecidesWhetherThePieceLocksInFliesHomeOrStays) {
    enum class Outcome { Locks, FliesHome, Stays };
    struct Case {
        const char* what;
        std::function<glm::vec3()> where;  // where piece "C" is let go
        Outcome outcome;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"on its own frame", [] { return glm::vec3(-250, -10, 0); }, Outcome::Locks, {"Combo-4"}},
        {"with its edge on the frame's edge",
         [] { return glm::vec3(-325, -25, 0); },
         Outcome::Locks,
         {"Combo-4"}},
        {"just past the frame's edge", [] { return glm::vec3(-325.5f, -25, 0); }, Outcome::Stays, {}},
        {"on nothing", [] { return glm::vec3(0, 500, 0); }, Outcome::Stays, {}},
        {"on another piece",
         [this] { return Pos(PieceAt(1)) + glm::vec3(30, 30, 0); },
         Outcome::FliesHome,
         {"Wrong"}},
        {"on another piece's frame", [] { return glm::vec3(250, -25, 0); }, Outcome::FliesHome, {"Wrong"}},
        {"outside the screen", [] { return glm::vec3(1400, 0, 0); }, Outcome::FliesHome, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        MakeDraggableLesson();
        CharacterDragAnimation* cp = Piece("C");
        glm::vec3 home = cp->homePosition();
        NewRunSounds();
        // Four right drops so far: a right one plays the fourth note, a wrong one starts again.
        int combo = CharacterAnim::m_RightMatchLv() = 4;
        glm::vec3 at = c.where();
        Drop(cp, at);
        RunFor(3.0);
        EXPECT_EQ(NewRunSounds(), c.heard);
        switch (c.outcome) {
            case Outcome::Locks:
                EXPECT_EQ(cp->state(), State::END);
                EXPECT_EQ(Pos(cp), LockedPlace(cp));
                EXPECT_FALSE(FrameOf(cp)->activeSelf());
                break;
            case Outcome::FliesHome:
                EXPECT_EQ(cp->state(), State::DRAGnDROP);
                EXPECT_EQ(Pos(cp), home);
                EXPECT_TRUE(cp->m_isPlay) << "draggable again once home";
                break;
            case Outcome::Stays:
                EXPECT_EQ(cp->state(), State::DRAGnDROP);
                EXPECT_EQ(Pos(cp), at);
                EXPECT_TRUE(cp->m_isPlay);
                EXPECT_EQ(CharacterAnim::m_RightMatchLv(), combo);
                break;
        }
    }
}

TEST_F(CharacterAnimTest, ItsOwnFrameCountsBeforeAnotherPieceItAlsoTouches) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    CharacterDragAnimation* a = Piece("a");
    a->transform().SetPosition({-170, 0, 0});  // beside C's frame, overlapping where C is let go
    NewRunSounds();
    Drop(c, {-250, 0, 0});
    EXPECT_EQ(c->state(), State::END);
    EXPECT_EQ(NewRunSounds(), std::vector<std::string>{"Combo-1"});
}

TEST_F(CharacterAnimTest, AFrameOfAPieceWithTheSameNameIsNeitherRightNorWrong) {
    MakeDraggableLesson({{{"a", 0}, {"C", 2}, {"a", 0}}}, 2);
    CharacterDragAnimation* first = PieceAt(0);
    CharacterDragAnimation* last = PieceAt(2);
    glm::vec3 at = FrameOf(last)->transform().position() + glm::vec3(0, 25, 0);
    NewRunSounds();
    Drop(first, at);
    RunFor(1.0);
    EXPECT_EQ(first->state(), State::DRAGnDROP);
    EXPECT_EQ(Pos(first), at) << "it stays where it was let go";
    EXPECT_TRUE(FrameOf(last)->activeSelf()) << "and takes no other piece's frame";
    EXPECT_TRUE(NewRunSounds().empty());
}

TEST_F(CharacterAnimTest, APieceAtRestThatAnotherPieceTouchesFliesHome) {
    MakeDraggableLesson();
    CharacterDragAnimation* a = Piece("a");
    CharacterDragAnimation* t = Piece("t");
    glm::vec3 home = a->homePosition();
    glm::vec3 away{0, 500, 0};
    DragTo(a, away);
    ASSERT_EQ(Pos(a), away) << "dropped on nothing, it stays";
    // A finger brings t over a and holds it there.
    pointer().Down(Screen(Pos(t)));
    pointer().MoveTo(Screen(away + glm::vec3(40, 0, 0)), 10);
    RunUntil([this] { return pointer().idle(); });
    EXPECT_TRUE(t->IsTouch());
    RunFor(2.0);
    EXPECT_EQ(Pos(a), home);
    EXPECT_EQ(a->state(), State::DRAGnDROP);
    pointer().Up();
    Tick(3);
}

TEST_F(CharacterAnimTest, WithNoOneListeningAPieceStillLocksInButPlaysNoNoteAndKeepsItsJudgement) {
    // A piece and its frame without phase one: nothing listens to its end.
    nlohmann::json data = {{"name", "Loose"},
                           {"children", {PieceJson("Group", {"C", 2}, 0), FrameJson({"C", 2}, 0)}}};
    data["children"][0]["components"][3]["m_CharFrame"] = {{"ref", FrameName({"C", 2}, 0)}};
    GameObject* root = qe::Instantiate(qe::Prefab::FromJson(data, "Loose", "lesson test"));
    GameObject* pieceObject = root->transform().Find("C")->gameObject();
    auto* piece = pieceObject->GetComponent<CharacterDragAnimation>();
    pieceObject->GetComponent<qe::SpriteRenderer>()->SetSprite(Picture(kPieceSide, kPieceSide, {0.5f, 0.5f}));
    FrameOf(piece)->GetComponent<qe::SpriteRenderer>()->SetSprite(Picture(400, 400, {0.5f, 0.0f}));
    FrameOf(piece)->transform().SetLocalScale(glm::vec3(0.25f));
    pieceObject->SetActive(true);
    Tick(2);
    Loosen(piece, {0, 500, 0});
    NewRunSounds();
    Drop(piece, TargetOf(piece));
    EXPECT_EQ(piece->state(), State::END);
    EXPECT_FALSE(FrameOf(piece)->activeSelf());
    EXPECT_TRUE(NewRunSounds().empty());
    EXPECT_EQ(piece->MouseUp.count(), 1u);
    EXPECT_FALSE(piece->isEnd());
}

TEST_F(CharacterAnimTest, APieceWhoseJumpEndsOverItsFrameLocksInUprightAndStaysThere) {
    // A piece far too big for its jump to clear its frame.
    MakeLesson({kCat}, 2, [](nlohmann::json& data) {
        auto& piece = data["children"][0]["children"][0]["children"][0]["children"][0];
        piece["components"][1]["m_Size"] = {1000, 1000};
    });
    ASSERT_TRUE(RunUntil([this] { return Piece("C") && Piece("C")->state() == State::END; }));
    CharacterDragAnimation* c = Piece("C");
    RunFor(2.0);
    EXPECT_EQ(c->state(), State::END);
    EXPECT_EQ(Pos(c), LockedPlace(c)) << "it stays in its frame, sent nowhere";
    EXPECT_EQ(c->transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(CharacterAnimTest, AWiderTriggerBoxWidensTheGripButNotThePlacement) {
    // The piece's own box is half its picture; a trigger box twice the picture comes after it.
    MakeLesson({kCat}, 2, [](nlohmann::json& data) {
        auto& piece = data["children"][0]["children"][0]["children"][0]["children"][0];
        piece["components"][1]["m_Size"] = {100, 100};
        piece["components"].push_back(
            {{"type", "BoxCollider2D"}, {"m_Size", {400, 400}}, {"m_IsTrigger", true}});
    });
    ASSERT_TRUE(RunUntil([this] { return AllDraggable(); }));
    CharacterDragAnimation* c = Piece("C");
    glm::vec3 at = Pos(c);
    // Taken 60 units off its centre, turned as the jump left it: outside its own box (25 units
    // each way), inside the trigger (100).
    pointer().Down(Screen(at + glm::vec3(60, 0, 0)));
    Tick(2);
    EXPECT_TRUE(c->IsTouch());
    pointer().Up();
    Tick(2);
    // Let go 60 units beside its frame's target: the trigger box would touch it, its own box does not.
    Drop(c, TargetOf(c) + glm::vec3(-110, 0, 0));
    RunFor(0.5);
    EXPECT_EQ(c->state(), State::DRAGnDROP);
    Drop(c, TargetOf(c) + glm::vec3(-45, 0, 0));
    EXPECT_EQ(c->state(), State::END);
}

}  // namespace
}  // namespace lesson_test
