// The grown-ups' data on the engine's preference store: read once per run into the run-long state,
// every number checked on the way in (the file is outside input), written back key by key with a save.
#include "game/config/GrownUps.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace {

// Keeps the grown-ups' settings, the letters' progress and the play time in one GrownUpsState and
// copies them to the preference store. Code that needs this data goes through State(), which loads
// the store on first use and restarts the day's and week's counts when the date changed; Raw()
// does neither. Lasting changes are made in memory, handed to the store by the Write functions and
// put on disk by Save(), before listeners are told. The calendar must be set before the first use
// of State(): without one today is day 0, and counts loaded for another day are cleared.
constexpr int kLetters = 26;
constexpr int kMaxCount = 1000000;  // more lessons than any child plays; keeps sums in an int
constexpr int kSecondsPerDay = 86400;
constexpr double kSaveEverySeconds = 30.0;
constexpr int kMaxExtraMinutes = 24 * 60;

// Keys. The old store (before the version key) held only the profile flags: NOMUSIC, NOFIRSTPLAY
// and Story_<L>, the word a letter's next lesson shows.
constexpr const char* kVersionKey = "GrownUps.Version";
constexpr const char* kMusicVolumeKey = "GrownUps.MusicVolume";
constexpr const char* kVoiceVolumeKey = "GrownUps.VoiceVolume";
constexpr const char* kMusicOnKey = "GrownUps.MusicOn";
constexpr const char* kLetterSoundsKey = "GrownUps.LetterSounds";
constexpr const char* kLetterCaseKey = "GrownUps.LetterCase";
constexpr const char* kDailyLimitKey = "GrownUps.DailyLimitMinutes";
constexpr const char* kDayKey = "Played.Day";
constexpr const char* kDayLessonsKey = "Played.DayLessons";
constexpr const char* kDaySecondsKey = "Played.DaySeconds";
constexpr const char* kDayExtraKey = "Played.DayExtraMinutes";
constexpr const char* kWeekKey = "Played.WeekStartDay";
constexpr const char* kWeekLessonsKey = "Played.WeekLessons";

// Letter 2 with "Words" gives "Progress.C.Words". The index must be 0 to 25.
std::string LetterKey(int letter, const char* what) {
    return std::string("Progress.") + static_cast<char>('A' + letter) + "." + what;
}

// These texts are what the store holds, so they must match the ones CaseFromName compares with.
const char* CaseName(LetterCase c) {
    switch (c) {
        case LetterCase::Capital:
            return "capital";
        case LetterCase::Small:
            return "small";
        case LetterCase::Both:
            break;
    }
    return "both";
}

// A missing or unknown text reads as Both, the default setting.
LetterCase CaseFromName(const std::string& name) {
    if (name == "capital") return LetterCase::Capital;
    if (name == "small") return LetterCase::Small;
    return LetterCase::Both;
}

// Only a strictly nearer choice replaces the best so far, so a tie goes to the smaller one: 25
// lies 5 from both 20 and 30 and gives 20. Anything above 60 gives 60.
int SnapLimit(int minutes) {
    int best = 0;
    for (int choice : GrownUpSettings::kDailyLimitChoices)
        if (std::abs(choice - minutes) < std::abs(best - minutes)) best = choice;
    return best;
}

// Monday of the week of `day`; day 0 (1 January 1970) was a Thursday.
int WeekStart(int day) {
    // The second "+ 7) % 7" is for days before 1970, where the remainder is negative. Day 0 gives
    // 0 - 3 = -3, a Monday; day -4 has remainder -1, which becomes 6, and gives -10.
    return day - (((day + 3) % 7) + 7) % 7;
}

// 'c' and 'C' both give 2, and anything but a letter gives -1, which callers must test before
// indexing. The cast is needed because toupper is undefined for a negative char.
int LetterIndex(char letter) {
    const int upper = std::toupper(static_cast<unsigned char>(letter));
    return upper >= 'A' && upper <= 'Z' ? upper - 'A' : -1;
}

