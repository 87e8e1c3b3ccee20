// The piece under the finger: following it, the letter's loop while held, the flip-book, idle runs
// and where they go, and the input a child really gives (a tap too early, two fingers, input
// switched off in the middle of a drag).
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "LessonFixture.h"
#include "engine/core/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace lesson_test {
namespace {

using State = CharacterAnim::State;

// Drives one piece in two ways: made alone by Loner, with its idle run, timed play and choice of
// targets called directly, or inside a whole lesson, where the simulated pointer or raw SDL finger
// events reach it through the input system. Each action is followed by ticks or a run of time
// before its effect is read, since drags, runs and the flip-book advance with the frames. What is
// checked is what a child would notice: place, shown picture, drawing order and sound.
class CharacterDragAnimationTest : public LessonTest {
  protected:
    // A piece on its own (no frame, no lesson), made at `at`.
    CharacterDragAnimation* Loner(glm::vec3 at) {
        GameObject* go = GameObject::Create("C");
        // Kept inactive until its components and position are in place, so that activation finds a
        // finished object at its starting point.
        go->SetActive(false);
        go->AddComponent<qe::SpriteRenderer>();
        go->AddComponent<SpriteEffect>();
        auto* piece = go->AddComponent<CharacterDragAnimation>();
        go->transform().SetPosition(at);
        go->SetActive(true);
        return piece;
    }
    // ShownFrame tells the pictures apart by pointer, so each one has to be a sprite of its own
    // even though they all look alike.
    static std::vector<std::shared_ptr<qe::Sprite>> FlipBook(int n) {
        std::vector<std::shared_ptr<qe::Sprite>> book;
        for (int i = 0; i < n; ++i) book.push_back(Picture(kPieceSide, kPieceSide, {0.5f, 0.5f}));
        return book;
    }
    // Gives the index of the first picture in the book that the renderer holds, compared by
    // pointer, or -1 when it shows something else or the book is empty.
    static int ShownFrame(const CharacterDragAnimation* p) {
        auto* sprite = p->gameObject()->GetComponent<qe::SpriteRenderer>();
        for (size_t i = 0; i < p->m_ListSprAnimation.size(); ++i)
            if (sprite->sprite() == p->m_ListSprAnimation[i]) return static_cast<int>(i);
        return -1;
    }
    // SDL gives touch positions as fractions of the window, so pixels are divided by its size.
    // Both fingers share one touch device and differ only by their finger id.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, glm::vec2 screen) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = screen.x / kWidth;
        e.tfinger.y = screen.y / kHeight;
        return e;
    }
    void Send(const SDL_Event& e) { engine().GetSystem<qe::InputSystem>()->HandleSdlEvent(e); }
};

