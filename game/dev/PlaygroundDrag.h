// Development scene pieces: a box the pointer can drag, contacts written to the log, a tap that
// plays a clip. They prove the engine's senses together; the game itself does not use them.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/input/PointerHandlers.h"

class PlaygroundDrag : public qe::Component, public qe::IPointerDownHandler, public qe::IDragHandler {
    QE_COMPONENT(PlaygroundDrag, qe::Component)
  public:
    void OnPointerDown(qe::PointerEventData& e) override;
    void OnDrag(qe::PointerEventData& e) override;

  private:
    glm::vec3 grabOffset_{0.0f};
};

class PlaygroundContactLog : public qe::Component {
    QE_COMPONENT(PlaygroundContactLog, qe::Component)
  public:
    void OnCollisionEnter2D(const qe::Collision2D& c) override;
    void OnCollisionExit2D(const qe::Collision2D& c) override;
    int contacts = 0;  // begun and not yet ended
};

class PlaygroundTapSound : public qe::Component, public qe::IPointerClickHandler {
    QE_COMPONENT(PlaygroundTapSound, qe::Component)
  public:
    std::string p_ClipName = "Pop";
    void OnPointerClick(qe::PointerEventData& e) override;
    int taps = 0;
};
