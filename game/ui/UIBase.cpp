// The dialogs' base: no kind and no object of its own.
#include "game/ui/UIBase.h"

#include <stdexcept>

#include "engine/assets/TypeRegistry.h"

QE_REGISTER_COMPONENT(UIBase)

void UIBase::Bind(qe::TypeBuilder<UIBase>&) {}

UIEnum::PANEL_NAME UIBase::Name() const {
    throw std::logic_error("UIBase::Name is not implemented");
}
