// Registration of the do-nothing frame counter.
#include "game/effects/FPSCounter.h"

#include "engine/assets/TypeRegistry.h"

QE_REGISTER_COMPONENT(FPSCounter)

void FPSCounter::Bind(qe::TypeBuilder<FPSCounter>&) {}
