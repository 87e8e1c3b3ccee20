// Settings for a whole subtree of a canvas: an alpha that multiplies through it, and switches that
// turn interaction and pointer hits off for everything below.
#pragma once

#include "engine/core/ComponentType.h"

namespace qe {

class CanvasGroup : public Component {
    QE_COMPONENT(CanvasGroup, Component)
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    // Off: buttons below show and behave as disabled.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Off: the pointer goes through the subtree to whatever lies behind it.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace qe
