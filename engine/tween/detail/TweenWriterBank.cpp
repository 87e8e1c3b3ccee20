// The part of a writer bank that is not a template: reporting a writer that threw.
#include "engine/tween/detail/TweenWriterBank.h"

#include <string>

#include "engine/platform/Log.h"

namespace qe {

void TweenWriterBank::ReportError(const char* what) {
    if (what)
        Log::Error(std::string("a tween stopped by an error: ") + what);
    else
        Log::Error("a tween stopped by an unknown error");
}

}  // namespace qe