TEST_F(CharacterDragAnimationTest, AnIdleRunStepsOnceAcrossOrUpAndDownAndStaysInsideTheBox) {
    struct Case {
        glm::vec2 from;
        std::set<std::pair<float, float>> to;  // every point it may go to, each reached for some draw
    };
    // A step is 400 across or 250 up and down, and the other coordinate stays as it is, even at x
    // = -600. A small overshoot is pulled back to the edge: 100 + 400 = 500 becomes 450, and -30 -
    // 250 = -280 becomes -250. A large one rules that way out: from 200 the step to 600 is
    // dropped, leaving -200. From 400 outwards the piece goes up or down, although 0 would be
    // inside.
    const std::vector<Case> cases = {
        {{0, 0}, {{400, 0}, {-400, 0}}},
        {{200, 0}, {{-200, 0}}},
        {{300, 50}, {{-100, 50}}},
        {{-380, 0}, {{20, 0}}},
        {{100, 0}, {{450, 0}, {-300, 0}}},
        {{450, 0}, {{450, 250}, {450, -250}}},
        {{450, 100}, {{450, -150}}},
        {{450, 200}, {{450, -50}}},
        {{400, 0}, {{400, 250}, {400, -250}}},
        {{-450, -240}, {{-450, 10}}},
        {{-600, -30}, {{-600, 220}, {-600, -250}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << ", " << c.from.y);
        CharacterDragAnimation* piece = Loner(glm::vec3(c.from, 0));
        std::set<std::pair<float, float>> seen;
        // Comparing whole sets catches both a stray point and one never reached. If two targets
        // are equally likely, 40 draws miss one of them about once in 2^39 runs.
        for (int draw = 0; draw < 40; ++draw) {
            glm::vec2 p = piece->RandomPointInScreen();
            seen.insert({p.x, p.y});
        }
        EXPECT_EQ(seen, c.to);
        qe::Destroy(piece->gameObject());
        // Gives the destroyed piece a frame to go before the next case makes its own.
        Tick();
    }
}

TEST_F(CharacterDragAnimationTest, AnIdleRunLastsFourSecondsAndEndsAtRestWhereverItStands) {
    CharacterDragAnimation* piece = Loner({0, 0, 5});
    piece->m_ListSprAnimation = FlipBook(4);
    Tick();
    ASSERT_TRUE(piece->RunFreeTouch({400, 200, 0}));
    EXPECT_EQ(piece->gameObject()->GetComponent<qe::SpriteRenderer>()->sortingOrder(), 5);
    EXPECT_EQ(Saying(piece->gameObject()), "C") << "its letter loops while it runs";
    // 3.9 and then 0.2 seconds put one check on each side of the four-second end. The way is about
    // 447 units, so the piece arrives after some 1.8 seconds, and the run must still count as
    // going on while it waits.
    RunFor(3.9);
    EXPECT_TRUE(piece->isFreeTouch());
    RunFor(0.2);
    EXPECT_FALSE(piece->isFreeTouch());
    // 250 units a second for four seconds: it arrived early and waited at the target.
    EXPECT_EQ(Pos(piece), glm::vec3(400, 200, 0));
    EXPECT_EQ(ShownFrame(piece), 0);
    EXPECT_EQ(piece->gameObject()->GetComponent<qe::SpriteRenderer>()->sortingOrder(), 3);
    EXPECT_EQ(Saying(piece->gameObject()), "");
}

TEST_F(CharacterDragAnimationTest, ATimedPlayAnimatesAndLoopsTheLetterForItsTimeThenRests) {
    CharacterDragAnimation* piece = Loner({0, 0, 0});
    piece->m_ListSprAnimation = FlipBook(4);
    Tick();
    piece->PlayinSecond(1.0f);
    Tick(3);
    EXPECT_EQ(Saying(piece->gameObject()), "C");
    // With four pictures at one a step, three ticks cannot bring the book round to 0 again; a
    // fourth could, and would look like rest.
    EXPECT_NE(ShownFrame(piece), 0);
    RunFor(0.9);
    EXPECT_EQ(Saying(piece->gameObject()), "C");
    RunFor(0.2);
    // With no run-long sound table in this scene the loop still ends.
    EXPECT_EQ(Saying(piece->gameObject()), "");
    EXPECT_EQ(ShownFrame(piece), 0);
    // Five ticks rather than four: a book still turning would be back at picture 0 after four and
    // pass for one at rest.
    Tick(5);
    EXPECT_EQ(ShownFrame(piece), 0) << "and it rests";
}

TEST_F(CharacterDragAnimationTest, APlacedPieceRefusesAnIdleRun) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    Drop(c, LockedPlace(c));
    ASSERT_TRUE(c->isEnd());
    glm::vec3 at = Pos(c);
    EXPECT_FALSE(c->RunFreeTouch({0, 0, 0}));
    // At 250 units a second, a run that had started in spite of the refusal would show clearly in
    // the position by now.
    RunFor(1.0);
    EXPECT_FALSE(c->isFreeTouch());
    EXPECT_EQ(Pos(c), at);
    EXPECT_EQ(Saying(c->gameObject()), "");
}

