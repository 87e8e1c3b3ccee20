// Clip loading: reads the file under a size cap and picks the decoder from the first bytes; file
// clips decode on first use through the engine's background decoder, and the least recently played
// of them let go of their samples when the engine's decoded sound passes its budget.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/assets/Json.h"
#include "engine/assets/detail/LoadProfile.h"
#include "engine/audio/detail/ClipDecoder.h"
#include "engine/audio/detail/VorbisDecoder.h"
#include "engine/audio/detail/WavDecoder.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace qe {

struct AudioClip::Lazy {
    std::string file;
    std::shared_ptr<ClipPcm> pcm;  // null while not in memory
    int channels = 0;
    int frequency = 0;
    int64_t frames = -1;  // unknown until the stream was first opened
    bool failed = false;
    bool registered = false;  // listed among the engine's decoded clips
    uint64_t lastUse = 0;

    // Queues the file for decoding, unless its samples are there. False once the file has failed.
    bool Start(bool urgent);
    // Fills in channels, rate and length, waiting for the stream to be opened if it must.
    bool KnowShape();
    void Fail(const std::string& reason) {
        failed = true;
        frames = 0;
        // Said before the samples go: the reason may be theirs.
        Log::Error("audio clip " + file + " " + reason);
        pcm.reset();
    }
};

namespace {

// The engine's file clips with samples in memory, and the thread that decodes them.
struct DecodedClips {
    std::vector<std::weak_ptr<AudioClip::Lazy>> resident;
    uint64_t uses = 0;
    ClipDecoder decoder;
};

DecodedClips* CurrentDecodedClips() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->State<DecodedClips>() : nullptr;
}

}  // namespace

bool AudioClip::Lazy::Start(bool urgent) {
    if (failed) return false;
    DecodedClips* clips = CurrentDecodedClips();
    if (pcm) {
        if (urgent && !pcm->complete() && clips) clips->decoder.Hurry(pcm.get());
        return true;
    }
    LoadProfile::Timer timer(&LoadProfile::soundSeconds);
    pcm = std::make_shared<ClipPcm>();
    if (clips) {
        clips->decoder.Add(file, pcm, urgent);
        return true;
    }
    // Without an engine there is no background thread to hand it to.
    std::string bytes, error;
    std::unique_ptr<VorbisStream> stream;
    if (ReadFileBytes(file, bytes, audio_limits::kMaxFileBytes, error))
        stream = VorbisStream::Open(std::move(bytes), error);
    if (stream && (stream->declaredFrames() <= 0 || stream->declaredFrames() > audio_limits::kMaxFrames))
        error = "holds no samples or more than a clip may have";
    if (!error.empty() || !stream) {
        Fail(error);
        return false;
    }
    pcm->Open(stream->channels(), stream->frequency(), stream->declaredFrames());
    int64_t got = stream->Read(pcm->writable(), static_cast<int>(stream->declaredFrames()));
    pcm->Publish(got);
    pcm->Finish(got, got == 0 ? "holds no samples" : "");
    return true;
}

bool AudioClip::Lazy::KnowShape() {
    if (frames >= 0) return true;
    if (!pcm && !Start(true)) return false;
    // The shape comes with the stream's opening, which the decoder does first.
    NeedFrames(*pcm, 0);
    if (!pcm->opened()) {
        Fail(pcm->error());
        return false;
    }
    channels = pcm->channels();
    frequency = pcm->frequency();
    frames = pcm->frames();
    return true;
}

AudioClip::AudioClip(std::string name, PcmBuffer pcm)
    : name_(std::move(name)), whole_(std::make_shared<ClipPcm>(std::move(pcm))) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<Lazy> lazy)
    : name_(std::move(name)), lazy_(std::move(lazy)) {}

