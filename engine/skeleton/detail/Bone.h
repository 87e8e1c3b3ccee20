// A bone's pose in one skeleton: local values animations and game code write, and the world
// transform (in skeleton space) derived from them by Skeleton::UpdateWorldTransform.
#pragma once

#include <glm/glm.hpp>

#include "engine/skeleton/detail/Affine2.h"

namespace qe {

struct BoneData;

class Bone {
  public:
    explicit Bone(const BoneData& data);

    const BoneData& data() const { return *data_; }
    int parentIndex() const;

    // The local pose, relative to the parent bone.
    float x = 0.0f, y = 0.0f;
    float rotationDegrees = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    void SetToSetupPose();

    // The world transform as of the last UpdateWorldTransform, in the skeleton's space (the space
    // of the object that shows it).
    const Affine2& world() const { return world_; }
    glm::vec2 worldPosition() const { return {world_.x, world_.y}; }
    // Direction of the bone's x axis in degrees, counterclockwise from the skeleton's x axis.
    float worldRotationDegrees() const;
    float worldScaleX() const;
    float worldScaleY() const;
    glm::vec2 LocalToWorld(const glm::vec2& local) const { return world_.Apply(local); }

    // Poses this bone under `parent` (the skeleton's own transform for a root bone).
    void UpdateWorldTransform(const Affine2& parent) {
        world_ = parent * Affine2::FromLocal(x, y, rotationDegrees, scaleX, scaleY);
    }

  private:
    const BoneData* data_;
    Affine2 world_;
};

}  // namespace qe
