// The way to the goodbye scene once the day's time is up: asked for once, behind the usual fade,
// from the menu at once and from a lesson only when it is finished (or five minutes past the limit).
#pragma once

class DailyLimit {
  public:
    static constexpr const char* kGoodbyeScene = "QuiboABC_Goodbye";
    // A lesson under way may finish, but not for longer than this past the limit.
    static constexpr double kLessonGraceSeconds = 5 * 60;
    // How long a finished lesson's end panel shows before the goodbye, when the limit is reached.
    static constexpr double kEndPanelSeconds = 3.0;

    // Leaves for the goodbye scene when the limit is reached; true when it does (or already asked).
    static bool LeaveIfReached();
    // The goodbye scene is up (or on its way): nothing else may start a lesson.
    static bool Leaving();
    // Called by the goodbye scene when it leaves for the menu again.
    static void Reset();
};
