// The corner's progress page through the pointer: the grid shows exactly the letters finished, with
// their lessons, words and days; those never played stand out; the counts of today and the week and
// the time played sit below; and Forget progress clears nothing until it is asked a second time.
#include <gtest/gtest.h>

#include <string>

#include "GrownUpAtTheGate.h"
#include "ScreenShapeFixture.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GrownUps.h"
#include "game/ui/UICornerProgress.h"

namespace {

using qe::GameObject;

class GrownUpsCornerProgressTest : public qe::test::ScreenShapeTest {
  protected:
    void SetUp() override {
        ScreenShapeTest::SetUp();
        StartOn(qe::test::kScreenShapes[2]);
        GrownUps::SetCalendar([this] { return day_; });
    }
    // The lesson's overlay, and the corner opened on its progress page through the lock.
    void OpenProgress() {
        ASSERT_TRUE(qe::SceneLoader::LoadSceneFile(
            engine(), std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/Dev/Panels_InGame.scene.json"));
        RunFor(2.0);
        ASSERT_TRUE(GrownUp().OpenTheLock());
        GrownUp().Tap("GrownUpsCorner/Board/Panel/Home/Progress");
        ASSERT_TRUE(Page("Progress")->activeSelf());
    }
    qe::test::GrownUpAtTheGate GrownUp() {
        return qe::test::GrownUpAtTheGate(engine(), [this] { Tick(); });
    }
    GameObject* Page(const char* name) {
        return engine()
            .Find("UIControllerABC")
            ->transform()
            .Find("GrownUpsCorner")
            ->Find("Board")
            ->Find("Panel")
            ->Find(name)
            ->gameObject();
    }
    UICornerProgress& Grid() { return *Page("Progress")->GetComponent<UICornerProgress>(); }
    // What one letter's cell says: its lessons and when, and whether each word's dot is filled.
    std::string Cell(char letter) {
        UICornerProgress& g = Grid();
        const size_t i = static_cast<size_t>(letter - 'A');
        const bool never = g.p_LetterCells[i]->color() == g.p_NeverColor;
        auto dot = [&](size_t w) { return g.p_WordDots[i * 2 + w]->color() == g.p_SeenColor ? "*" : "-"; };
        return g.p_LetterLessons[i]->text() + "|" + g.p_LetterWhen[i]->text() + "|" + dot(0) + dot(1) +
               (never ? "|never" : "");
    }
    int day_ = 0;
};

TEST_F(GrownUpsCornerProgressTest, TheGridShowsExactlyTheLettersFinishedAndForgetAsksOnceMore) {
    day_ = 97;  // a Wednesday
    GrownUps::LessonFinished('K', 1);
    day_ = 100;  // the Saturday of the same week
    GrownUps::LessonFinished('C', 0);
    GrownUps::LessonFinished('C', 1);
    GrownUps::LessonFinished('C', 0);
    GrownUps::LessonFinished('Z', 0);
    GrownUps::CountPlayTime(25 * 60 + 10);
    OpenProgress();

    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        SCOPED_TRACE(std::string(1, letter));
        if (letter == 'C')
            EXPECT_EQ(Cell(letter), "3 lessons|today|**");
        else if (letter == 'K')
            EXPECT_EQ(Cell(letter), "1 lesson|3 days ago|-*");
        else if (letter == 'Z')
            EXPECT_EQ(Cell(letter), "1 lesson|today|*-");
        else
            EXPECT_EQ(Cell(letter), "not yet||--|never");
    }
    EXPECT_EQ(Grid().p_TodayText->text(), "Lessons today: 4");
    EXPECT_EQ(Grid().p_WeekText->text(), "This week: 5");
    EXPECT_EQ(Grid().p_PlayedText->text(), "Played today: 25 min");

    // Forget asks first; keeping the progress leaves it whole.
    GrownUp().Tap("GrownUpsCorner/Board/Panel/Progress/Forget");
    EXPECT_TRUE(Page("ConfirmForget")->activeSelf());
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 3);
    GrownUp().Tap("GrownUpsCorner/Board/Panel/ConfirmForget/Keep");
    EXPECT_TRUE(Page("Progress")->activeSelf());
    EXPECT_EQ(Cell('C'), "3 lessons|today|**");
    // Asked a second time, it clears every letter and the counts.
    GrownUp().Tap("GrownUpsCorner/Board/Panel/Progress/Forget");
    GrownUp().Tap("GrownUpsCorner/Board/Panel/ConfirmForget/Forget");
    EXPECT_TRUE(Page("Progress")->activeSelf());
    for (char letter : {'C', 'K', 'Z'}) EXPECT_EQ(Cell(letter), "not yet||--|never") << letter;
    EXPECT_EQ(Grid().p_TodayText->text(), "Lessons today: 0");
    EXPECT_EQ(Grid().p_WeekText->text(), "This week: 0");
}

TEST(GrownUpsCornerWordsTest, DaysLessonsAndTimeReadAsAGrownUpSaysThem) {
    struct Days {
        int today, day;
        const char* text;
    };
    for (Days c : {Days{10, -1, ""}, Days{10, 10, "today"}, Days{10, 9, "yesterday"},
                   Days{10, 3, "7 days ago"}, Days{10, 12, "today"}})
        EXPECT_EQ(UICornerProgress::DaysAgo(c.today, c.day), c.text) << c.today << " " << c.day;
    EXPECT_EQ(UICornerProgress::Lessons(0), "not yet");
    EXPECT_EQ(UICornerProgress::Lessons(1), "1 lesson");
    EXPECT_EQ(UICornerProgress::Lessons(12), "12 lessons");
    struct Played {
        double seconds;
        const char* text;
    };
    for (Played c : {Played{0, "0 min"}, Played{59, "0 min"}, Played{61, "1 min"}, Played{3599, "59 min"},
                     Played{3600, "1 h 00 min"}, Played{3 * 3600 + 5 * 60, "3 h 05 min"}})
        EXPECT_EQ(UICornerProgress::Played(c.seconds), c.text) << c.seconds;
}

}  // namespace
