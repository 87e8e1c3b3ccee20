// Filling the progress page from the grown-ups' model.
#include "game/ui/UICornerProgress.h"

#include <cstdio>

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GrownUps.h"

// Draws the progress page from figures read afresh from GrownUps on each Refresh, so the page has
// no progress of its own to fall out of date. Refresh runs when the page is enabled and when
// GrownUps reports a change, a subscription made in Awake. The static helpers turn day numbers,
// counts and seconds into the words shown.
QE_REGISTER_COMPONENT(UICornerProgress)

void UICornerProgress::Bind(qe::TypeBuilder<UICornerProgress>& t) {
    t.Field("p_LetterCells", &UICornerProgress::p_LetterCells)
        .Field("p_LetterLessons", &UICornerProgress::p_LetterLessons)
        .Field("p_LetterWhen", &UICornerProgress::p_LetterWhen)
        .Field("p_WordDots", &UICornerProgress::p_WordDots)
        .Field("p_TodayText", &UICornerProgress::p_TodayText)
        .Field("p_WeekText", &UICornerProgress::p_WeekText)
        .Field("p_PlayedText", &UICornerProgress::p_PlayedText)
        .Field("p_PlayedColor", &UICornerProgress::p_PlayedColor)
        .Field("p_NeverColor", &UICornerProgress::p_NeverColor)
        .Field("p_SeenColor", &UICornerProgress::p_SeenColor)
        .Field("p_NotSeenColor", &UICornerProgress::p_NotSeenColor);
}

namespace {
template <class T>
T* At(const std::vector<qe::Ref<T>>& list, size_t i) {
    // A list shorter than the grid gives null, as an unset entry does, and callers skip that cell,
    // so a partly filled scene still draws the rest.
    return i < list.size() ? list[i].get() : nullptr;
}

void Write(const qe::Ref<qe::Text>& text, std::string value) {
    if (qe::Text* t = text.get()) t->SetText(std::move(value));
}
}  // namespace

std::string UICornerProgress::DaysAgo(int today, int day) {
    // A negative day leaves the label blank. Otherwise today 10 and day 7 give "3 days ago".
    if (day < 0) return "";
    const int ago = today - day;
    if (ago <= 0) return "today";  // a clock set back reads as today, never as "-1 days ago"
    if (ago == 1) return "yesterday";
    return std::to_string(ago) + " days ago";
}

std::string UICornerProgress::Lessons(int count) {
    if (count <= 0) return "not yet";
    return count == 1 ? "1 lesson" : std::to_string(count) + " lessons";
}

std::string UICornerProgress::Played(double seconds) {
    // The cast drops the odd seconds: 119 seconds show as "1 min".
    const long minutes = seconds > 0.0 ? static_cast<long>(seconds / 60.0) : 0;
    if (minutes < 60) return std::to_string(minutes) + " min";
    char text[32];
    std::snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
    return text;
}

void UICornerProgress::Awake() {
    GrownUps::OnChanged().connect(this, [this] {
        // A change that comes while the page is hidden is skipped, since OnEnable redraws
        // everything anyway.
        if (gameObject()->activeInHierarchy()) Refresh();
    });
}

void UICornerProgress::OnEnable() {
    Refresh();
}

void UICornerProgress::Refresh() {
    // Read once, so that all 26 letters are measured against the same day.
    const int today = GrownUps::Today();
    for (size_t i = 0; i < 26; ++i) {
        const LetterProgress p = GrownUps::Progress(static_cast<char>('A' + i));
        if (qe::Image* cell = At(p_LetterCells, i)) cell->SetColor(p.played() ? p_PlayedColor : p_NeverColor);
        if (qe::Text* lessons = At(p_LetterLessons, i)) lessons->SetText(Lessons(p.lessonsFinished));
        if (qe::Text* when = At(p_LetterWhen, i)) when->SetText(DaysAgo(today, p.lastPlayedDay));
        // The dots lie in one flat list, two per letter: C (i = 2) takes entries 4 and 5.
        for (size_t w = 0; w < 2; ++w)
            if (qe::Image* dot = At(p_WordDots, i * 2 + w))
                dot->SetColor(p.wordSeen[w] ? p_SeenColor : p_NotSeenColor);
    }
    Write(p_TodayText, "Lessons today: " + std::to_string(GrownUps::LessonsToday()));
    Write(p_WeekText, "This week: " + std::to_string(GrownUps::LessonsThisWeek()));
    Write(p_PlayedText, "Played today: " + Played(GrownUps::SecondsPlayedToday()));
}
