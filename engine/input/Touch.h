// One finger on the screen as the game sees it in a frame.
#pragma once

#include <glm/glm.hpp>

namespace qe {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;              // small and stable while the finger is down; reused afterwards
    glm::vec2 position{0.0f};       // game-screen pixels, y down
    glm::vec2 deltaPosition{0.0f};  // movement in this frame
    TouchPhase phase = TouchPhase::Canceled;
};

// One step of the primary pointer within a frame, in the order it happened, for the event system.
struct PointerAction {
    enum class Kind { Move, Down, Up, Cancel };
    Kind kind = Kind::Move;
    glm::vec2 position{0.0f};
};

}  // namespace qe