// One per engine run. After loading, these fields are what the game reads; the store only receives
// copies.
struct GrownUpsState {
    bool loaded = false;
    bool readOnly = false;  // the store was written by a newer game
    // The grown-up's own choices. Run overrides are kept apart, so that WriteSettings never puts
    // them in the store.
    GrownUpSettings stored;
    GrownUps::RunOverrides overrides;
    std::array<LetterProgress, kLetters> letters{};
    // The day that dayLessons, dayExtraMinutes and daySeconds belong to; RollOver clears those
    // three when it is no longer today.
    int day = 0, dayLessons = 0, dayExtraMinutes = 0;
    double daySeconds = 0.0;
    int weekStart = 0, weekLessons = 0;
    // Play time counted since the last save; it decides when CountPlayTime saves again.
    double unsavedSeconds = 0.0;
    std::function<int()> calendar;
    GrownUpsChanged changed;
};

// The state without loading or rolling over, for the calendar and the event, which must work
// before the store is read.
GrownUpsState& Raw() {
    return qe::Engine::Current().State<GrownUpsState>();
}

qe::Prefs& Store() {
    return qe::Engine::Current().prefs();
}

// A value outside lo..hi is replaced by the fallback, not moved to the nearest bound: a volume of
// 250 reads as 100 because that is its fallback.
int ReadInt(const char* key, int fallback, int lo, int hi) {
    const int v = Store().GetInt(key, fallback);
    return v < lo || v > hi ? fallback : v;
}

// Old stores said only which word a letter's next lesson shows, set as its second phase began:
// "true" after the first word, "false" after the second (the first came before it). That is all that
// can be carried over; no day was kept.
void MigrateOldFlags(GrownUpsState& s) {
    qe::Prefs& prefs = Store();
    for (int i = 0; i < kLetters; ++i) {
        const std::string key = std::string("Story_") + static_cast<char>('A' + i);
        if (!prefs.HasKey(key)) continue;
        LetterProgress& p = s.letters[static_cast<size_t>(i)];
        // "true" gives one lesson with the first word seen; any other text gives two lessons with
        // both words seen. lastPlayedDay stays -1, as the day is unknown.
        const bool afterFirst = prefs.GetString(key) == "true";
        p.wordSeen = {true, !afterFirst};
        p.lessonsFinished = afterFirst ? 1 : 2;
    }
    if (prefs.GetString("NOMUSIC") == "true") s.stored.musicOn = false;
}

void WriteLetter(const GrownUpsState& s, int i) {
    if (s.readOnly) return;  // not even in memory: another save would carry it to disk
    const LetterProgress& p = s.letters[static_cast<size_t>(i)];
    qe::Prefs& prefs = Store();
    prefs.SetInt(LetterKey(i, "Lessons"), p.lessonsFinished);
    // The two words share one number: 1 for the first, 2 for the second, 3 for both. Load takes
    // the bits apart in the same way.
    prefs.SetInt(LetterKey(i, "Words"), (p.wordSeen[0] ? 1 : 0) | (p.wordSeen[1] ? 2 : 0));
    prefs.SetInt(LetterKey(i, "LastDay"), p.lastPlayedDay);
}

void WriteSettings(const GrownUpsState& s) {
    if (s.readOnly) return;  // not even in memory: another save would carry it to disk
    qe::Prefs& prefs = Store();
    prefs.SetInt(kMusicVolumeKey, s.stored.musicVolume);
    prefs.SetInt(kVoiceVolumeKey, s.stored.voiceVolume);
    prefs.SetInt(kMusicOnKey, s.stored.musicOn ? 1 : 0);
    prefs.SetInt(kLetterSoundsKey, s.stored.letterSounds ? 1 : 0);
    prefs.SetString(kLetterCaseKey, CaseName(s.stored.letterCase));
    prefs.SetInt(kDailyLimitKey, s.stored.dailyLimitMinutes);
}

void WriteDay(const GrownUpsState& s) {
    if (s.readOnly) return;  // not even in memory: another save would carry it to disk
    qe::Prefs& prefs = Store();
    prefs.SetInt(kDayKey, s.day);
    prefs.SetInt(kDayLessonsKey, s.dayLessons);
    // The store gets whole seconds, while the fraction stays in memory and goes on counting during
    // this run.
    prefs.SetInt(kDaySecondsKey, static_cast<int>(s.daySeconds));
    prefs.SetInt(kDayExtraKey, s.dayExtraMinutes);
    prefs.SetInt(kWeekKey, s.weekStart);
    prefs.SetInt(kWeekLessonsKey, s.weekLessons);
}