TEST_F(CharacterDragAnimationTest, AHeldPieceFollowsTheFingerLoopsItsLetterAndAnimatesOneFrameAStep) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    c->m_ListSprAnimation = FlipBook(4);
    glm::vec3 to{-600, 300, 0};
    pointer().Down(Screen(Pos(c)));
    Tick(2);
    ASSERT_TRUE(c->IsTouch());
    EXPECT_EQ(Saying(c->gameObject()), "C");
    EXPECT_TRUE(c->gameObject()->GetComponent<qe::AudioSource>()->loop);
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        Tick();  // one physics step a frame at 60 frames a second
        shown.push_back(ShownFrame(c));
    }
    // The book has already been turning since the press, so the first reading serves as the start
    // and the others are counted from it, wrapping at four: 2, 3, 0, 1, 2, for example.
    EXPECT_EQ(shown, (std::vector<int>{(shown[0]), (shown[0] + 1) % 4, (shown[0] + 2) % 4, (shown[0] + 3) % 4,
                                       shown[0]}));
    pointer().MoveTo(Screen(to), 6);
    RunUntil([this] { return pointer().idle(); });
    // One more frame lets the piece catch up with the finger's last position.
    Tick();
    EXPECT_EQ(Pos(c), to);
    EXPECT_EQ(c->gameObject()->GetComponent<qe::SpriteRenderer>()->sortingOrder(), 5);
    pointer().Up();
    Tick(2);
    EXPECT_FALSE(c->IsTouch());
    EXPECT_EQ(Saying(c->gameObject()), "");
    EXPECT_EQ(ShownFrame(c), 0);
    EXPECT_EQ(c->gameObject()->GetComponent<qe::SpriteRenderer>()->sortingOrder(), 3);
}

TEST_F(CharacterDragAnimationTest, TouchingARunningPieceStopsTheRunAndStartsADrag) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    ASSERT_TRUE(c->RunFreeTouch({-450, 200, 0}));
    // Well inside the four seconds of a run, so the press below meets a piece that is still
    // running, at a point that need not fall on a whole pixel.
    RunFor(1.0);
    glm::vec3 at = Pos(c);
    pointer().Down(Screen(at));
    Tick(2);
    EXPECT_FALSE(c->isFreeTouch());
    EXPECT_TRUE(c->IsTouch());
    pointer().MoveTo(Screen(at + glm::vec3(100, -100, 0)), 5);
    RunUntil([this] { return pointer().idle(); });
    Tick();
    // The finger moves in whole pixels, two world units each.
    EXPECT_LE(glm::distance(Pos(c), at + glm::vec3(100, -100, 0)), 2.0f);
    pointer().Up();
    Tick(2);
}

TEST_F(CharacterDragAnimationTest, APieceCannotBeTakenWhileItShowsUp) {
    MakeLesson();
    // The check for an empty list comes first, so PieceAt(2) is asked for only once there are
    // pieces.
    ASSERT_TRUE(RunUntil([this] { return !Pieces().empty() && PieceAt(2)->gameObject()->activeSelf(); }));
    CharacterDragAnimation* c = Piece("C");
    glm::vec3 at = Pos(c);
    NewRunSounds();
    pointer().Down(Screen(at));
    pointer().MoveTo(Screen(at + glm::vec3(300, 300, 0)), 10);
    pointer().Up();
    // Lets the whole gesture play out, release included, so that the checks below see anything it
    // might have set off.
    RunUntil([this] { return pointer().idle(); });
    EXPECT_FALSE(c->IsTouch());
    EXPECT_EQ(Pos(c), at);
    EXPECT_TRUE(NewRunSounds().empty());
    ASSERT_TRUE(RunUntil([this] { return AllDraggable(); })) << "the show goes on as if untouched";
}

