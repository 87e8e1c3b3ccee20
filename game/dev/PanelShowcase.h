// Development scene piece: opens one overlay panel of the scene's UI controller on the first frame,
// so each panel can be looked at (and tapped) on its own, in the window and headless.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

class PanelShowcase : public qe::Component {
    QE_COMPONENT(PanelShowcase, qe::Component)
  public:
    // "InGame", "EndGame", "Menu", "Gate", "Notice" or "Message".
    std::string p_Panel;
    void Start() override;

  private:
    // A frame after the scene's first, once every dialog has run its own first frame.
    qe::Routine ShowSoon();
    void Show();
};
