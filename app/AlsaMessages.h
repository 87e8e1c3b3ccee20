// Keeps ALSA's own diagnostics off the terminal: on a machine without a sound card the library prints a
// dozen lines of its configuration search before the game can say, once and in its words, that it
// plays silently.
#pragma once

namespace quibo {

// Installs a silent error handler in ALSA if the library is present (looked up at run time, so the game
// has no link dependency on it). Call before SDL's audio starts; harmless when ALSA is absent.
void SilenceAlsaMessages();

}  // namespace quibo
