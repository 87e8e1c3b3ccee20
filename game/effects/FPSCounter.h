// A component that may sit on an object and does nothing: kept so scenes that carry it load cleanly.
#pragma once

#include "engine/core/ComponentType.h"

class FPSCounter : public qe::Component {
    QE_COMPONENT(FPSCounter, qe::Component)
};
