// The corner's progress page: the 26 letters in a grid, each with the lessons of it finished, its two
// words seen or not, and when it was last played; letters never played in their own colour. Below,
// the lessons finished today and this week and the time played today. Redrawn whenever it shows and
// whenever the progress changes while it shows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

namespace qe {
class Image;
class Text;
}  // namespace qe

class UICornerProgress : public qe::Component {
    QE_COMPONENT(UICornerProgress, qe::Component)
  public:
    // How long ago a day was, as a grown-up reads it: "today", "yesterday", "3 days ago".
    static std::string DaysAgo(int today, int day);
    // "1 lesson", "4 lessons"; "not yet" for none.
    static std::string Lessons(int count);
    // Time played as "0 min", "25 min", "1 h 05 min".
    static std::string Played(double seconds);

    void Refresh();

    void Awake() override;
    void OnEnable() override;

    // One per letter from A, and two dots per letter (its first word, its second).
    std::vector<qe::Ref<qe::Image>> p_LetterCells;
    std::vector<qe::Ref<qe::Text>> p_LetterLessons;
    std::vector<qe::Ref<qe::Text>> p_LetterWhen;
    std::vector<qe::Ref<qe::Image>> p_WordDots;
    qe::Ref<qe::Text> p_TodayText;
    qe::Ref<qe::Text> p_WeekText;
    qe::Ref<qe::Text> p_PlayedText;
    qe::Color p_PlayedColor{1.0f, 1.0f, 1.0f, 1.0f};
    qe::Color p_NeverColor{1.0f, 0.87f, 0.45f, 1.0f};
    qe::Color p_SeenColor{0.3f, 0.7f, 0.4f, 1.0f};
    qe::Color p_NotSeenColor{0.82f, 0.82f, 0.82f, 1.0f};
};
