// Test support lives in its header; this unit keeps the support library non-empty and checks it builds.
#include "TestEngine.h"
