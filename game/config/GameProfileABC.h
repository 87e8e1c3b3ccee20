// The game's persistent yes/no flags, kept as the texts "true" and "false" in the preference store.
#pragma once

#include <string>

#include "engine/core/Event.h"

enum class PROFILE_BOOL_ABC : int {
    NOMUSIC,
    NOFIRSTPLAY,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
};

class GameProfileABC;
using ProfileHandle = qe::Event<GameProfileABC>;

class GameProfileABC {
  public:
    static std::string KeyOf(PROFILE_BOOL_ABC profile);  // the member's name exactly as spelled

    static void SaveProfileBool(PROFILE_BOOL_ABC profile, bool value);
    static void SaveProfileBool(const std::string& key, bool value);
    static bool GetProfileBool(PROFILE_BOOL_ABC profile);
    static bool GetProfileBool(const std::string& key);
    static bool GetAnalyticEventStatus(const std::string& eventName);
    static void SetAnalyticEventStatus(const std::string& eventName, bool status);

    // Raised after every flag save, also when the value did not change.
    static ProfileHandle& Onsave();
};
