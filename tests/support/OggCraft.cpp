// Ogg paging for crafted test files.
#include "OggCraft.h"

#include <array>
#include <cstring>

#include "engine/audio/detail/VorbisDecoder.h"

namespace qe::test {
namespace {

// Takes an Ogg Vorbis file apart into header packets and audio pages, and puts it together again
// after a test has swapped a header. Splitting joins the segments of each packet; joining cuts
// packets into segments and pages again, then renumbers the audio pages, since the number of
// header pages may have changed. Each page is sealed last, because its checksum covers all its
// bytes. This constant is the fixed part of a page header, before the segment table.
constexpr size_t kHeader = 27;

// Needs pos at the start of a complete page. Two segments of 255 and 10 bytes give 27 + 2 + 265 =
// 294.
size_t PageSize(std::string_view file, size_t pos) {
    size_t segments = static_cast<unsigned char>(file[pos + 26]);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += static_cast<unsigned char>(file[pos + kHeader + i]);
    return kHeader + segments + body;
}

void Seal(std::string& page, uint32_t sequence) {
    PutLe32(page, 18, sequence);
    // Ogg computes the checksum with its own field set to zero, so the old value must be cleared
    // first.
    PutLe32(page, 22, 0);
    PutLe32(page, 22, OggPageChecksum(page));
}

}  // namespace

// Overwrites four existing bytes, lowest first: 0x01020304 is stored as 04 03 02 01.
void PutLe32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

OggStream SplitOgg(std::string_view file) {
    OggStream out;
    std::string current;
    size_t pos = 0;
    while (pos < file.size() && out.headers.size() < 3) {
        size_t segments = static_cast<unsigned char>(file[pos + 26]);
        size_t body = pos + kHeader + segments;
        for (size_t i = 0; i < segments; ++i) {
            size_t n = static_cast<unsigned char>(file[pos + kHeader + i]);
            current.append(file.substr(body, n));
            body += n;
            // A segment under 255 bytes ends the packet. After a full one the packet goes on,
            // perhaps on the next page, which is why current outlives the page loop.
            if (n < 255) out.headers.push_back(std::move(current)), current.clear();
        }
        pos += PageSize(file, pos);
    }
    out.audioPages = std::string(file.substr(pos));
    return out;
}

std::string JoinOgg(const OggStream& stream) {
    // Header pages take the serial number of the first audio page, so all pages belong to one
    // stream; audioPages must therefore not be empty.
    std::string serial = stream.audioPages.substr(14, 4);
    std::string file;
    uint32_t sequence = 0;
    for (size_t h = 0; h < stream.headers.size(); ++h) {
        const std::string& packet = stream.headers[h];
        std::vector<unsigned char> lacing;
        // A packet of 510 bytes gives 255, 255, 0: the closing zero is needed to mark its end.
        for (size_t left = packet.size();; left -= 255) {
            lacing.push_back(static_cast<unsigned char>(left >= 255 ? 255 : left));
            if (left < 255) break;
        }
        // The identification packet has a page of its own; the others follow on pages of 255 segments.
        size_t done = 0, offset = 0;
        bool continued = false;
        while (done < lacing.size()) {
            size_t n = std::min<size_t>(255, lacing.size() - done);
            std::string page(kHeader, '\0');
            std::memcpy(page.data(), "OggS", 4);
            // 0x02 marks the start of the stream and 0x01 a page that continues a packet.
            page[5] = static_cast<char>((h == 0 ? 0x02 : 0) | (continued ? 0x01 : 0));
            page.replace(14, 4, serial);
            page[26] = static_cast<char>(n);
            size_t bytes = 0;
            for (size_t i = 0; i < n; ++i) {
                page.push_back(static_cast<char>(lacing[done + i]));
                bytes += lacing[done + i];
            }
            page += packet.substr(offset, bytes);
            Seal(page, sequence++);
            file += page;
            offset += bytes;
            done += n;
            continued = true;
        }
    }
    for (size_t pos = 0; pos < stream.audioPages.size();) {
        size_t size = PageSize(stream.audioPages, pos);
        std::string page = stream.audioPages.substr(pos, size);
        // Only the sequence number and checksum change here; audio data, flags and positions stay
        // as they were.
        Seal(page, sequence++);
        file += page;
        pos += size;
    }
    return file;
}

std::string CommentHeader(std::string_view vendor, const std::vector<std::string>& comments) {
    std::string p = "\x03vorbis";
    auto put = [&p](uint32_t v) {
        p.append(4, '\0');
        PutLe32(p, p.size() - 4, v);
    };
    // Strings are stored with a length in front and no terminator, so they may hold any bytes.
    put(static_cast<uint32_t>(vendor.size()));
    p += vendor;
    put(static_cast<uint32_t>(comments.size()));
    for (const std::string& c : comments) {
        put(static_cast<uint32_t>(c.size()));
        p += c;
    }
    p.push_back('\x01');
    return p;
}

}  // namespace qe::test
