// The grown-ups' model on a real preference folder: settings kept across runs and clamped from a
// damaged file, an old store carried over, a newer one left alone, the day's and week's counts, the
// daily limit and the time a grown-up allows, and the run's command-line settings never saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioTestSupport.h"
#include "engine/platform/Prefs.h"
#include "game/config/GrownUps.h"

namespace {

// Plays several runs of the game over one preference folder. Restart stands for quitting and
// starting again: it replaces the engine, so what a test reads afterwards has to come from
// prefs.json. Tests prepare old, damaged or newer stores with WriteStore, restart to have them
// read, and then compare the GrownUps results with what is on disk. Days are plain numbers taken
// from day_, so a test moves the calendar by restarting with another day.
class GrownUpsTest : public qe::test::AudioEngineTest {
  protected:
    // A new run on the same preference folder, `day` as its calendar.
    void Restart(int day = 0) {
        // Reset first: assigning directly would build the new engine while the old one still lived
        // on the same folder.
        engine_.reset();
        engine_ = std::make_unique<qe::Engine>(Options());
        // The calendar reads day_ whenever it is asked, so setting the day on the next line is in
        // time.
        GrownUps::SetCalendar([this] { return day_; });
        day_ = day;
    }
    std::string StoreText() {
        std::ifstream in(std::filesystem::path(TempDir()) / "prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteStore(const std::string& json) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a restart reads it.
        std::ofstream(std::filesystem::path(TempDir()) / "prefs.json") << json;
    }
    int day_ = 0;
};

TEST_F(GrownUpsTest, SettingsAreClampedKeptAcrossRunsAndReachTheAudioAtOnce) {
    GrownUps::SetMusicVolume(140);
    EXPECT_EQ(GrownUps::Settings().musicVolume, 100);
    GrownUps::SetMusicVolume(40);
    GrownUps::SetVoiceVolume(-3);
    // No frame runs in between: the setters themselves pass the volume on, turned from percent
    // into a fraction, 40 into 0.4.
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio_->effectsVolume(), 0.0f);
    GrownUps::SetMusicOn(false);
    EXPECT_FLOAT_EQ(audio_->musicVolume(), 0.0f) << "music off is silence, whatever its volume";
    GrownUps::SetLetterSounds(true);
    GrownUps::SetLetterCase(LetterCase::Small);
    struct Snap {
        int asked, kept;
    };
    // The nearest choice is kept: 12 goes to 10 and 13 to 15. 4 becomes 0, which means no limit,
    // and 500 the largest, 60. 33 goes to 30, so 35 is not among the choices.
    for (Snap c : {Snap{0, 0}, Snap{4, 0}, Snap{12, 10}, Snap{13, 15}, Snap{33, 30}, Snap{500, 60}}) {
        GrownUps::SetDailyLimit(c.asked);
        EXPECT_EQ(GrownUps::Settings().dailyLimitMinutes, c.kept) << c.asked;
    }
    GrownUps::SetDailyLimit(20);

    Restart();
    const GrownUpSettings g = GrownUps::Settings();
    EXPECT_EQ(g.musicVolume, 40);
    EXPECT_EQ(g.voiceVolume, 0);
    EXPECT_FALSE(g.musicOn);
    EXPECT_TRUE(g.letterSounds);
    EXPECT_EQ(g.letterCase, LetterCase::Small);
    EXPECT_EQ(g.dailyLimitMinutes, 20);
}

TEST_F(GrownUpsTest, ADamagedOrHostileStoreReadsAsDefaultsWhereItIsOutOfRange) {
    WriteStore(R"({"version":1,"entries":{"GrownUps.Version":{"i":1},"GrownUps.MusicVolume":{"i":900},
        "GrownUps.VoiceVolume":{"i":-5},"GrownUps.LetterCase":{"s":"sideways"},
        "GrownUps.DailyLimitMinutes":{"i":17},"Progress.C.Lessons":{"i":-4},"Progress.C.Words":{"i":99},
        "Played.DaySeconds":{"i":2000000000}}})");
    Restart();
    const GrownUpSettings g = GrownUps::Settings();
    EXPECT_EQ(g.musicVolume, 100);
    // A stored volume out of range falls back to the default, so -5 reads as 100, while
    // SetVoiceVolume(-3) gives 0.
    EXPECT_EQ(g.voiceVolume, 100);
    EXPECT_EQ(g.letterCase, LetterCase::Both);
    EXPECT_EQ(g.dailyLimitMinutes, 15) << "snapped to a choice a grown-up can make";
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 0);
    EXPECT_FALSE(GrownUps::Progress('C').wordSeen[0]);
    EXPECT_EQ(GrownUps::SecondsPlayedToday(), 0.0);
}