void Save(GrownUpsState& s) {
    if (s.readOnly) return;
    Store().SetInt(kVersionKey, GrownUps::kVersion);
    Store().Save();
    s.unsavedSeconds = 0.0;
}

void Load(GrownUpsState& s) {
    qe::Prefs& prefs = Store();
    // 0 stands for a store without the version key, either an old one or an empty one.
    const int version = prefs.GetInt(kVersionKey, 0);
    s.readOnly = version > GrownUps::kVersion;
    if (s.readOnly)
        qe::Log::Warning(
            "the grown-ups' settings were written by a newer version of the game: they are "
            "used as they are and not changed on disk");
    // No key of the present format is read here: the state holds its defaults plus whatever
    // MigrateOldFlags carried over.
    if (version == 0) {
        MigrateOldFlags(s);
        WriteSettings(s);
        for (int i = 0; i < kLetters; ++i) WriteLetter(s, i);
        // An empty store stays empty until there is something to keep.
        // Marked at once, so a save from elsewhere never leaves these keys without their version
        // (the next run would take them for an old store and migrate it again).
        prefs.SetInt(kVersionKey, GrownUps::kVersion);
        // An empty store stays empty until there is something to keep.
        if (prefs.HasKey("NOFIRSTPLAY") || prefs.HasKey("NOMUSIC") ||
            std::any_of(s.letters.begin(), s.letters.end(),
                        [](const LetterProgress& p) { return p.played(); }))
            Save(s);
        return;
    }
    GrownUpSettings& g = s.stored;
    g.musicVolume = ReadInt(kMusicVolumeKey, 100, 0, 100);
    g.voiceVolume = ReadInt(kVoiceVolumeKey, 100, 0, 100);
    g.musicOn = ReadInt(kMusicOnKey, 1, 0, 1) == 1;
    g.letterSounds = ReadInt(kLetterSoundsKey, 0, 0, 1) == 1;
    g.letterCase = CaseFromName(prefs.GetString(kLetterCaseKey, "both"));
    // Snapped again after the range check, because the file may hold a number that is not a
    // choice: 17 becomes 15.
    g.dailyLimitMinutes = SnapLimit(ReadInt(kDailyLimitKey, 0, 0, 24 * 60));
    for (int i = 0; i < kLetters; ++i) {
        LetterProgress& p = s.letters[static_cast<size_t>(i)];
        p.lessonsFinished = ReadInt(LetterKey(i, "Lessons").c_str(), 0, 0, kMaxCount);
        const int words = ReadInt(LetterKey(i, "Words").c_str(), 0, 0, 3);
        p.wordSeen = {(words & 1) != 0, (words & 2) != 0};
        p.lastPlayedDay = ReadInt(LetterKey(i, "LastDay").c_str(), -1, -1, 10000000);
    }
    s.day = ReadInt(kDayKey, 0, -10000000, 10000000);
    s.dayLessons = ReadInt(kDayLessonsKey, 0, 0, kMaxCount);
    s.daySeconds = ReadInt(kDaySecondsKey, 0, 0, kSecondsPerDay);
    s.dayExtraMinutes = ReadInt(kDayExtraKey, 0, 0, kMaxExtraMinutes);
    s.weekStart = ReadInt(kWeekKey, 0, -10000000, 10000000);
    s.weekLessons = ReadInt(kWeekLessonsKey, 0, 0, kMaxCount);
}

// The day's and the week's counts start again when the calendar moved on since they were kept.
void RollOver(GrownUpsState& s) {
    const int today = GrownUps::Today();
    // Any difference counts, so a clock set back also starts a new day. Only memory changes here;
    // the store follows with the next WriteDay.
    if (s.day != today) {
        s.day = today;
        s.dayLessons = 0;
        s.daySeconds = 0.0;
        s.dayExtraMinutes = 0;
    }
    if (s.weekStart != WeekStart(today)) {
        s.weekStart = WeekStart(today);
        s.weekLessons = 0;
    }
}

