// What the dialog registry knows of a dialog panel: its kind and the scene object it lives on.
#pragma once

#include "game/base/ENumCollection.h"

namespace qe {
class GameObject;
}

class IPanelBase {
  public:
    virtual ~IPanelBase() = default;
    virtual UIEnum::PANEL_NAME Name() const = 0;
    virtual qe::GameObject* GetGameObject() = 0;
};
