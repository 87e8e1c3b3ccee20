// The ALSA error handler is process-wide and SDL loads the same libasound.so.2, so setting it on our own
// handle reaches SDL's use of the library too.
#include "app/AlsaMessages.h"

#include <dlfcn.h>

namespace quibo {

namespace {
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
}  // namespace

void SilenceAlsaMessages() {
    // Never closed: the handler must stay installed for as long as SDL may use the library.
    static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaMessage);
}

}  // namespace quibo