// The way to the state for all code that reads or changes the kept data. Rolling over on each call
// keeps the counts right when the game runs past midnight.
GrownUpsState& State() {
    GrownUpsState& s = Raw();
    if (!s.loaded) {
        s.loaded = true;
        Load(s);
    }
    RollOver(s);
    return s;
}

// Shared path of the setters: change, write, save, then apply to the audio. Each setter raises the
// event itself afterwards, because RaiseChanged is private to GrownUps; listeners therefore find
// the new value already in force.
template <class F>
void ChangeSetting(F&& change) {
    GrownUpsState& s = State();
    change(s);
    WriteSettings(s);
    Save(s);
    GrownUps::ApplySettings();
}

}  // namespace

// Returns a copy with this run's overrides laid over the stored choices. Code that acts on a
// setting should read it here, not from the stored field.
GrownUpSettings GrownUps::Settings() {
    const GrownUpsState& s = State();
    GrownUpSettings g = s.stored;
    if (s.overrides.dailyLimitMinutes) g.dailyLimitMinutes = *s.overrides.dailyLimitMinutes;
    if (s.overrides.letterSounds) g.letterSounds = *s.overrides.letterSounds;
    if (s.overrides.letterCase) g.letterCase = *s.overrides.letterCase;
    return g;
}

void GrownUps::SetMusicVolume(int percent) {
    ChangeSetting([percent](GrownUpsState& s) { s.stored.musicVolume = std::clamp(percent, 0, 100); });
    RaiseChanged();
}

void GrownUps::SetVoiceVolume(int percent) {
    ChangeSetting([percent](GrownUpsState& s) { s.stored.voiceVolume = std::clamp(percent, 0, 100); });
    RaiseChanged();
}

void GrownUps::SetMusicOn(bool on) {
    ChangeSetting([on](GrownUpsState& s) { s.stored.musicOn = on; });
    RaiseChanged();
}

void GrownUps::SetLetterSounds(bool on) {
    ChangeSetting([on](GrownUpsState& s) {
        s.stored.letterSounds = on;
        // Without this reset the run's override would go on hiding the choice just made.
        s.overrides.letterSounds.reset();
    });
    RaiseChanged();
}

void GrownUps::SetLetterCase(LetterCase letterCase) {
    ChangeSetting([letterCase](GrownUpsState& s) {
        s.stored.letterCase = letterCase;
        s.overrides.letterCase.reset();
    });
    RaiseChanged();
}

void GrownUps::SetDailyLimit(int minutes) {
    ChangeSetting([minutes](GrownUpsState& s) {
        s.stored.dailyLimitMinutes = SnapLimit(minutes);
        s.overrides.dailyLimitMinutes.reset();
    });
    RaiseChanged();
}

// Returns a copy; a character that is no letter gives an empty progress rather than an error.
LetterProgress GrownUps::Progress(char letter) {
    const int i = LetterIndex(letter);
    return i < 0 ? LetterProgress{} : State().letters[static_cast<size_t>(i)];
}

int GrownUps::LessonsToday() {
    return State().dayLessons;
}

int GrownUps::LessonsThisWeek() {
    return State().weekLessons;
}

double GrownUps::SecondsPlayedToday() {
    return State().daySeconds;
}

// The old Story_ flags are left in the store, but they do not bring progress back: with the
// version key present, Load no longer migrates them.
void GrownUps::ForgetProgress() {
    GrownUpsState& s = State();
    s.letters = {};
    s.dayLessons = 0;
    s.weekLessons = 0;
    for (int i = 0; i < kLetters; ++i) WriteLetter(s, i);
    WriteDay(s);
    Save(s);
    RaiseChanged();
}

char GrownUps::NextLetterToPlay() {
    const GrownUpsState& s = State();
    for (int i = 0; i < kLetters; ++i)
        if (!s.letters[static_cast<size_t>(i)].played()) return static_cast<char>('A' + i);
    return 'A';
}

bool GrownUps::TimeLimitReached() {
    const GrownUpsState& s = State();
    const int limit = Settings().dailyLimitMinutes;
    // A limit of 20 with 15 extra minutes is reached at 35 * 60 = 2100 seconds, that second
    // included. Extra time does nothing while the limit is 0.
    return limit > 0 && s.daySeconds >= (limit + s.dayExtraMinutes) * 60.0;
}

