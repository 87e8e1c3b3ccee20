// Bone pose and world readings.
#include "engine/skeleton/detail/Bone.h"

#include <cmath>

#include "engine/skeleton/SkeletonData.h"

namespace qe {

// Copies the setup pose from shared bone data into writable local fields, and reads angle and
// scale back from the matrix left by the last world update.
Bone::Bone(const BoneData& data) : data_(&data) {
    SetToSetupPose();
}

int Bone::parentIndex() const {
    return data_->parent;
}

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotationDegrees = data_->rotationDegrees;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

float Bone::worldRotationDegrees() const {
    // The pair (a, c) is the turned x axis: a = 0, c = 1 gives 90 degrees.
    return glm::degrees(std::atan2(world_.c, world_.a));
}
float Bone::worldScaleX() const {
    return std::sqrt(world_.a * world_.a + world_.c * world_.c);
}
float Bone::worldScaleY() const {
    return std::sqrt(world_.b * world_.b + world_.d * world_.d);
}

}  // namespace qe
