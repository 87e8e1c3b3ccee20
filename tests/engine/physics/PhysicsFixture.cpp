// Registration of the contact log the physics tests put on their boxes.
#include "PhysicsFixture.h"

#include "engine/assets/TypeRegistry.h"

namespace qe::test {

QE_REGISTER_COMPONENT(ContactLog)
void ContactLog::Bind(TypeBuilder<ContactLog>&) {}

}  // namespace qe::test
