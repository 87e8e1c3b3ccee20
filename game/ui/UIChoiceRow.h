// A row of buttons of which one is chosen, shown in the chosen colour: music on or off, letter names
// or sounds, which letters a lesson shows, the daily time.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Event.h"

namespace qe {
class Button;
class Text;
}  // namespace qe

class UIChoiceRow : public qe::Component {
    QE_COMPONENT(UIChoiceRow, qe::Component)
  public:
    int chosen() const { return m_chosen; }
    // Shows option `index` as chosen without telling anyone (the model's value); -1 shows none.
    void SetChosen(int index);
    // A grown-up tapped option `index` (raised only when it changes the choice).
    qe::Event<UIChoiceRow, int> onChosen;

    void Awake() override;

    std::vector<qe::Ref<qe::Button>> p_Options;
    // The options' words, drawn white on the chosen one.
    std::vector<qe::Ref<qe::Text>> p_Labels;
    qe::Color p_OnColor{0.36f, 0.6f, 0.86f, 1.0f};
    qe::Color p_OffColor{1.0f, 1.0f, 1.0f, 1.0f};

  private:
    void Choose(int index);

    int m_chosen = -1;
    bool m_wired = false;
};
