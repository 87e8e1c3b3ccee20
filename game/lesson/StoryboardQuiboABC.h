// Places a story's text where it fits the screen: one spot for 4:3 screens, another for wider ones.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ComponentType.h"

class StoryboardQuiboABC : public qe::Component {
    QE_COMPONENT(StoryboardQuiboABC, qe::Component)
  public:
    glm::vec3 LagreScreenTextPos{0.0f};  // local position on 4:3 screens
    glm::vec3 smallScreenTextPos{0.0f};  // local position on every other screen
    // The text object; the first child when the object has children.
    qe::Ref<qe::GameObject> text;

    void Init();
    void Start() override { Init(); }
};
