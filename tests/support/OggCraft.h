// Builds Ogg Vorbis files with chosen header packets and valid page checksums, the way a forger would:
// checksums protect against damage, not against someone who writes the file on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qe::test {

struct OggStream {
    std::vector<std::string> headers;  // identification, comment, setup
    std::string audioPages;            // the pages after the headers, as they were
};

// Splits a real file (headers on their own pages, as encoders write them) into its parts.
OggStream SplitOgg(std::string_view file);
// Pages the headers again and renumbers every page, with fresh checksums.
std::string JoinOgg(const OggStream& stream);

// A comment header: vendor, then comments, then the framing bit.
std::string CommentHeader(std::string_view vendor, const std::vector<std::string>& comments);
void PutLe32(std::string& bytes, size_t at, uint32_t value);

}  // namespace qe::test
