// The common base of the overlay's dialogs. A dialog that forgets to say what it is fails loudly
// rather than passing for some other kind.
#pragma once

#include "engine/core/ComponentType.h"
#include "game/ui/IPanelBase.h"

class UIBase : public qe::Component, public IPanelBase {
    QE_COMPONENT(UIBase, qe::Component)
  public:
    // Throws std::logic_error: every dialog overrides it.
    UIEnum::PANEL_NAME Name() const override;
    qe::GameObject* GetGameObject() override { return nullptr; }
};
