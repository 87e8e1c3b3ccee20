// A balloon's string: a two-point line hanging straight down from the balloon, as long as the
// distance to its anchor, drawn in the balloon's own space so it moves with it.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentType.h"

namespace qe {
class LineRenderer;
}

class LineBallon : public qe::Component {
    QE_COMPONENT(LineBallon, qe::Component)
  public:
    void Start() override;

    qe::Ref<qe::GameObject> m_point;
    qe::Color m_Color = qe::Color::white();

  private:
    qe::Ref<qe::LineRenderer> m_MainLineRenderer;
};
