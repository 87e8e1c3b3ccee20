// Which of SDL's sound backends a start tries. Without a sound card SDL's ALSA backend still reads
// ALSA's whole configuration and loads its plug-ins (the PulseAudio one looks for a server through
// the display) before it fails: about a tenth of a second of a windowed start, for silence anyway.
#pragma once

#include <string>
#include <vector>

namespace quibo {

// True when the kernel's list of sound cards (the text of /proc/asound/cards, `exists` false when
// the file is missing: no ALSA driver at all) names none.
bool NoSoundCards(bool exists, const std::string& cardsText);
// SDL's backends to try, in SDL's order, without ALSA (and sndio, which reaches the sound card
// through it) and without the two that only ever serve on request (writing to a file, and none).
std::string DriversWithoutAlsa(const std::vector<std::string>& available);
// Leaves ALSA out when this machine has no sound card for it, unless the person chose the drivers
// (SDL_AUDIODRIVER). A sound server (PulseAudio, PipeWire) is still tried first, as always.
void SkipAlsaWithoutSoundCards();

}  // namespace quibo
