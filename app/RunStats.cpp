// The run's figures and their report.
#include "app/RunStats.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quibo {

// Appends one entry to each of five parallel vectors, so an index means the same frame in them
// all. AddLoadWork reads the last entries, so it has to follow the AddFrame of its own frame.
void RunStats::AddFrame(double updateSeconds, double renderSeconds, int drawCalls, int hiddenDraws) {
    update_.push_back(std::max(updateSeconds, 0.0));
    render_.push_back(std::max(renderSeconds, 0.0));
    // Each part is clamped before the sum, so the whole stays equal to the two stored parts: -1 ms
    // and 5 ms give 5 ms, not 4.
    whole_.push_back(std::max(updateSeconds, 0.0) + std::max(renderSeconds, 0.0));
    drawCalls_.push_back(drawCalls);
    hidden_.push_back(hiddenDraws);
}

// Takes its update and drawing times from the frame AddFrame stored last. Frames that loaded
// nothing count too: they can still hold the longest update or the longest frame.
void RunStats::AddLoadWork(double buildSeconds, double templateSeconds, double resourceSeconds,
                           double soundSeconds, const std::string& loadedScene) {
    // Without a stored frame, size() - 1 would wrap and back() would be undefined.
    if (update_.empty()) return;
    Load now{update_.size() - 1,
             loadedScene,
             update_.back(),
             render_.back(),
             std::max(buildSeconds, 0.0),
             std::max(templateSeconds, 0.0),
             std::max(resourceSeconds, 0.0),
             std::max(soundSeconds, 0.0)};
    // The records start with an update of -1, so even a first frame of 0 s replaces them. The
    // strict comparison keeps the earlier of two equal frames.
    if (now.update > longestUpdate_.update) longestUpdate_ = now;
    // Set before the longest-frame check below, so a loading frame that is itself the longest is
    // put down to the scene it loaded, 0 frames after the load.
    if (!loadedScene.empty()) {
        scene_ = loadedScene;
        sceneFrame_ = now.frame;
    }
    if (now.update + now.render > longestFrame_.update + longestFrame_.render) {
        longestFrame_ = now;
        // now.scene is empty on a frame without a load; the report wants the scene last loaded.
        // With a load at index 120 and the longest frame at 150, the distance below is 30.
        longestFrame_.scene = scene_;
        longestFrameAfterLoad_ = now.frame - sceneFrame_;
    }
    if (loadedScene.empty()) return;
    ++loads_;
    if (now.update > longestLoad_.update) longestLoad_ = now;
}

void RunStats::SetAudio(const qe::Mixer::CallbackStats& callbacks, const std::string& device, bool ownClock) {
    audio_ = callbacks;
    audioDevice_ = device;
    audioOwnClock_ = ownClock;
}