TEST_F(CharacterDragAnimationTest, ASecondFingerTakesNoPieceWhileTheFirstHoldsOne) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    CharacterDragAnimation* a = Piece("a");
    glm::vec3 aAt = Pos(a), cTo = Pos(c) + glm::vec3(0, 150, 0);
    Send(Finger(SDL_FINGERDOWN, 11, Screen(Pos(c))));
    Tick();
    Send(Finger(SDL_FINGERDOWN, 12, Screen(aAt)));
    Tick();
    for (int i = 1; i <= 5; ++i) {
        // Pos(c) is read afresh each time, so the piece has to follow within the tick for the
        // steps to add up: 5 times 30 gives the 150 of cTo. The second finger is counted from the
        // fixed aAt instead, because its piece must not move.
        Send(Finger(SDL_FINGERMOTION, 11, Screen(Pos(c) + glm::vec3(0, 30, 0))));
        Send(Finger(SDL_FINGERMOTION, 12, Screen(aAt + glm::vec3(30.0f * i, 0, 0))));
        Tick();
    }
    EXPECT_TRUE(c->IsTouch());
    EXPECT_FALSE(a->IsTouch());
    EXPECT_EQ(Pos(a), aAt);
    EXPECT_EQ(Pos(c), cTo);
    // The first finger lifts while the second stays: the second does not take over.
    Send(Finger(SDL_FINGERUP, 11, Screen(cTo)));
    Tick();
    Send(Finger(SDL_FINGERMOTION, 12, Screen(aAt + glm::vec3(200, 0, 0))));
    Tick(2);
    EXPECT_FALSE(c->IsTouch());
    EXPECT_FALSE(a->IsTouch());
    EXPECT_EQ(Pos(a), aAt);
    Send(Finger(SDL_FINGERUP, 12, Screen(aAt + glm::vec3(200, 0, 0))));
    Tick(2);
}

TEST_F(CharacterDragAnimationTest, InputSwitchedOffMidDragLetsThePieceGoAndItCanBeTakenAgain) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    CharacterDragAnimation* a = Piece("a");
    glm::vec3 home = c->homePosition();
    pointer().Down(Screen(Pos(c)));
    // Stops 20 units beside the middle of "a", so the two pieces overlap and letting go here
    // counts as a wrong drop.
    pointer().MoveTo(Screen(Pos(a) + glm::vec3(20, 0, 0)), 8);
    RunUntil([this] { return pointer().idle(); });
    ASSERT_TRUE(c->IsTouch());
    // Each call hands over the sounds begun since the one before, so this one clears away those of
    // the drag and leaves only the judgement to be heard.
    NewRunSounds();
    qe::EventSystem::Current()->SetEnabled(false);  // as a closing cover does
    Tick();
    EXPECT_FALSE(c->IsTouch());
    EXPECT_EQ(NewRunSounds(), std::vector<std::string>{"Wrong"}) << "let go on another piece: judged";
    // The finger lifts only after the piece has been let go; this ends the pointer's own press, so
    // that the later drag begins with a new one.
    pointer().Up();
    RunFor(2.0);
    EXPECT_EQ(Pos(c), home);
    qe::EventSystem::Current()->SetEnabled(true);
    DragTo(c, LockedPlace(c));
    EXPECT_EQ(c->state(), State::END);
}

