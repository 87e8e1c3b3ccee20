// Field table of the vocabulary picture's names.
#include "game/base/CItemName.h"

#include "engine/assets/TypeRegistry.h"

QE_REGISTER_COMPONENT(CItemName)

void CItemName::Bind(qe::TypeBuilder<CItemName>& t) {
    t.Field("p_ItemName", &CItemName::p_ItemName).Field("p_SoundName", &CItemName::p_SoundName);
}
