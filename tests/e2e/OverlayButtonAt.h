// Where a button of the overlay is on the screen, found by its path of names under UIControllerABC
// ("ParentGate/Dialog/Close"), as the tests that tap the overlay through the pointer need it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qe::test {

// The centre of the element at `path`; (-1, -1), with a test failure, when it is not on a canvas.
inline glm::vec2 OverlayButtonAt(Engine& engine, const std::string& path) {
    GameObject* ui = engine.Find("UIControllerABC");
    EXPECT_NE(ui, nullptr);
    Transform* t = ui ? &ui->transform() : nullptr;
    for (size_t from = 0; t && from < path.size();) {
        size_t slash = std::min(path.find('/', from), path.size());
        t = t->Find(std::string_view(path).substr(from, slash - from));
        from = slash + 1;
    }
    EXPECT_NE(t, nullptr) << path;
    glm::vec2 c[4];
    if (!t || !t->gameObject()->GetComponent<RectTransform>()->GetScreenCorners(c)) return {-1, -1};
    return (c[0] + c[2]) * 0.5f;
}

}  // namespace qe::test
