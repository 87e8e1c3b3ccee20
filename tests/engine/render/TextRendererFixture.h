// World text on the headless render scene: a text renderer with the test font, and a count of the
// pixels it drew.
#pragma once

#include <string>

#include "RenderTestScene.h"
#include "engine/assets/Resources.h"
#include "engine/render/TextRenderer.h"

namespace qe::test {

class RenderTextTest : public RenderTest {
  protected:
    TextRenderer* AddText(const std::string& text, glm::vec3 position = {}, float size = 40.0f) {
        GameObject* go = GameObject::Create("Text");
        go->transform().SetPosition(position);
        auto* t = go->AddComponent<TextRenderer>();
        t->SetFont(Resources::Load<Font>("RenderTest/Andika-Regular"));
        t->SetText(text);
        t->SetFontSize(size);
        return t;
    }
    // Drawn pixels in the columns [x0, x1) of the screen.
    int DrawnInColumns(int x0, int x1) {
        int n = 0;
        for (int y = 0; y < kRenderHeight; ++y)
            for (int x = x0; x < x1; ++x)
                if (!ColorNear(render_->graphics().ReadPixel(x, y), kBackground, 0.01f)) ++n;
        return n;
    }
    // Drawn pixels in the rows [y0, y1) of the screen, counted from the top.
    int DrawnInRows(int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kRenderWidth; ++x)
                if (!ColorNear(render_->graphics().ReadPixel(x, y), kBackground, 0.01f)) ++n;
        return n;
    }
};

}  // namespace qe::test
