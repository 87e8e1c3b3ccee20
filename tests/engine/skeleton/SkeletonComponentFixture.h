// Skeleton components on the headless render scene with the skeleton system: a skeleton from the
// test fixtures, placed and set up.
#pragma once

#include <memory>
#include <string>

#include "RenderTestScene.h"
#include "engine/assets/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/detail/SkeletonSystem.h"

namespace qe::test {

class SkeletonComponentTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        skeletons_ = engine().AddSystem(std::make_unique<SkeletonSystem>());
    }
    SkeletonAnimation* AddSkeleton(const std::string& data, glm::vec3 position = {}) {
        GameObject* go = GameObject::Create(data);
        go->transform().SetPosition(position);
        auto* s = go->AddComponent<SkeletonAnimation>();
        s->skeletonDataAsset = Resources::Load<SkeletonData>("SkeletonTest/" + data);
        s->Initialize();
        return s;
    }
    SkeletonSystem* skeletons_ = nullptr;
};

}  // namespace qe::test
