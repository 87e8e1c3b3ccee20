// Overlay UI drawn headless at 1024 × 768, where the canvas is the reference at half size: pixels
// looked up by canvas units from the centre, and the test font.
#pragma once

#include <memory>

#include "UiTestScene.h"
#include "engine/assets/Resources.h"

namespace qe::test {

class UiRenderTest : public UiTest {
  protected:
    // Canvas units from the centre to pixels.
    static glm::vec2 Screen(float x, float y) { return {512 + x * 0.5f, 384 - y * 0.5f}; }
    Color At(float x, float y) {
        glm::vec2 p = Screen(x, y);
        return Pixel(p.x, p.y);
    }
    std::shared_ptr<Font> Andika() { return Resources::Load<Font>("RenderTest/Andika-Regular"); }
};

}  // namespace qe::test
