// A small child's luck at the parental gate: each tapping habit opens the gate through the lock
// button a couple of thousand times, every touch a finger's through the pointer, and gets through
// well under once in a hundred openings; a grown-up who reads the question gets through every time.
// `make gate-odds` runs 100,000 openings of each habit for the figures in the README.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/assets/detail/SceneLoader.h"
#include "engine/audio/detail/NullAudioDevice.h"
#include "game/dev/GateHabits.h"

namespace {

class GateOddsTest : public qe::test::AssetsTest,
                     public ::testing::WithParamInterface<GateHabits::HabitName> {
  protected:
    void SetUp() override {
        AssetsTest::SetUp();
        // No drawing: the habits look at where things are, and thousands of openings stay quick.
        engine().SetScreenSize(1024, 768);
        qe::InstallStandardSystems(engine(), nullptr, std::make_unique<qe::NullAudioDevice>());
        ASSERT_TRUE(qe::SceneLoader::LoadSceneFile(
            engine(), std::string(QUIBO_SOURCE_ASSETS) + "/Scenes/Dev/Panels_InGame.scene.json"));
        Tick(3, 0.05);
    }
};

TEST_P(GateOddsTest, AChildsHabitGetsThroughLessThanOnceInAHundredOpeningsAndAGrownUpEveryTime) {
    const GateHabits::HabitName habit = GetParam();
    const bool grownUp = habit.habit == GateHabits::Habit::GrownUp;
    const long openings = grownUp ? 40 : 2000;
    std::string error;
    const GateHabits::Odds odds = GateHabits::Play(engine(), habit.habit, openings, 7, 0.1, error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(odds.openings, openings);
    RecordProperty("passes", static_cast<int>(odds.passes));
    if (grownUp) {
        EXPECT_EQ(odds.passes, openings) << "a grown-up who reads the question always gets through";
        EXPECT_EQ(odds.waits, 0);
        return;
    }
    // One in a hundred would be 20; four right answers in a row make it about 1.5 on average.
    EXPECT_LT(odds.passes, openings / 100) << habit.name << ": " << odds.passes << " of " << openings;
    EXPECT_GT(odds.waits, openings / 4) << "three failed openings in a row make the gate wait";
}

INSTANTIATE_TEST_SUITE_P(Habits, GateOddsTest, ::testing::ValuesIn(GateHabits::All()),
                         [](const ::testing::TestParamInfo<GateHabits::HabitName>& info) {
                             std::string name;
                             for (char c : std::string(info.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
