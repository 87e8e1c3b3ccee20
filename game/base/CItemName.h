// Names a vocabulary picture: the word it shows and the clip that speaks it.
#pragma once

#include <string>

#include "engine/core/ComponentType.h"

class CItemName : public qe::Component {
    QE_COMPONENT(CItemName, qe::Component)
  public:
    std::string p_ItemName;
    std::string p_SoundName;
};