TEST_F(GrownUpsTest, AnOldStoreIsCarriedOverOnceAndANewerOneIsNeverWritten) {
    // Before the grown-ups' data the store held the profile flags only.
    WriteStore(R"({"version":1,"entries":{"NOFIRSTPLAY":{"s":"true"},"NOMUSIC":{"s":"true"},
        "Story_C":{"s":"true"},"Story_K":{"s":"false"}}})");
    Restart();
    EXPECT_FALSE(GrownUps::Settings().musicOn);
    // The old story flag flips with each story played: "true" for C means the first word was
    // played, "false" for K means both were. A has no key, so it is unplayed.
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 1);
    EXPECT_EQ(GrownUps::Progress('C').wordSeen, (std::array<bool, 2>{true, false}));
    EXPECT_TRUE(GrownUps::Progress('K').bothWordsSeen());
    EXPECT_FALSE(GrownUps::Progress('A').played());
    EXPECT_EQ(GrownUps::NextLetterToPlay(), 'A');
    // A separate Prefs reads the file itself, not the running engine's copy.
    EXPECT_EQ(qe::Prefs(TempDir()).GetInt("GrownUps.Version"), GrownUps::kVersion) << "migrated on disk";
    GrownUps::LessonFinished('C', 1);
    Restart();
    // One lesson carried over and one finished since; C's old flag must not be counted again.
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 2) << "not migrated a second time";

    // The outer version is the store's format, which this game can read; only the grown-ups' data
    // inside is newer.
    const std::string newer = R"({"version":1,"entries":{"GrownUps.Version":{"i":2},)"
                              R"("GrownUps.MusicVolume":{"i":30},"Story_C":{"s":"true"}}})";
    WriteStore(newer);
    Restart();
    EXPECT_EQ(GrownUps::Settings().musicVolume, 30) << "what this version understands is used";
    GrownUps::SetMusicVolume(80);
    GrownUps::LessonFinished('C', 0);
    GrownUps::CountPlayTime(100);
    GrownUps::SavePlayTime();
    EXPECT_EQ(GrownUps::Settings().musicVolume, 80) << "the change holds for this run";
    engine().prefs().SetString("Story_C", "false");  // another part of the game saves
    // Saving writes the shared store, so grown-ups' changes wrongly put into it would reach the
    // disk here.
    engine().prefs().Save();
    Restart();
    EXPECT_EQ(GrownUps::Settings().musicVolume, 30);
    EXPECT_EQ(qe::Prefs(TempDir()).GetInt("GrownUps.Version"), 2);
    EXPECT_FALSE(qe::Prefs(TempDir()).HasKey("Progress.C.Lessons"));

    // A file whose very format is newer: the store itself keeps it, byte for byte.
    const std::string newerFormat = R"({"version":7,"entries":{"GrownUps.MusicVolume":{"i":30}}})";
    WriteStore(newerFormat);
    Restart();
    GrownUps::SetMusicVolume(70);
    GrownUps::LessonFinished('C', 0);
    // Compared as raw text, since even rewriting the same values could change the bytes.
    EXPECT_EQ(StoreText(), newerFormat);
}

TEST_F(GrownUpsTest, ProgressCountsByLetterByDayAndByWeekAndForgets) {
    // Days count from 1 January 1970, a Thursday: 20817 is 2973 weeks and 6 days later.
    Restart(20817);  // a Wednesday
    GrownUps::LessonFinished('c', 0);
    GrownUps::LessonFinished('C', 1);
    GrownUps::LessonFinished('Z', 0);
    GrownUps::LessonFinished('?', 0);  // not a letter: nothing counts
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 2);
    EXPECT_TRUE(GrownUps::Progress('C').bothWordsSeen());
    EXPECT_EQ(GrownUps::Progress('C').lastPlayedDay, 20817);
    // Small c and capital C count for the same letter; with Z that makes three lessons, and the
    // question mark adds none.
    EXPECT_EQ(GrownUps::LessonsToday(), 3);
    // The first unplayed letter in the alphabet, although C and Z are done; once A and B are
    // played too, it is D.
    EXPECT_EQ(GrownUps::NextLetterToPlay(), 'A');
    GrownUps::LessonFinished('A', 0);
    GrownUps::LessonFinished('B', 0);
    EXPECT_EQ(GrownUps::NextLetterToPlay(), 'D');

    struct Later {
        int day, today, week;
        const char* what;
    };
    // Weeks begin on Monday. Day 20820 is still in the week of 20817, so its five lessons count;
    // 20822 starts a new one.
    for (Later c : {Later{20817, 5, 5, "the same day, after a restart"}, Later{20820, 0, 5, "Saturday"},
                    Later{20822, 0, 0, "next Monday"}}) {
        Restart(c.day);
        EXPECT_EQ(GrownUps::LessonsToday(), c.today) << c.what;
        EXPECT_EQ(GrownUps::LessonsThisWeek(), c.week) << c.what;
    }
    EXPECT_EQ(GrownUps::Progress('C').lessonsFinished, 2) << "letters keep their counts";
    GrownUps::ForgetProgress();
    // Restarted so that the check reads the disk: forgetting must have been saved as well.
    Restart(20822);
    EXPECT_FALSE(GrownUps::Progress('C').played());
    EXPECT_EQ(GrownUps::NextLetterToPlay(), 'A');
}

