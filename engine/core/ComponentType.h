// What a component header needs to declare its type: the QE_COMPONENT line. The binding table itself
// (TypeBuilder, the codecs, JSON) is only needed where the table is written, in the component's .cpp,
// through engine/assets/TypeRegistry.h.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace qe {

struct TypeInfo;
template <class Self>
class TypeBuilder;

}  // namespace qe

// In a component class body: declares its type information and binding table.
#define QE_COMPONENT(Self, Base)                     \
  public:                                            \
    using Super = Base;                              \
    static const ::qe::TypeInfo& StaticType();       \
    const ::qe::TypeInfo& GetType() const override { \
        return StaticType();                         \
    }                                                \
    static void Bind(::qe::TypeBuilder<Self>& type);
