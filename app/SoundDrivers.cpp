// Skipping a sound backend that cannot work on this machine.
#include "app/SoundDrivers.h"

#include <SDL.h>

#include <fstream>
#include <sstream>

namespace quibo {

bool NoSoundCards(bool exists, const std::string& cardsText) {
    if (!exists) return true;
    // Each card's line starts with its number; an empty list says "--- no soundcards ---".
    std::istringstream in(cardsText);
    for (std::string line; std::getline(in, line);) {
        size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos && line[first] >= '0' && line[first] <= '9') return false;
    }
    return true;
}

std::string DriversWithoutAlsa(const std::vector<std::string>& available) {
    std::string out;
    for (const std::string& name : available) {
        // sndio plays through a server that plays through ALSA here (and prints its own failure on
        // the terminal when there is none).
        if (name == "alsa" || name == "sndio" || name == "disk" || name == "dummy") continue;
        out += (out.empty() ? "" : ",") + name;
    }
    return out;
}

void SkipAlsaWithoutSoundCards() {
    if (SDL_getenv("SDL_AUDIODRIVER")) return;  // the person's own choice
    std::ifstream cards("/proc/asound/cards");
    std::ostringstream text;
    if (cards) text << cards.rdbuf();
    if (!NoSoundCards(static_cast<bool>(cards), text.str())) return;
    const int count = SDL_GetNumAudioDrivers();
    std::vector<std::string> available;
    available.reserve(count > 0 ? static_cast<size_t>(count) : 0);
    for (int i = 0; i < count; ++i) available.emplace_back(SDL_GetAudioDriver(i));
    std::string drivers = DriversWithoutAlsa(available);
    // With nothing left SDL would try its whole list again: then leave it be.
    if (!drivers.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.c_str());
}

}  // namespace quibo
