// The recording file format: a canonical 44-byte header, then little-endian 16-bit samples.
#include "engine/audio/detail/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"

namespace qe {

namespace {
// Streams float audio to disk as it arrives, keeping a provisional header at the front of the
// file. Open writes that header with zero sizes, Write converts and appends blocks, and
// UpdateHeader rewrites the header from framesWritten_ now and then and at Close. The file
// position must be at the end between calls, since Write never seeks.
constexpr uint32_t kHeaderBytes = 44;
// The RIFF sizes are 32-bit: stop short of them rather than write a file nothing can read.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes - 8;

void Put16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
// Shifting puts the low byte first on any host: 48000 (0xBB80) becomes 80 BB 00 00.
void Put32(unsigned char* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
// A chunk's four-letter name, without the terminator its string has.
void PutTag(unsigned char* p, const char* tag) {
    std::copy_n(tag, 4, p);
}

void FillHeader(unsigned char* h, int frequency, int channels, uint32_t dataBytes) {
    PutTag(h, "RIFF");
    // Counts everything after this field: the 36 remaining header bytes plus the samples.
    Put32(h + 4, 36 + dataBytes);
    PutTag(h + 8, "WAVE");
    PutTag(h + 12, "fmt ");
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint16_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(frequency));
    // Bytes per second: 48000 Hz stereo gives 192000, with 4 bytes per frame in the next field.
    Put32(h + 28, static_cast<uint32_t>(frequency * channels * 2));
    Put16(h + 32, static_cast<uint16_t>(channels * 2));
    Put16(h + 34, 16);
    PutTag(h + 36, "data");
    Put32(h + 40, dataBytes);
}
}  // namespace

WavWriter& WavWriter::operator=(WavWriter&& other) noexcept {
    // Without this, a self-move would close the recording in progress.
    if (this == &other) return *this;
    Close();
    // Leaving null behind makes the source's own Close do nothing, so just one writer ever closes
    // the file.
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::exchange(other.path_, {});
    channels_ = std::exchange(other.channels_, 0);
    sampleRate_ = std::exchange(other.sampleRate_, 0);
    framesWritten_ = std::exchange(other.framesWritten_, 0);
    framesInHeader_ = std::exchange(other.framesInHeader_, 0);
    failed_ = std::exchange(other.failed_, false);
    return *this;
}

bool WavWriter::Open(const std::string& path, int frequency, int channels, std::string& error) {
    // Any earlier recording is finished first, even if the new format is then refused.
    Close();
    if (frequency <= 0 || channels < 1 || channels > 2) {
        error = "unsupported format";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    unsigned char header[kHeaderBytes];
    FillHeader(header, frequency, channels, 0);
    if (std::fwrite(header, 1, kHeaderBytes, f) != kHeaderBytes) {
        error = std::strerror(errno);
        std::fclose(f);
        return false;
    }
    // Members change only once the header is written, so a failed Open leaves the writer closed.
    file_ = f;
    path_ = path;
    channels_ = channels;
    framesWritten_ = 0;
    framesInHeader_ = 0;
    failed_ = false;
    sampleRate_ = frequency;
    return true;
}

bool WavWriter::Write(const float* interleaved, size_t frames) {
    if (!file_ || failed_) return false;
    const size_t count = frames * static_cast<size_t>(channels_);
    // A block that would pass the limit is refused whole. In stereo that is 1073741810 frames,
    // about 6.2 hours at 48 kHz.
    if ((framesWritten_ + frames) * channels_ * 2 > kMaxDataBytes) {
        Log::Error("recording " + path_ +
                   " reached the largest size a WAV file can hold; the rest is not written");
        failed_ = true;
        return false;
    }
    std::vector<unsigned char> bytes(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // NaN and infinities become silence, as converting NaN to an integer has no defined
        // result.
        float x = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
        Put16(&bytes[2 * i], static_cast<uint16_t>(v));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        Log::Error("recording " + path_ + " could not be written: " + std::strerror(errno));
        failed_ = true;
        return false;
    }
    framesWritten_ += frames;
    // At 48000 Hz in blocks of 512 frames, this first fires on the 94th block (48128 frames).
    if (framesWritten_ - framesInHeader_ >= static_cast<uint64_t>(sampleRate_) && !UpdateHeader()) {
        Log::Error("recording " + path_ + " could not be written: " + std::strerror(errno));
        failed_ = true;
        return false;
    }
    return true;
}

bool WavWriter::UpdateHeader() {
    unsigned char header[kHeaderBytes];
    FillHeader(header, sampleRate_, channels_, static_cast<uint32_t>(framesWritten_ * channels_ * 2));
    bool ok =
        std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, kHeaderBytes, file_) == kHeaderBytes;
    // The call comes before `&& ok` so that the position returns to the end even when the header
    // write failed.
    ok = std::fseek(file_, 0, SEEK_END) == 0 && ok;
    ok = std::fflush(file_) == 0 && ok;
    if (ok) framesInHeader_ = framesWritten_;
    return ok;
}

bool WavWriter::Close() {
    if (!file_) return true;
    // Runs after a failed Write too, so the header still counts the blocks that were written
    // whole.
    bool ok = UpdateHeader();
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok) Log::Error("recording " + path_ + " could not be completed");
    return ok;
}

}  // namespace qe