// Takes its values by copy because nth_element reorders them, while the stored vectors must stay
// in frame order.
double RunStats::Percentile(std::vector<double> values, double percent) {
    if (values.empty()) return 0.0;
    // Nearest rank: the smallest value that at least `percent` of the values do not exceed.
    double rank = std::ceil(std::clamp(percent, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
    // Turns the rank from 1 into an index from 0: 50 percent of 5 values gives 2.5, rank 3, index
    // 2. Percent 0 gives rank 0, which must not be decremented as an unsigned number, so it takes
    // the smallest value.
    size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
    return values[index];
}

long RunStats::PeakResidentKilobytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return usage.ru_maxrss;  // kilobytes on Linux
}

long RunStats::CurrentResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    // The second field counts resident pages, not bytes: with 4096-byte pages, 250 pages make 1000
    // kilobytes. A line that does not yield both numbers gives 0.
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

std::string RunStats::Report(double gameSeconds, double wallSeconds, long peakKilobytes) const {
    std::string out;
    char line[256];
    std::snprintf(line, sizeof line, "stats: %zu frames, %.2f s of game time in %.2f s\n", whole_.size(),
                  gameSeconds, wallSeconds);
    out += line;
    out += "  frame time (ms)     p50      p90      p99      max\n";
    // Each percentile is taken over its own vector, so the rows need not add up: the p99 of the
    // whole frame can belong to another frame than the p99 of update or render. Percentile 100 is
    // the maximum.
    auto row = [&](const char* what, const std::vector<double>& v) {
        std::snprintf(line, sizeof line, "    %-14s %8.2f %8.2f %8.2f %8.2f\n", what, Percentile(v, 50) * 1e3,
                      Percentile(v, 90) * 1e3, Percentile(v, 99) * 1e3, Percentile(v, 100) * 1e3);
        out += line;
    };
    row("update", update_);
    row("render", render_);
    row("whole frame", whole_);
    // Still -1 when SetFirstFrameSeconds was not called; the line is then left out.
    if (firstFrameSeconds_ >= 0.0) {
        std::snprintf(line, sizeof line, "  first frame: %.1f ms from the start\n", firstFrameSeconds_ * 1e3);
        out += line;
    }
    // A negative update means AddLoadWork has recorded no frame. Frames are stored from 0 and
    // printed from 1.
    if (longestUpdate_.update >= 0.0) {
        const Load& u = longestUpdate_;
        std::snprintf(
            line, sizeof line,
            "  longest update: %.2f ms, frame %zu%s%s (scene built %.2f ms, templates %.2f ms, resources "
            "read %.2f ms, sounds %.2f ms)\n",
            u.update * 1e3, u.frame + 1, u.scene.empty() ? "" : ", loading ", u.scene.c_str(), u.build * 1e3,
            u.templates * 1e3, u.resources * 1e3, u.sound * 1e3);
        out += line;
    }
    if (longestFrame_.update >= 0.0) {
        std::snprintf(
            line, sizeof line,
            "  longest frame: %.2f ms (update %.2f, drawing %.2f), frame %zu, in %s, %zu frames after "
            "it loaded\n",
            (longestFrame_.update + longestFrame_.render) * 1e3, longestFrame_.update * 1e3,
            longestFrame_.render * 1e3, longestFrame_.frame + 1,
            longestFrame_.scene.empty() ? "no scene" : longestFrame_.scene.c_str(), longestFrameAfterLoad_);
        out += line;
    }
    // The first load always beats the initial -1, so a count above 0 means longestLoad_ is filled.
    if (loads_ > 0) {
        const Load& l = longestLoad_;
        std::snprintf(
            line, sizeof line,
            "  scene loads: %d; the longest, %s at frame %zu: update %.2f ms (scene built %.2f ms, "
            "templates %.2f ms, resources read %.2f ms, sounds %.2f ms, some of these inside the others), "
            "drawn in %.2f ms\n",
            loads_, l.scene.c_str(), l.frame + 1, l.update * 1e3, l.build * 1e3, l.templates * 1e3,
            l.resources * 1e3, l.sound * 1e3, l.render * 1e3);
        out += line;
    }
    std::snprintf(line, sizeof line, "  decoded sound: at most %.1f MB at once, %.1f MB at the end\n",
                  static_cast<double>(decodedPeak_) / (1024.0 * 1024.0),
                  static_cast<double>(decodedEnd_) / (1024.0 * 1024.0));
    out += line;
    std::snprintf(line, sizeof line, "  textures: at most %.1f MB at once, %.1f MB at the end\n",
                  static_cast<double>(texturePeak_) / (1024.0 * 1024.0),
                  static_cast<double>(textureEnd_) / (1024.0 * 1024.0));
    out += line;
    std::snprintf(line, sizeof line,
                  "  draw calls per frame: p50 %.0f, max %.0f (hidden under opaque layers: p50 %.0f)\n",
                  Percentile(drawCalls_, 50), Percentile(drawCalls_, 100), Percentile(hidden_, 50));
    out += line;
    std::snprintf(line, sizeof line, "  peak memory: %.1f MB resident\n",
                  static_cast<double>(peakKilobytes) / 1024.0);
    out += line;
    // Also the branch taken when SetAudio was never called, with an empty device name.
    if (!audioOwnClock_) {
        out += "  audio: " + audioDevice_ + " device, driven by the game's clock: no callbacks to time\n";
    } else {
        std::snprintf(line, sizeof line,
                      "  audio: %llu callbacks, %llu late, %llu too long (longest mix %.2f ms, longest gap "
                      "%.2f ms, of %.2f ms buffers)\n",
                      static_cast<unsigned long long>(audio_.callbacks),
                      static_cast<unsigned long long>(audio_.late),
                      static_cast<unsigned long long>(audio_.tooLong), audio_.longestMixSeconds * 1e3,
                      audio_.longestGapSeconds * 1e3, audio_.bufferSeconds * 1e3);
        out += line;
    }
    return out;
}

}  // namespace quibo
