// The string is laid out once, on the balloon's first frame.
#include "game/menu/LineBallon.h"

#include <glm/glm.hpp>

#include "engine/assets/TypeRegistry.h"
#include "engine/render/LineRenderer.h"

QE_REGISTER_COMPONENT(LineBallon)

void LineBallon::Bind(qe::TypeBuilder<LineBallon>& t) {
    t.Field("m_point", &LineBallon::m_point).Field("m_Color", &LineBallon::m_Color);
}

void LineBallon::Start() {
    m_MainLineRenderer = gameObject()->GetComponent<qe::LineRenderer>();
    qe::LineRenderer* line = m_MainLineRenderer.get();
    qe::GameObject* anchor = m_point.get();
    if (!line || !anchor) return;
    const float d = glm::distance(transform().localPosition(), anchor->transform().localPosition());
    const float s = transform().localScale().y;
    line->SetPositionCount(2);
    line->startColor = m_Color;
    line->endColor = m_Color;
    line->SetPosition(0, {0.0f, 0.0f, 0.0f});
    // A balloon squashed to nothing has no length to hang a string by.
    line->SetPosition(1, {0.0f, s != 0.0f ? -d / s : 0.0f, 0.0f});
    line->useWorldSpace = false;
}
