// While a story plays, every new touch on the screen (or mouse press) lets a burst of the story's word fly up
// from where it landed, the bursts drifting right and left in turn.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

class EffectTextClickScreenManager : public qe::Component {
    QE_COMPONENT(EffectTextClickScreenManager, qe::Component)
  public:
    std::string p_Text;
    // Touches make bursts; phase two turns it on when its story starts.
    bool p_IsActive = false;

    // One burst per finger that touched down this frame, or for a mouse press.
    void ClickDevice();
    // One burst at a world point.
    void ClickAction(const glm::vec3& _PosClick);

    // The burst template, kept inactive in the scene; each burst is a copy.
    qe::Ref<qe::GameObject> m_Effect;
    std::vector<qe::Color> m_ListColor;

    void Update() override;

  private:
    bool m_IsLeft = false;
};
