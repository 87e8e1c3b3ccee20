// Registration of the components the UI input tests put under the pointer.
#include "UiInputFixture.h"

#include "engine/assets/TypeRegistry.h"

using qe::test::UiTestDragged;
using qe::test::UiTestWorldTarget;
QE_REGISTER_COMPONENT_NAMED(UiTestWorldTarget, "UiTestWorldTarget")
QE_REGISTER_COMPONENT_NAMED(UiTestDragged, "UiTestDragged")
void UiTestWorldTarget::Bind(qe::TypeBuilder<UiTestWorldTarget>&) {}
void UiTestDragged::Bind(qe::TypeBuilder<UiTestDragged>&) {}
