// A debugging aid: a red line between two world points, drawn as its own scene object.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

struct ShowDirection {
    // Creates "Line Direction" with a line renderer from pos1 to pos2 and returns it.
    static qe::GameObject* Show(const glm::vec3& pos1, const glm::vec3& pos2);
};