TEST_F(GrownUpsTest, TheDailyLimitCountsPlayAcrossRunsAndAGrownUpGivesMoreTime) {
    Restart(100);
    GrownUps::SetDailyLimit(10);
    GrownUps::CountPlayTime(9 * 60);
    EXPECT_FALSE(GrownUps::TimeLimitReached());
    Restart(100);
    EXPECT_DOUBLE_EQ(GrownUps::SecondsPlayedToday(), 9 * 60) << "saved every half minute";
    GrownUps::CountPlayTime(60);
    // Nine minutes from the run before and one from this make 600 s, and exactly the limit already
    // counts as reached.
    EXPECT_TRUE(GrownUps::TimeLimitReached());
    GrownUps::CountPlayTime(90);
    EXPECT_DOUBLE_EQ(GrownUps::SecondsPastLimit(), 90);
    // 11.5 minutes round up to 12, so the limit moves to 27 minutes, or 1620 s. After 15 more
    // minutes 1590 s are played, still below it; another minute makes 1650 s and passes it.
    // Rounding down would have ended the time at 1560 s, short of the 15 minutes promised.
    GrownUps::AllowMoreTime(15);  // 11.5 minutes played: at least 15 more, counted in whole minutes
    EXPECT_FALSE(GrownUps::TimeLimitReached());
    GrownUps::CountPlayTime(15 * 60);
    EXPECT_FALSE(GrownUps::TimeLimitReached());
    GrownUps::CountPlayTime(60);
    EXPECT_TRUE(GrownUps::TimeLimitReached());
    Restart(101);
    // The minutes played and the extra time both belonged to day 100, while the limit of 10
    // minutes stays.
    EXPECT_FALSE(GrownUps::TimeLimitReached()) << "a new day starts with nothing played";
    GrownUps::SetDailyLimit(0);
    GrownUps::CountPlayTime(5 * 3600);
    EXPECT_FALSE(GrownUps::TimeLimitReached()) << "no limit";
}

TEST_F(GrownUpsTest, TheRunsOptionsHoldForTheRunOnlyUntilAGrownUpChangesThem) {
    // Saved before the overrides, so that the restart below has a stored value to return to.
    GrownUps::SetDailyLimit(30);
    GrownUps::SetRunOverrides(
        {.dailyLimitMinutes = 1, .letterSounds = true, .letterCase = LetterCase::Capital});
    EXPECT_EQ(GrownUps::Settings().dailyLimitMinutes, 1);
    EXPECT_TRUE(GrownUps::Settings().letterSounds);
    EXPECT_EQ(GrownUps::Settings().letterCase, LetterCase::Capital);
    GrownUps::SetMusicVolume(50);  // another setting saved: the run's ones still are not
    // 61 s passes the run's limit of one minute, not the saved 30, so the override is the one
    // enforced.
    GrownUps::CountPlayTime(61);
    EXPECT_TRUE(GrownUps::TimeLimitReached());
    GrownUps::SetLetterCase(LetterCase::Small);
    EXPECT_EQ(GrownUps::Settings().letterCase, LetterCase::Small) << "the grown-up's choice wins";
    Restart();
    // Only the letter case was changed by a grown-up, so it alone outlives the run; limit and
    // letter sounds return to their stored values.
    EXPECT_EQ(GrownUps::Settings().dailyLimitMinutes, 30);
    EXPECT_FALSE(GrownUps::Settings().letterSounds);
    EXPECT_EQ(GrownUps::Settings().letterCase, LetterCase::Small);
    // Searches the whole file, so the run's letter case cannot have been saved under another key
    // either.
    EXPECT_EQ(StoreText().find("capital"), std::string::npos);
}

}  // namespace
