// --tap X,Y@S: each tap once, on the first frame at or after its time, in the order given.
#include <gtest/gtest.h>

#include "app/TapSchedule.h"

namespace quibo {
namespace {

TEST(TapScheduleTest, EachTapComesOnceOnTheFirstFrameAtOrAfterItsTime) {
    TapSchedule taps({{10, 20, 1.0}, {30, 40, 0.0}, {50, 60, 1.0}, {70, 80, 2.5}});
    struct Step {
        double elapsed;
        std::vector<float> xs;  // the taps made, by their x
    } steps[] = {
        {0.0, {30}}, {0.5, {}}, {0.99, {}}, {1.0, {10, 50}}, {1.5, {}}, {3.0, {70}}, {10.0, {}},
    };
    for (const Step& s : steps) {
        std::vector<float> xs;
        for (const AppOptions::Tap& tap : taps.Due(s.elapsed)) xs.push_back(tap.x);
        EXPECT_EQ(xs, s.xs) << "at " << s.elapsed << " s";
    }
    EXPECT_TRUE(TapSchedule({}).Due(100.0).empty());
}

TEST(TapScheduleTest, ATapKeepsItsPlace) {
    TapSchedule taps({{512, 600, 0.25}});
    const std::vector<AppOptions::Tap> due = taps.Due(0.3);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].x, 512);
    EXPECT_EQ(due[0].y, 600);
}

}  // namespace
}  // namespace quibo
