// Profile flags on the engine's preference store; each save is written to disk at once.
#include "game/config/GameProfileABC.h"

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"

namespace {
// Flags and event marks go straight to the current engine's preference store, while the save event
// lives here, in state fetched through that engine. The enum overloads turn a member into its key
// and pass it to the text ones, so both reach the same entry.
struct ProfileState {
    ProfileHandle onsave;
};
}  // namespace

std::string GameProfileABC::KeyOf(PROFILE_BOOL_ABC profile) {
    int v = static_cast<int>(profile);
    if (profile == PROFILE_BOOL_ABC::NOMUSIC) return "NOMUSIC";
    if (profile == PROFILE_BOOL_ABC::NOFIRSTPLAY) return "NOFIRSTPLAY";
    // C has the value 4 and A the value 2, so the difference 2 gives "C". A value beyond Z becomes
    // its decimal number.
    int letter = v - static_cast<int>(PROFILE_BOOL_ABC::A);
    if (letter >= 0 && letter < 26) return std::string(1, static_cast<char>('A' + letter));
    return std::to_string(v);
}

ProfileHandle& GameProfileABC::Onsave() {
    return qe::Engine::Current().State<ProfileState>().onsave;
}

void GameProfileABC::SaveProfileBool(PROFILE_BOOL_ABC profile, bool value) {
    SaveProfileBool(KeyOf(profile), value);
}

void GameProfileABC::SaveProfileBool(const std::string& key, bool value) {
    qe::Prefs& prefs = qe::Engine::Current().prefs();
    prefs.SetString(key, value ? "true" : "false");
    prefs.Save();
    ProfileHandle& onsave = Onsave();
    if (!onsave.empty()) onsave.raise();
}

bool GameProfileABC::GetProfileBool(PROFILE_BOOL_ABC profile) {
    return GetProfileBool(KeyOf(profile));
}

bool GameProfileABC::GetProfileBool(const std::string& key) {
    return qe::Engine::Current().prefs().GetString(key, "false") == "true";
}

bool GameProfileABC::GetAnalyticEventStatus(const std::string& eventName) {
    return qe::Engine::Current().prefs().GetInt(eventName, 0) != 0;
}

// Stored as the number 1 or 0, unlike the flags, and without raising Onsave.
void GameProfileABC::SetAnalyticEventStatus(const std::string& eventName, bool status) {
    qe::Prefs& prefs = qe::Engine::Current().prefs();
    prefs.SetInt(eventName, status ? 1 : 0);
    prefs.Save();
}
