// One background thread that reads, checks and decodes Vorbis files into their clips' samples, a
// stretch of each waiting file in turn, so that a long song never holds up a short word asked for
// after it. The thread touches nothing but the jobs it is handed: their file, stream and samples.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio/detail/ClipPcm.h"
#include "engine/audio/detail/VorbisDecoder.h"

namespace qe {

class ClipDecoder {
  public:
    struct Job {
        std::string file;
        std::unique_ptr<VorbisStream> stream;  // opened on the first turn
        std::shared_ptr<ClipPcm> pcm;
        int64_t written = 0;
        bool urgent = false;  // keeps its place at the front between turns
    };

    ClipDecoder() = default;
    // Stops after the stretch in hand; streams not decoded to their end are finished as they stand.
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Queues a file to decode into `pcm`; `urgent` puts it first, for a clip that is about to be heard.
    void Add(std::string file, std::shared_ptr<ClipPcm> pcm, bool urgent);
    // Moves the job filling `pcm` to the front, if it waits.
    void Hurry(const ClipPcm* pcm);
    // Returns once `pcm` is opened and holds `frames` frames (or its decoding is over): a job still
    // waiting in the queue is decoded on the calling thread meanwhile, so a caller on the game's
    // thread never depends on when this thread gets a processor; one in hand is waited for.
    void Help(const ClipPcm* pcm, int64_t frames);
    // Frames each turn decodes of one stream before the next waiting one gets its turn.
    static constexpr int kTurnFrames = 8192;

  private:
    void Run();
    // Decodes one turn of `job`; true when the job is over.
    static bool Step(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queue_;
    const ClipPcm* inHand_ = nullptr;  // the samples the thread is decoding into now
    bool inHandUrgent_ = false;
    bool stopping_ = false;
    std::thread thread_;  // started with the first job
};

}  // namespace qe
