// The background decoder: a queue under one lock, the jobs taken out of it while they are decoded.
#include "engine/audio/detail/ClipDecoder.h"

#include <algorithm>

#include "engine/assets/Json.h"

namespace qe {

ClipDecoder::~ClipDecoder() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    // Whoever still waits for these is told they are over, with what they have.
    for (auto& job : queue_)
        job->pcm->Finish(job->written, "was not decoded to its end before the game ended");
}

void ClipDecoder::Add(std::string file, std::shared_ptr<ClipPcm> pcm, bool urgent) {
    auto job = std::make_unique<Job>();
    job->file = std::move(file);
    job->pcm = std::move(pcm);
    job->urgent = urgent;
    {
        std::lock_guard lock(mutex_);
        if (urgent)
            queue_.push_front(std::move(job));
        else
            queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void ClipDecoder::Hurry(const ClipPcm* pcm) {
    std::lock_guard lock(mutex_);
    if (pcm == inHand_) inHandUrgent_ = true;
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j->pcm.get() == pcm; });
    if (it == queue_.end()) return;
    (*it)->urgent = true;
    if (it == queue_.begin()) return;
    std::unique_ptr<Job> job = std::move(*it);
    queue_.erase(it);
    queue_.push_front(std::move(job));
}

void ClipDecoder::Help(const ClipPcm* pcm, int64_t frames) {
    auto enough = [&] { return pcm->complete() || (pcm->opened() && pcm->readyFrames() >= frames); };
    if (enough()) return;
    std::unique_ptr<Job> job;
    {
        std::lock_guard lock(mutex_);
        auto it =
            std::find_if(queue_.begin(), queue_.end(), [&](const auto& j) { return j->pcm.get() == pcm; });
        if (it != queue_.end()) {
            job = std::move(*it);
            queue_.erase(it);
        }
    }
    if (!job) {
        pcm->WaitFor(frames);
        return;
    }
    bool over = false;
    while (!over && !enough()) over = Step(*job);
    if (over) return;
    job->urgent = true;
    {
        std::lock_guard lock(mutex_);
        queue_.push_front(std::move(job));
    }
    wake_.notify_one();
}

bool ClipDecoder::Step(Job& job) {
    ClipPcm& pcm = *job.pcm;
    if (pcm.abandoned.load(std::memory_order_relaxed)) {
        pcm.Finish(job.written, "was let go before it was decoded");
        return true;
    }
    if (!job.stream) {
        // Reading the file and opening its stream (every check, and the decoder's own tables) is a
        // good part of a short clip's cost: here, not on the game's thread.
        std::string bytes, error;
        if (ReadFileBytes(job.file, bytes, audio_limits::kMaxFileBytes, error))
            job.stream = VorbisStream::Open(std::move(bytes), error);
        if (job.stream && job.stream->declaredFrames() > audio_limits::kMaxFrames)
            error = "holds more than the " + std::to_string(audio_limits::kMaxFrames) +
                    " sample frames a clip may have";
        else if (job.stream && job.stream->declaredFrames() <= 0)
            error = "holds no samples";
        if (!error.empty() || !job.stream) {
            pcm.Finish(0, error.empty() ? "cannot be decoded" : error);
            return true;
        }
        pcm.Open(job.stream->channels(), job.stream->frequency(), job.stream->declaredFrames());
        return false;
    }
    const int64_t room = pcm.capacity() - job.written;
    const int want = static_cast<int>(std::min<int64_t>(room, kTurnFrames));
    int got = want > 0 ? job.stream->Read(pcm.writable() + job.written * pcm.channels(), want) : 0;
    job.written += got;
    pcm.Publish(job.written);
    if (got < want || job.written >= pcm.capacity()) {
        // A stream that ends before its stated length plays what it had; one that would run past it
        // is held to it, since the samples' room was made for that length.
        pcm.Finish(job.written, job.written == 0 ? "holds no samples" : "");
        return true;
    }
    return false;
}

void ClipDecoder::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::unique_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        inHand_ = job->pcm.get();
        inHandUrgent_ = false;
        lock.unlock();
        bool over = Step(*job);
        lock.lock();
        inHand_ = nullptr;
        job->urgent = job->urgent || inHandUrgent_;
        // Unfinished, it waits behind the others for its next turn, unless it is about to be heard.
        if (!over) {
            auto behind = job->urgent ? std::find_if(queue_.begin(), queue_.end(),
                                                     [](const auto& j) { return !j->urgent; })
                                      : queue_.end();
            queue_.insert(behind, std::move(job));
        }
    }
}

}  // namespace qe