double GrownUps::SecondsPastLimit() {
    if (!TimeLimitReached()) return 0.0;
    const GrownUpsState& s = State();
    // With a limit of 20, no extra time and 1500 seconds played, this gives 1500 - 1200 = 300.
    return s.daySeconds - (Settings().dailyLimitMinutes + s.dayExtraMinutes) * 60.0;
}

void GrownUps::AllowMoreTime(int minutes) {
    GrownUpsState& s = State();
    const int limit = Settings().dailyLimitMinutes;
    if (limit <= 0) return;
    // From now on, however far past the limit the day already went.
    const int usedMinutes = static_cast<int>(std::ceil(s.daySeconds / 60.0));
    // With a limit of 20 and 32.5 minutes played, usedMinutes is 33 and base is 13; 15 more make
    // 28, so play ends at 48 minutes. Before the limit the difference is negative and base is the
    // extra time already given, so the new minutes add to it.
    const int base = std::max(s.dayExtraMinutes, usedMinutes - limit);
    s.dayExtraMinutes = std::clamp(base + std::max(minutes, 1), 0, kMaxExtraMinutes);
    WriteDay(s);
    Save(s);
    RaiseChanged();
}

void GrownUps::RaiseChanged() {
    GrownUpsChanged& changed = Raw().changed;
    if (!changed.empty()) changed.raise();
}

GrownUpsChanged& GrownUps::OnChanged() {
    return Raw().changed;
}

void GrownUps::SetCalendar(std::function<int()> today) {
    Raw().calendar = std::move(today);
}

int GrownUps::Today() {
    // Must use Raw(): State() calls RollOver, which calls Today(), and would never return.
    const GrownUpsState& s = Raw();
    return s.calendar ? s.calendar() : 0;
}

void GrownUps::SetRunOverrides(const RunOverrides& overrides) {
    GrownUpsState& s = State();
    // Replaces the whole set, so a field left empty here drops an earlier override. The limit
    // below is clamped but not snapped, so 25 stays 25.
    s.overrides = overrides;
    if (s.overrides.dailyLimitMinutes)
        s.overrides.dailyLimitMinutes = std::clamp(*s.overrides.dailyLimitMinutes, 0, 24 * 60);
    RaiseChanged();
}

void GrownUps::ApplySettings() {
    qe::AudioSystem* audio = qe::AudioSystem::Current();
    if (!audio) return;
    const GrownUpSettings g = Settings();
    // Music switched off is sent as volume 0, which leaves the stored percentage ready for when it
    // is switched on again.
    audio->SetBusVolumes(g.voiceVolume / 100.0f, g.musicOn ? g.musicVolume / 100.0f : 0.0f);
}

void GrownUps::LessonFinished(char letter, int wordIndex) {
    const int i = LetterIndex(letter);
    if (i < 0) return;
    GrownUpsState& s = State();
    LetterProgress& p = s.letters[static_cast<size_t>(i)];
    p.lessonsFinished = std::min(p.lessonsFinished + 1, kMaxCount);
    // Another index still counts the lesson but marks no word.
    if (wordIndex == 0 || wordIndex == 1) p.wordSeen[static_cast<size_t>(wordIndex)] = true;
    // State() has just rolled over, so s.day is today.
    p.lastPlayedDay = s.day;
    s.dayLessons = std::min(s.dayLessons + 1, kMaxCount);
    s.weekLessons = std::min(s.weekLessons + 1, kMaxCount);
    WriteLetter(s, i);
    WriteDay(s);
    Save(s);
    RaiseChanged();
}

void GrownUps::CountPlayTime(double seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // times.
    if (!(seconds > 0.0)) return;
    GrownUpsState& s = State();
    // Capped at one day, the highest value Load accepts; a larger one would be read back as 0.
    s.daySeconds = std::min(s.daySeconds + seconds, static_cast<double>(kSecondsPerDay));
    s.unsavedSeconds += seconds;
    if (s.unsavedSeconds >= kSaveEverySeconds) SavePlayTime();
}

void GrownUps::SavePlayTime() {
    GrownUpsState& s = State();
    // Nothing was counted since the last save, so the disk is left alone.
    if (s.unsavedSeconds <= 0.0) return;
    WriteDay(s);
    Save(s);
}
