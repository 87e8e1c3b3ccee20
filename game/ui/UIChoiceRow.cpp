// Choosing in a row of options.
#include "game/ui/UIChoiceRow.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Each option's tap goes to Choose, which ignores a repeat, repaints the row through SetChosen and
// then raises onChosen, whereas SetChosen alone repaints without the event.
QE_REGISTER_COMPONENT(UIChoiceRow)

void UIChoiceRow::Bind(qe::TypeBuilder<UIChoiceRow>& t) {
    t.Field("p_Options", &UIChoiceRow::p_Options)
        .Field("p_Labels", &UIChoiceRow::p_Labels)
        .Field("p_OnColor", &UIChoiceRow::p_OnColor)
        .Field("p_OffColor", &UIChoiceRow::p_OffColor);
}

namespace {
const qe::Color kInk{0.16f, 0.19f, 0.28f, 1.0f};
}

void UIChoiceRow::Awake() {
    // Connects once only, even if Awake runs again.
    if (m_wired) return;
    m_wired = true;
    for (size_t i = 0; i < p_Options.size(); ++i)
        if (qe::Button* b = p_Options[i].get())
            b->onClick.connect(this, [this, i] { Choose(static_cast<int>(i)); });
}

// An index that matches no option, such as -1, paints them all off; labels may be fewer than
// options.
void UIChoiceRow::SetChosen(int index) {
    m_chosen = index;
    for (size_t i = 0; i < p_Options.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        if (qe::Button* b = p_Options[i].get())
            if (auto* image = b->gameObject()->GetComponent<qe::Image>())
                image->SetColor(on ? p_OnColor : p_OffColor);
        if (i < p_Labels.size())
            if (qe::Text* t = p_Labels[i].get()) t->SetColor(on ? qe::Color::white() : kInk);
    }
}

void UIChoiceRow::Choose(int index) {
    if (index == m_chosen) return;
    // Stored before the event is raised, so a listener reading chosen() already sees the new
    // index.
    SetChosen(index);
    onChosen.raise(index);
}
