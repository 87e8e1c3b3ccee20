// Forged Vorbis headers with valid page checksums: lengths and counts that run past their packet, and
// codebooks whose table sizes would wrap, are refused before the decoder sees them; so is a stream
// that decodes to more than a clip may hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "OggCraft.h"
#include "engine/assets/Json.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/VorbisDecoder.h"

namespace qe::test {
namespace {

std::string Fixture(const std::string& name) {
    std::string bytes, error;
    EXPECT_TRUE(ReadFileBytes(std::string(QUIBO_TEST_FIXTURES) + "/Resources/AudioTest/" + name, bytes,
                              1 << 20, error))
        << error;
    return bytes;
}

TEST(VorbisHeaderTest, ARepagedFileStillDecodes) {
    OggStream tone = SplitOgg(Fixture("tone.ogg"));
    ASSERT_EQ(tone.headers.size(), 3u);
    tone.headers[1] = CommentHeader("quibo", {"TITLE=tone", std::string(600, 'x')});  // spans pages
    PcmBuffer pcm;
    std::string error;
    ASSERT_TRUE(DecodeVorbis(JoinOgg(tone), pcm, error)) << error;
    EXPECT_EQ(pcm.frames, 11025);
}

TEST(VorbisHeaderTest, ForgedHeadersAreRefusedBeforeDecoding) {
    const OggStream tone = SplitOgg(Fixture("tone.ogg"));
    const std::string comment = CommentHeader("quibo", {"TITLE=tone"});
    // Offsets in `comment`: vendor length at 7, vendor at 11, count at 16, first length at 20.
    struct Case {
        const char* name;
        std::function<void(OggStream&)> forge;
        const char* expected;
    };
    const Case cases[] = {
        {"comment count that wraps the list size",
         [&](OggStream& s) {
             s.headers[1] = comment;
             PutLe32(s.headers[1], 16, 0x20000001u);
         },
         "claiming 536870913 comments"},
        {"vendor length near 2^31",
         [&](OggStream& s) {
             s.headers[1] = comment;
             PutLe32(s.headers[1], 7, 0x7FFFFFF0u);
         },
         "vendor length 2147483632 runs past its packet"},
        {"comment length past the packet",
         [&](OggStream& s) {
             s.headers[1] = comment;
             PutLe32(s.headers[1], 20, 12);
         },
         "comment length 12 runs past its packet"},
        {"no framing bit", [&](OggStream& s) { s.headers[1] = comment.substr(0, comment.size() - 1); },
         "without its framing bit"},
        {"comment header of another type", [&](OggStream& s) { s.headers[1][0] = 5; },
         "no Vorbis comment header"},
        {"huge comment header",
         [&](OggStream& s) { s.headers[1] = CommentHeader(std::string(70000, 'v'), {}); },
         "comment header larger than 65536 bytes"},
        {"codebook of 2^24 entries of 2^16 dimensions",
         [&](OggStream& s) {
             // Dimensions (16 bits) and entries (24 bits) follow the 24-bit sync of the first codebook.
             for (int i = 11; i < 16; ++i) s.headers[2][i] = '\xff';
         },
         "a codebook of 16777215 entries of 65535 dimensions"},
        {"setup cut short", [&](OggStream& s) { s.headers[2].resize(40); }, "cut short"},
        {"setup header missing", [&](OggStream& s) { s.headers[2] = "\x05vorbi"; }, "no Vorbis setup header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OggStream forged = tone;
        c.forge(forged);
        std::string file = JoinOgg(forged), error;
        ASSERT_TRUE(OggPagesComplete(file, error)) << "the forgery must pass the page checks: " << error;
        PcmBuffer pcm;
        EXPECT_FALSE(DecodeVorbis(file, pcm, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// Found by fuzzing: valid headers, then an audio packet whose window makes the decoder's overlap
// length negative. It must be refused or decoded, never read or written out of bounds.
TEST(VorbisHeaderTest, ADamagedAudioPacketIsNoFault) {
    std::string error;
    std::string bytes = Fixture("negative-window.ogg");
    ASSERT_TRUE(OggPagesComplete(bytes, error)) << error;
    PcmBuffer pcm;
    if (DecodeVorbis(bytes, pcm, error)) {
        EXPECT_EQ(pcm.samples16.size(), static_cast<size_t>(pcm.frames) * pcm.channels);
    }
}

TEST(VorbisHeaderTest, AStreamLongerThanAClipMayBeIsRefused) {
    PcmBuffer pcm;
    std::string error;
    EXPECT_FALSE(DecodeVorbis(Fixture("toolong.ogg"), pcm, error));
    EXPECT_NE(error.find("holds more than the 5760000 sample frames"), std::string::npos) << error;
    EXPECT_TRUE(pcm.samples16.empty());
}

}  // namespace
}  // namespace qe::test
