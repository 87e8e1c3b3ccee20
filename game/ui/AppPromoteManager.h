// A two-state banner face: the picture, or a "more" icon in its place.
#pragma once

#include "engine/core/ComponentType.h"

namespace qe {
class Image;
}

class AppPromoteManager : public qe::Component {
    QE_COMPONENT(AppPromoteManager, qe::Component)
  public:
    qe::Ref<qe::Image> image;
    qe::Ref<qe::GameObject> more;

    // Hides the icon and makes the picture fully opaque, its colour kept.
    void ShowImage();
    // Shows the icon and makes the picture fully transparent.
    void ShowIconMore();

    void Start() override;

  private:
    void Show(bool picture);
};
