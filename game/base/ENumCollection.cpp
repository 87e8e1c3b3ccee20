// Names of the shared enumeration values, and their registration for data files.
#include "game/base/ENumCollection.h"

#include "engine/assets/TypeRegistry.h"

// Gives the shared enumeration values their text and, while the program starts up, registers the
// same names with their numbers for data files. The names stand both in the Name functions and in
// the registration lists, so a new value has to be added in both.
const char* ENumCollection::Name(SceneTransitionType t) {
    switch (t) {
        case SceneTransitionType::Rainbow:
            return "Rainbow";
        case SceneTransitionType::Windscreen:
            return "Windscreen";
        case SceneTransitionType::Flash:
            return "Flash";
        case SceneTransitionType::Fade:
            return "Fade";
    }
    // Reached only by a number outside the four values, for example one cast from an int.
    return "";
}

const char* ENumCollection::Name(PirateBotAnim a) {
    return a == PirateBotAnim::Bot_Swim_Scare ? "Bot_Swim_Scare" : "Bot_Swim";
}

namespace {
[[maybe_unused]] const bool kEnumNames = [] {
    qe::RegisterEnumNames(typeid(ENumCollection::SceneTransitionType),
                          {{"Rainbow", 0}, {"Windscreen", 1}, {"Flash", 2}, {"Fade", 3}});
    qe::RegisterEnumNames(typeid(ENumCollection::PirateBotAnim), {{"Bot_Swim", 0}, {"Bot_Swim_Scare", 1}});
    qe::RegisterEnumNames(typeid(UIEnum::PANEL_NAME),
                          {{"LOCK_SCREEN", 0}, {"DIALOG_MESSAGE", 1}, {"DIALOG_VERIFY", 2}});
    return true;
}();
}  // namespace
