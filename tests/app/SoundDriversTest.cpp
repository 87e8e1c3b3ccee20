// ALSA is left out only when the kernel lists no sound card, and then every other backend SDL has is
// still tried in its own order, but never the file writer or the silent one, which would pass for a
// sound card.
#include <gtest/gtest.h>

#include "app/SoundDrivers.h"

namespace quibo {
namespace {

TEST(SoundDriversTest, AlsaIsSkippedOnlyWithoutASoundCard) {
    struct Case {
        const char* what;
        bool exists;
        const char* text;
        bool none;
    } cases[] = {
        {"no ALSA driver at all", false, "", true},
        {"an empty list", true, "--- no soundcards ---\n", true},
        {"one card", true,
         " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at "
         "0xf7f10000\n",
         false},
        {"a second card only", true, " 1 [Device         ]: USB-Audio - USB Audio Device\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NoSoundCards(c.exists, c.text), c.none) << c.what;
}

TEST(SoundDriversTest, TheOtherBackendsStayInSdlsOrder) {
    EXPECT_EQ(DriversWithoutAlsa({"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"}),
              "pulseaudio,pipewire,dsp");
    EXPECT_EQ(DriversWithoutAlsa({"alsa", "dummy"}), "");
}

}  // namespace
}  // namespace quibo
