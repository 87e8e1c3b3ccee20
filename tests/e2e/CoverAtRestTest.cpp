// Once the opening cover has lifted, nothing of any cover may show: a cover waits just off the screen,
// and a part that pokes past its edge (a wiper on a blade's rim, say) sits over the scene for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "ScreenShapeFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/CSceneTransitionManager.h"

namespace {

using qe::GameObject;

// Whether the convex quad `q` overlaps the screen [0, w] x [0, h] by more than `inset` pixels: the
// separating-axis test on the screen's two axes and the quad's own edges.
bool QuadOverlapsScreen(const glm::vec2 (&q)[4], float w, float h, float inset) {
    const glm::vec2 screen[4] = {
        {inset, inset}, {w - inset, inset}, {w - inset, h - inset}, {inset, h - inset}};
    auto separated = [&](glm::vec2 axis) {
        float qmin = 1e30f, qmax = -1e30f, smin = 1e30f, smax = -1e30f;
        for (const glm::vec2& p : q)
            qmin = std::min(qmin, glm::dot(p, axis)), qmax = std::max(qmax, glm::dot(p, axis));
        for (const glm::vec2& p : screen)
            smin = std::min(smin, glm::dot(p, axis)), smax = std::max(smax, glm::dot(p, axis));
        return qmax <= smin || smax <= qmin;
    };
    if (separated({1, 0}) || separated({0, 1})) return false;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 edge = q[(i + 1) % 4] - q[i];
        if (separated({-edge.y, edge.x})) return false;
    }
    return true;
}

void CollectVisible(GameObject* go, float w, float h, std::vector<std::string>& out) {
    if (!go->activeInHierarchy()) return;
    auto* graphic = go->GetComponent<qe::Graphic>();
    auto* rect = go->GetComponent<qe::RectTransform>();
    glm::vec2 corners[4];
    if (graphic && rect && graphic->isActiveAndEnabled() && graphic->color().a > 0.0f &&
        rect->GetScreenCorners(corners) && QuadOverlapsScreen(corners, w, h, 1.0f)) {
        std::ostringstream where;
        where << go->name() << " at (" << corners[0].x << ", " << corners[0].y << ") (" << corners[2].x
              << ", " << corners[2].y << ")";
        out.push_back(where.str());
    }
    for (qe::Transform* child : go->transform().children()) CollectVisible(child->gameObject(), w, h, out);
}

class CoverAtRestTest : public qe::test::ScreenShapeTest {};

TEST_F(CoverAtRestTest, NoCoverShowsOnceTheOpeningHasLifted) {
    for (const qe::test::ScreenShape& screen : qe::test::kScreenShapes) {
        SCOPED_TRACE(screen.name);
        StartOn(screen);
        ASSERT_TRUE(engine().LoadScene("QuiboABC_IntroScene"));
        RunFor(4.0, 1.0 / 30);  // the first cover opens by itself after a second
        CSceneTransitionManager* manager = CSceneTransitionManager::Instance();
        ASSERT_NE(manager, nullptr);
        std::vector<std::string> visible;
        CollectVisible(manager->gameObject(), static_cast<float>(screen.w), static_cast<float>(screen.h),
                       visible);
        for (const std::string& v : visible) ADD_FAILURE() << "on screen at rest: " << v;
    }
}

}  // namespace
