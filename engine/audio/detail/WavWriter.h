// Writes 16-bit PCM WAV files as samples arrive. The header's sizes are brought up to date about once a
// second of sound and on Close, so a run that is killed still leaves a file that plays to near its end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace qe {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter() { Close(); }
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    // A recording can change hands (to the audio of a fresh engine) and goes on where it was.
    WavWriter(WavWriter&& other) noexcept { *this = std::move(other); }
    WavWriter& operator=(WavWriter&& other) noexcept;

    // Creates (or replaces) the file. False, with the reason, when it cannot be written.
    bool Open(const std::string& path, int frequency, int channels, std::string& error);
    // Float samples, interleaved; clamped to [-1, 1] and rounded. False once the file cannot take more.
    bool Write(const float* interleaved, size_t frames);
    // Completes the header; the file is a valid WAV from then on. Safe to call twice.
    bool Close();

    bool isOpen() const { return file_ != nullptr; }
    uint64_t framesWritten() const { return framesWritten_; }
    const std::string& path() const { return path_; }

  private:
    // Writes the sizes of what is written so far into the header and flushes; false when it cannot.
    bool UpdateHeader();
    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    uint64_t framesWritten_ = 0;
    uint64_t framesInHeader_ = 0;  // what the header on disk claims
    bool failed_ = false;
};

}  // namespace qe
