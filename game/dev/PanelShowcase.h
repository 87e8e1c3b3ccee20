// Development scene piece: opens one overlay panel of the scene's UI controller on the first frame,
// so each panel can be looked at (and tapped) on its own, in the window and headless.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

class UIControllerABC;

class PanelShowcase : public qe::Component {
    QE_COMPONENT(PanelShowcase, qe::Component)
  public:
    // "InGame", "EndGame", "Menu", "Gate", "Notice", "Message", or the grown-ups' corner on one of its
    // pages: "Corner", "CornerProgress", "CornerSettings", "CornerForget", and "CornerTimeUp" (the
    // first page with Allow 15 more minutes, as once the day's time is up).
    std::string p_Panel;
    // The first cover of a run opens by itself a second in; the corner opens once it has.
    static constexpr float kCornerAfterSeconds = 2.0f;
    void Start() override;

  private:
    // A frame after the scene's first, once every dialog has run its own first frame.
    qe::Routine ShowSoon();
    void Show();
    void ShowCorner(UIControllerABC& ui);
};
