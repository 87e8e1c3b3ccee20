// A mover on the virtual clock: an object with a Movement component, started, and markers to travel to.
#pragma once

#include <vector>

#include "TestEngine.h"
#include "game/lesson/Movement.h"

namespace movement_test {

using qe::GameObject;

class MovementTest : public qe::test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        go_ = GameObject::Create("Mover");
        move_ = go_->AddComponent<Movement>();
        Tick();  // started
    }
    glm::vec3 Pos() const { return go_->transform().position(); }
    GameObject* Marker(glm::vec3 at) {
        GameObject* m = GameObject::Create("Marker");
        m->transform().SetPosition(at);
        return m;
    }
    // Frames until the callback, at most `limit`; the positions seen at the end of each frame are kept.
    int RunUntilCalledBack(int& calls, int limit = 600) {
        int frames = 0;
        while (calls == 0 && frames < limit) {
            Tick();
            ++frames;
            track_.push_back(Pos());
        }
        return frames;
    }
    GameObject* go_ = nullptr;
    Movement* move_ = nullptr;
    std::vector<glm::vec3> track_;
};

}  // namespace movement_test
