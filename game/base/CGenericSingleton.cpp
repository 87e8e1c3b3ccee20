// The load-type field shared by every generic singleton.
#include "game/base/CGenericSingleton.h"

#include "engine/assets/TypeRegistry.h"

// Holds the choice, made per object, of whether a singleton survives scene loads, and applies it
// when SetOnLoadType is called.
QE_REGISTER_COMPONENT(CGenericSingletonBase)

void CGenericSingletonBase::Bind(qe::TypeBuilder<CGenericSingletonBase>& t) {
    t.Field("p_OnLoadType", &CGenericSingletonBase::p_OnLoadType);
}

void CGenericSingletonBase::SetOnLoadType() {
    if (p_OnLoadType == OnLoadType::DO_NOT_DESTROY) qe::DontDestroyOnLoad(gameObject());
}

namespace {
// Evaluated at start-up for its side effect: it ties the value names to their numbers.
[[maybe_unused]] const bool kNames = [] {
    qe::RegisterEnumNames(typeid(CGenericSingletonBase::OnLoadType), {{"DESTROY", 0}, {"DO_NOT_DESTROY", 1}});
    return true;
}();
}  // namespace