AudioClip::~AudioClip() {
    // A decode still running for nobody may stop early.
    if (lazy_ && lazy_->pcm && !lazy_->pcm->complete()) lazy_->pcm->abandoned = true;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string_view bytes, std::string name,
                                                std::string& error) {
    PcmBuffer pcm;
    bool ok;
    // The size test must come first because memcmp reads four bytes; shorter input falls through
    // to the error branch.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
        ok = DecodeVorbis(bytes, pcm, error);
    else if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        ok = DecodeWav(bytes, pcm, error);
    else {
        error = "is neither Ogg Vorbis nor WAV";
        ok = false;
    }
    if (!ok) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<float> interleaved) {
    // Readers index by frame × channels, so a partial last frame is refused: 7 stereo samples
    // throw, 8 make 4 frames.
    if (channels < 1 || channels > audio_limits::kMaxChannels || frequency <= 0 || interleaved.empty() ||
        interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument("AudioClip::FromSamples: bad shape for '" + name + "'");
    PcmBuffer pcm;
    pcm.channels = channels;
    pcm.frequency = frequency;
    pcm.frames = static_cast<int64_t>(interleaved.size() / static_cast<size_t>(channels));
    pcm.samples = std::move(interleaved);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, const std::string& name) {
    // Only the first bytes now: a scene names many clips and plays a few of them.
    char head[4] = {};
    {
        std::ifstream in(file, std::ios::binary);
        in.read(head, sizeof head);
        if (in.gcount() == static_cast<std::streamsize>(sizeof head) && std::memcmp(head, "OggS", 4) == 0) {
            auto lazy = std::make_shared<Lazy>();
            lazy->file = file;
            return std::shared_ptr<AudioClip>(new AudioClip(name, std::move(lazy)));
        }
    }
    std::string bytes, error;
    std::shared_ptr<AudioClip> clip;
    if (ReadFileBytes(file, bytes, audio_limits::kMaxFileBytes, error)) clip = FromBytes(bytes, name, error);
    if (!clip) Log::Error("audio clip " + file + " " + error);
    return clip;
}

std::shared_ptr<const ClipPcm> AudioClip::Pcm() const {
    if (!lazy_) return whole_;
    Lazy& lazy = *lazy_;
    if (!lazy.Start(true)) return nullptr;
    if (DecodedClips* clips = CurrentDecodedClips()) {
        lazy.lastUse = ++clips->uses;
        if (!lazy.registered) {
            clips->resident.push_back(lazy_);
            lazy.registered = true;
        }
    }
    return lazy.pcm;
}

void AudioClip::Prefetch() const {
    if (!lazy_ || lazy_->pcm || lazy_->failed) return;
    if (!lazy_->Start(false)) return;
    if (DecodedClips* clips = CurrentDecodedClips()) {
        // Asked for ahead counts as a use: the next trim must not take it before it is heard.
        lazy_->lastUse = ++clips->uses;
        if (!lazy_->registered) {
            clips->resident.push_back(lazy_);
            lazy_->registered = true;
        }
    }
}

bool AudioClip::decoded() const {
    return lazy_ ? lazy_->pcm != nullptr : true;
}

int AudioClip::samples() const {
    if (!lazy_) return static_cast<int>(whole_->frames());
    if (lazy_->pcm && lazy_->pcm->opened()) return static_cast<int>(lazy_->pcm->frames());
    return lazy_->KnowShape() ? static_cast<int>(lazy_->frames) : 0;
}

int AudioClip::frequency() const {
    if (!lazy_) return whole_->frequency();
    return lazy_->KnowShape() ? lazy_->frequency : 0;
}

int AudioClip::channels() const {
    if (!lazy_) return whole_->channels();
    return lazy_->KnowShape() ? lazy_->channels : 0;
}

bool AudioClip::failed() const {
    return lazy_ && lazy_->failed;
}

float AudioClip::length() const {
    const int rate = frequency();
    return rate > 0 ? static_cast<float>(static_cast<double>(samples()) / rate) : 0.0f;
}

float AudioClip::Sample(int frame, int channel) const {
    std::shared_ptr<const ClipPcm> pcm = Pcm();
    if (!pcm) return 0.0f;
    NeedFrames(*pcm, static_cast<int64_t>(frame) + 1);
    if (frame < 0 || frame >= pcm->readyFrames() || channel < 0 || channel >= pcm->channels()) return 0.0f;
    return pcm->Sample(static_cast<size_t>(frame) * pcm->channels() + channel);
}

void AudioClip::NeedFrames(const ClipPcm& pcm, int64_t frames) {
    if (pcm.complete() || (pcm.opened() && pcm.readyFrames() >= frames)) return;
    LoadProfile::Timer timer(&LoadProfile::soundSeconds);
    if (DecodedClips* clips = CurrentDecodedClips())
        clips->decoder.Help(&pcm, frames);
    else
        pcm.WaitFor(frames);
}

void AudioClip::KeepDecodedWithin(size_t bytes) {
    DecodedClips* clips = CurrentDecodedClips();
    if (!clips) return;
    auto& list = clips->resident;
    size_t total = 0;
    for (auto it = list.begin(); it != list.end();) {
        std::shared_ptr<Lazy> lazy = it->lock();
        if (!lazy || !lazy->pcm) {
            if (lazy) lazy->registered = false;
            it = list.erase(it);
            continue;
        }
        // A decode that stopped short says so once, here on the game's thread.
        if (lazy->pcm->complete() && !lazy->pcm->error().empty() && lazy->pcm->readyFrames() == 0) {
            lazy->Fail(lazy->pcm->error());
            lazy->registered = false;
            it = list.erase(it);
            continue;
        }
        total += lazy->pcm->bytes();
        ++it;
    }
    if (total <= bytes) return;
    // Oldest use first; a clip a voice still plays, or still being decoded, stays.
    std::vector<std::shared_ptr<Lazy>> byAge;
    for (auto& weak : list)
        if (auto lazy = weak.lock()) byAge.push_back(std::move(lazy));
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    for (auto& lazy : byAge) {
        if (total <= bytes) break;
        if (!lazy->pcm->complete() || lazy->pcm.use_count() > 1) continue;
        total -= lazy->pcm->bytes();
        lazy->pcm.reset();
    }
}

}  // namespace qe
