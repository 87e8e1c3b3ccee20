// What a grown-up sets and sees behind the gate: the settings, each letter's progress, the time played
// today and the daily limit. All of it lives in the preference store; a change applies and saves at once.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/core/Event.h"

enum class LetterCase : int { Capital, Small, Both };

struct GrownUpSettings {
    // The daily limits a grown-up can choose, in minutes; 0 is no limit.
    static constexpr std::array<int, 7> kDailyLimitChoices{0, 10, 15, 20, 30, 45, 60};

    int musicVolume = 100;  // percent, 0..100
    int voiceVolume = 100;  // voices and effects, percent, 0..100
    bool musicOn = true;
    bool letterSounds = false;  // the pieces say the letter's sound instead of its name
    LetterCase letterCase = LetterCase::Both;
    int dailyLimitMinutes = 0;  // one of kDailyLimitChoices
};

struct LetterProgress {
    int lessonsFinished = 0;
    std::array<bool, 2> wordSeen{};  // each of the letter's two words, over all its lessons
    // Local calendar day (days since 1970-01-01) of the last finished lesson; -1: never, or only before
    // the game kept dates (a store from then is carried over with its words but without days).
    int lastPlayedDay = -1;

    bool played() const { return lessonsFinished > 0; }
    bool bothWordsSeen() const { return wordSeen[0] && wordSeen[1]; }
};

class GrownUps;
using GrownUpsChanged = qe::Event<GrownUps>;

class GrownUps {
  public:
    // Every setter clamps or snaps its value, applies it to what is playing now and saves the store.
    static GrownUpSettings Settings();
    static void SetMusicVolume(int percent);
    static void SetVoiceVolume(int percent);
    static void SetMusicOn(bool on);
    static void SetLetterSounds(bool on);
    static void SetLetterCase(LetterCase letterCase);
    static void SetDailyLimit(int minutes);  // snapped to the nearest of kDailyLimitChoices

    // Progress, counted only from lessons the child finished. `letter` is 'A'..'Z' (either case).
    static LetterProgress Progress(char letter);
    static int LessonsToday();
    static int LessonsThisWeek();  // since Monday
    static double SecondsPlayedToday();
    // Every letter, and today's and this week's lesson counts; today's played time stays, so that
    // forgetting never lifts the daily limit.
    static void ForgetProgress();
    // The first letter from A that no finished lesson covers yet; 'A' once every letter has one.
    static char NextLetterToPlay();

    // The daily limit: reached once today's played time passes the limit plus any time a grown-up
    // allowed; never while the limit is off.
    static bool TimeLimitReached();
    // A grown-up behind the gate gives `minutes` more from now, for today only.
    static void AllowMoreTime(int minutes = 15);

    // Raised after any setting or the progress changed, so a panel on screen can redraw.
    static GrownUpsChanged& OnChanged();

    // The local calendar day, which only the app can read from the wall clock; without one the run
    // stays on day 0 (tests set their own).
    static void SetCalendar(std::function<int()> today);
    static int Today();

    // ---- for the game itself, not the corner ------------------------------------------------------

    // Settings a deployment gives on the command line: they hold for this run and are never saved,
    // so a parent's own choice stays in the store; a grown-up who changes one in the corner takes it
    // over (and that is saved). A run limit may be any whole number of minutes from 1 on; 0 is off.
    struct RunOverrides {
        std::optional<int> dailyLimitMinutes;
        std::optional<bool> letterSounds;
        std::optional<LetterCase> letterCase;
    };
    static void SetRunOverrides(const RunOverrides& overrides);

    // Pushes the volumes to the audio system; every scene with sounds calls it as it starts, so the
    // first sound of a run is already heard at the grown-up's volume.
    static void ApplySettings();
    // A lesson showed its end panel: the child finished `letter` with its word `wordIndex` (0 or 1).
    static void LessonFinished(char letter, int wordIndex);
    // Game time of a lesson or the menu (scaled, so nothing counts while the game is paused). Kept
    // in memory and saved every half minute, at each finished lesson and by SavePlayTime.
    static void CountPlayTime(double seconds);
    static void SavePlayTime();
    // Seconds of play since the limit was reached; 0 while it is not.
    static double SecondsPastLimit();
    // The store's keys for the grown-ups' data carry this version; a store with a higher one was
    // written by a newer game and is read but never written.
    static constexpr int kVersion = 1;

  private:
    static void RaiseChanged();
};