TEST_F(CharacterDragAnimationTest, ResetBringsThePieceBackOverItsFrameUnseenAndWaiting) {
    MakeDraggableLesson();
    CharacterDragAnimation* c = Piece("C");
    c->m_ListSprAnimation = FlipBook(3);
    // Locking in first, and setting the autoplay flag by hand, gives Reset something to undo: the
    // end state, the hidden frame and the flag.
    Drop(c, LockedPlace(c));
    c->m_isAutoPlay = true;
    c->Reset();
    EXPECT_EQ(c->state(), State::INIT);
    EXPECT_FALSE(c->m_isPlay || c->m_isAutoPlay || c->IsTouch() || c->isEnd() || c->isFreeTouch());
    EXPECT_TRUE(FrameOf(c)->activeSelf());
    EXPECT_EQ(ShownFrame(c), 0);
    EXPECT_EQ(c->gameObject()->GetComponent<qe::SpriteRenderer>()->color().a, 0.0f);
    EXPECT_EQ(FrameOf(c)->GetComponent<qe::SpriteRenderer>()->color().a, 0.0f);
    EXPECT_EQ(Pos(c), LockedPlace(c));
    // The offset is in the frame's own units: at a scale of 0.25, 100 is 25 units in the world.
    EXPECT_EQ(FrameOf(c)->GetComponent<qe::BoxCollider2D>()->offset, glm::vec2(0, 100));
    // Its box is laid out for the frame it stands over: with the piece's point on the outline's
    // middle, the box is on the drop target and reaches a child's error past that middle every way.
    auto* box = c->gameObject()->GetComponent<qe::BoxCollider2D>();
    qe::Bounds target = FrameOf(c)->GetComponent<qe::BoxCollider2D>()->bounds();
    const glm::vec3 middle = FrameOf(c)->GetComponent<qe::SpriteRenderer>()->bounds().center;
    const glm::vec3 place = Pos(c);
    c->transform().SetPosition(middle);
    // Two boxes touch until their centres are as far apart as their half sizes together, so this
    // sum is how far off a drop may be on each axis. With a target half size of 25, the piece's
    // box must make up the rest of kDropReach.
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(box->bounds().center[axis], target.center[axis], 1e-3f) << axis;
        EXPECT_NEAR(box->bounds().extents[axis] + target.extents[axis], CharacterDragAnimation::kDropReach,
                    1e-3f)
            << axis;
    }
    // Moved only to be measured, the piece goes back to its place before Init. The measuring has
    // to come first, since Init gives the box its usual size and offset again.
    c->transform().SetPosition(place);
    c->Init(0.0f);
    EXPECT_EQ(box->size, glm::vec2(kPieceSide)) << "set over its frame again, it has its own box back";
    EXPECT_EQ(box->offset, glm::vec2(0));
    RunFor(1.6);
    EXPECT_NEAR(FrameOf(c)->GetComponent<qe::SpriteRenderer>()->color().a, 1.0f, 1e-3f)
        << "its frame fades in";
}

TEST_F(CharacterDragAnimationTest, ASkeletonTakesOverOnceThePieceCanBeDraggedAndPlaysWhileHeld) {
    // The data is changed before the lesson is built from it. The skeleton starts inactive, so
    // finding it active later shows that the piece switched it on, and the reference must match
    // the names on the path down to the new child.
    MakeLesson({kCat}, 2, [](nlohmann::json& data) {
        auto& piece = data["children"][0]["children"][0]["children"][0]["children"][0];
        piece["children"] = {{{"name", "Skeleton"},
                              {"active", false},
                              {"components",
                               {{{"type", "SkeletonAnimation"},
                                 {"skeletonDataAsset", {{"skeleton", "SkeletonTest/Story"}}},
                                 {"m_SortingOrder", 7}}}}}};
        piece["components"][3]["p_skeAnim"] = {{"ref", "SceneOne/Option0/Slot0/C/Skeleton"}};
    });
    ASSERT_TRUE(RunUntil([this] { return AllDraggable(); }));
    CharacterDragAnimation* c = Piece("C");
    qe::SkeletonAnimation* ske = c->p_skeAnim.get();
    ASSERT_NE(ske, nullptr);
    EXPECT_TRUE(ske->gameObject()->activeSelf());
    EXPECT_TRUE(c->IsSpineRunning());
    EXPECT_FALSE(c->gameObject()->GetComponent<qe::SpriteRenderer>()->enabled()) << "its own picture hides";

    pointer().Down(Screen(Pos(c)));
    Tick(2);
    ASSERT_TRUE(c->IsTouch());
    EXPECT_EQ(ske->sortingOrder(), 100);
    auto first = ske->AnimationState().GetCurrent(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->Animation(), ske->skeletonDataAsset->animations().front().get());
    // Runs just past the end of the first play. A different track entry with the same animation
    // then shows that it was started anew and not merely left on its last pose.
    RunFor(first->durationSeconds() + 0.1);
    auto again = ske->AnimationState().GetCurrent(0);
    EXPECT_NE(again, first) << "played again once complete";
    EXPECT_EQ(&again->Animation(), &first->Animation());
    pointer().Up();
    Tick(2);
    // 7 is the order given in the data above, so the piece must put back the skeleton's own value
    // and not the 3 its picture rests at.
    EXPECT_EQ(ske->sortingOrder(), 7);
}

}  // namespace
}  // namespace lesson_test
