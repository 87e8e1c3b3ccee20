// ShowDirection::Show: the line object.
#include "game/lesson/ShowDirection.h"

#include "engine/render/LineRenderer.h"

// Builds a new scene object on each call and sizes its line to two points before filling slots 0
// and 1; without a renderer, the bare object is still returned.
qe::GameObject* ShowDirection::Show(const glm::vec3& pos1, const glm::vec3& pos2) {
    qe::GameObject* go = qe::GameObject::Create("Line Direction");
    auto* line = go->AddComponent<qe::LineRenderer>();
    if (!line) return go;
    const qe::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    line->startColor = red;
    line->endColor = red;
    line->startWidth = 2.0f;
    line->endWidth = 2.0f;
    line->SetPositionCount(2);
    line->SetPosition(0, pos1);
    line->SetPosition(1, pos2);
    return go;
}
