// AIFF: sox's files decode to the plain big-endian values, the extended-float rate, the chunk walk's
// failures, and the 54-byte header that sox and ffmpeg read back.
#include <gtest/gtest.h>

#include <cstring>

#include "formats/aiff_reader.h"
#include "formats/aiff_writer.h"
#include "formats/format_factories.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Writes the low `bytes` bytes of v, most significant first: 18 in 2 bytes becomes 00 12. Higher
// bits are dropped without notice, so the width must fit the value.
void appendBe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Builds an id, a 4-byte big-endian size and the payload. A size of -1 means the payload's own
// length; another value lets a test declare a size that the payload does not have. No pad byte
// follows an odd payload, so the 3-byte NAME in ChunkWalk is directly followed by COMM.
std::vector<uint8_t> aiffChunk(const std::string& id, const std::vector<uint8_t>& payload, int64_t size = -1) {
    std::vector<uint8_t> out(id.begin(), id.end());
    appendBe(out, size < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(size), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The payload is 2 + 4 + 2 + 10 = 18 bytes when the rate has its 10 bytes, and `extra` adds zeros
// behind it. The frame count is written as 0, so the ChunkWalk rows that expect samples also show
// that the reader takes its length from SSND.
std::vector<uint8_t> comm(uint16_t channels, uint16_t sampleSize, std::vector<uint8_t> rate, size_t extra = 0) {
    std::vector<uint8_t> p;
    appendBe(p, channels, 2);
    appendBe(p, 0, 4);
    appendBe(p, sampleSize, 2);
    p.insert(p.end(), rate.begin(), rate.end());
    p.resize(p.size() + extra);
    return aiffChunk("COMM", p);
}

// 44100 as an 80-bit extended number: the exponent 0x400E less the bias 0x3FFF is 15, and the
// mantissa's top 16 bits, 0xAC44, are then the integer 44100 itself.
const std::vector<uint8_t> k44100{0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};

// Eight zero bytes, the offset and block size fields, stand between the chunk header and the first
// frame.
std::vector<uint8_t> ssnd(const std::vector<uint8_t>& frames) {
    std::vector<uint8_t> p(8, 0);
    p.insert(p.end(), frames.begin(), frames.end());
    return aiffChunk("SSND", p);
}

// FORM is itself a chunk whose payload is the 4-letter type and the finished chunks, so its size
// covers the type but not its own 8 header bytes.
std::vector<uint8_t> form(const std::string& type, const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> body(type.begin(), type.end());
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return aiffChunk("FORM", body);
}

TEST(AiffReader, SampleRateOfTheExtendedNumber) {
    struct Row {
        std::vector<uint8_t> extended;
        int32_t rate;
    };
    // With exponent e above the bias, the rate is the mantissa's top 16 bits shifted right by 15 -
    // e. For 8000, e is 12 and 0xFA00 = 64000 shifted by 3 gives 8000; for 192000, e is 17 and
    // 48000 is shifted left by 2. Rates that do not fit in int32_t are expected as 0.
    const Row rows[] = {
        {k44100, 44100},
        {{0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0}, 8000},
        {{0x40, 0x10, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}, 192000},
        {{0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}, 22050},
        {{0x40, 0x0D, 0xAC, 0x45, 0, 0, 0, 0, 0, 0}, 22051},  // 22050.5 rounds up on the last bit shifted out
        {{0x40, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}, 2},
        {{0x40, 0x1E, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0},  // 2^31 does not fit
        {{0x40, 0x30, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(aiffSampleRate(r.extended.data()), r.rate) << r.rate;
    // Starts at 2 because the first byte is checked too: from 2 upwards the biased exponent is at
    // least 0x4000, while 1 would have 0x3FFF.
    for (int32_t rate : {2, 3, 8000, 11025, 22050, 44100, 48000, 96000, 196000}) {
        uint8_t e[10];
        putAiffSampleRate(e, rate);
        EXPECT_EQ(e[0], 0x40) << rate;
        EXPECT_EQ(aiffSampleRate(e), rate);
    }
    // The round trip above would also pass if both functions shared a mistake, so one result is
    // compared byte by byte.
    uint8_t e[10];
    putAiffSampleRate(e, 44100);
    EXPECT_EQ(std::vector<uint8_t>(e, e + 10), k44100);
}

TEST(AiffReader, ChunkWalk) {
    const std::vector<uint8_t> frames{0x12, 0x34, 0xFF, 0xFE, 0x80, 0x00};
    struct Row {
        const char* name;
        std::vector<uint8_t> file;
        uint8_t status;
        std::vector<int32_t> samples;
    };
    // Internal samples are 16-bit values times 16, so 0x1234 = 4660 becomes 74560.
    const std::vector<int32_t> pcm{0x1234 * 16, -2 * 16, -32768 * 16};
    // Status 3 stands for a malformed or foreign file and 5 for a sample size the reader does not
    // take. 8-bit values are scaled by 4096 = 256 * 16, so -128 lands on the same level as -32768
    // in 16 bits. The size 0x80000000 reaches aiffChunk as a positive int64_t, so it is written as
    // given and not replaced by the payload's length.
    const Row rows[] = {
        {"plain", form("AIFF", {comm(1, 16, k44100), ssnd(frames)}), 0, pcm},
        {"other chunks and a longer COMM",
         form("AIFF",
              {aiffChunk("NAME", {'a', 'b', 'c'}), comm(1, 16, k44100, 4), aiffChunk("MARK", {0, 0}), ssnd(frames)}),
         0, pcm},
        {"8-bit is signed",
         form("AIFF", {comm(1, 8, k44100), ssnd({0x80, 0x7F, 0x00})}),
         0,
         {-128 * 4096, 127 * 4096, 0}},
        {"12-bit reads as 16-bit", form("AIFF", {comm(1, 12, k44100), ssnd(frames)}), 0, pcm},
        {"SSND shorter than 8", form("AIFF", {comm(1, 16, k44100), aiffChunk("SSND", {0, 0, 0})}), 0, {}},
        {"AIFF-C", form("AIFC", {comm(1, 16, k44100), ssnd(frames)}), 3, {}},
        {"not a FORM", aiffChunk("RIFF", {'A', 'I', 'F', 'F'}), 3, {}},
        {"COMM of 16 bytes", form("AIFF", {aiffChunk("COMM", std::vector<uint8_t>(16)), ssnd(frames)}), 3, {}},
        {"SSND before COMM only", form("AIFF", {ssnd(frames), comm(1, 16, k44100)}), 3, {}},
        {"negative chunk size",
         form("AIFF", {aiffChunk("JUNK", {}, 0x80000000), comm(1, 16, k44100), ssnd(frames)}),
         3,
         {}},
        {"no SSND", form("AIFF", {comm(1, 16, k44100)}), 3, {}},
        {"24-bit", form("AIFF", {comm(1, 24, k44100), ssnd(frames)}), 5, {}},
        {"0-bit", form("AIFF", {comm(1, 0, k44100), ssnd(frames)}), 3, {}},
        {"0 channels", form("AIFF", {comm(0, 16, k44100), ssnd(frames)}), 3, {}},
        {"empty", {}, 3, {}},
    };
    for (const Row& r : rows) {
        const fs::path file = test::freshDir("aiff-walk") / "case.aiff";
        test::writeBytes(file, r.file);
        AudioSourcePtr reader = openAiffFile(file.string());
        EXPECT_EQ(reader->status, r.status) << r.name;
        if (r.status == 0) {
            EXPECT_EQ(reader->sampleRate, 44100) << r.name;
            EXPECT_EQ(test::readWhole(*reader), r.samples) << r.name;
        }
    }
    EXPECT_EQ(openAiffFile((test::sandbox() / "missing.aiff").string())->status, 4);
}

TEST(AiffReader, SoxFilesDecodeToThePlainValues) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox missing";
    for (int bits : {8, 16}) {
        const fs::path file = test::freshDir("aiff-sox") / "sox.aiff";
        // -D turns dithering off, and the two sines give the two channels different content, so
        // swapped channels would show up.
        test::mustRun({"sox", "-D", "-n", "-r", "44100", "-c", "2", "-b", std::to_string(bits), file.string(), "synth",
                       "0.3", "sine", "440", "sine", "2000", "vol", "0.99"});
        AudioSourcePtr reader = openAiffFile(file.string());
        ASSERT_EQ(reader->status, 0);
        EXPECT_EQ(reader->sampleRate, 44100);
        EXPECT_EQ(reader->channels, 2);
        const std::vector<uint8_t> bytes = test::readBytes(file);
        const size_t ssndAt =
            std::search(bytes.begin(), bytes.end(), std::begin("SSND"), std::begin("SSND") + 4) - bytes.begin();
        std::vector<int32_t> expected;
        const int width = bits / 8;
        // Skips the id, size, offset and block size, 4 bytes each, and runs to the end of the
        // file. That relies on SSND being the last chunk, without padding: 0.3 s is 13230 frames,
        // or 26460 bytes at 8 bits, an even number.
        for (size_t at = ssndAt + 16; at + width <= bytes.size(); at += width)
            expected.push_back(static_cast<int32_t>(test::signedBe(&bytes[at], width)) * (bits == 8 ? 4096 : 16));
        EXPECT_EQ(test::readWhole(*reader), expected) << bits;
        EXPECT_EQ(test::soxInternal({}, file).size(), expected.size());
    }
}

TEST(AiffWriter, HeaderAndPeers) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const fs::path file = test::freshDir("aiff-writer") / "out.aiff";
    const std::vector<int32_t> signal = test::testSignal(3001, 2);
    {
        AudioSinkPtr writer = createAiffWriter(file.string(), 44100, 2);
        ASSERT_EQ(writer->status, 0);
        test::writeWhole(*writer, signal);
        // Flushes the open stdio output streams, so that the file can be examined while the writer
        // still exists.
        std::fflush(nullptr);
        const std::vector<uint8_t> provisional = test::readBytes(file);
        // Offset 22 is COMM's frame count (12 + 8 + 2) and 42 is SSND's size (12 + 26 + 4). They
        // hold 0 and -1 until the writer is destroyed at the end of this block.
        EXPECT_EQ(test::signedBe(&provisional[22], 4), 0);
        EXPECT_EQ(test::signedBe(&provisional[42], 4), -1);
    }
    const std::vector<uint8_t> bytes = test::readBytes(file);
    const uint32_t dataBytes = 3001 * 4;
    ASSERT_EQ(bytes.size(), 54 + dataBytes);
    std::vector<uint8_t> expected;
    for (char c : std::string("FORM")) expected.push_back(c);
    // The FORM size leaves out its own id and size field: 54 - 8 = 46 bytes of header plus the
    // data, here 12050.
    appendBe(expected, dataBytes + 46, 4);
    for (char c : std::string("AIFFCOMM")) expected.push_back(c);
    appendBe(expected, 18, 4);
    appendBe(expected, 2, 2);
    // Counts frames, not samples: 3001 for 6002 samples.
    appendBe(expected, 3001, 4);
    appendBe(expected, 16, 2);
    expected.insert(expected.end(), k44100.begin(), k44100.end());
    for (char c : std::string("SSND")) expected.push_back(c);
    // The 8 bytes of offset and block size belong to the chunk, so 12004 data bytes give 12012.
    appendBe(expected, dataBytes + 8, 4);
    appendBe(expected, 0, 4);  // offset
    appendBe(expected, 0, 4);  // block size
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 54), expected);
    test::expectPeersRead(file, 44100, 2, signal);
    EXPECT_EQ(test::readWhole(*openAiffFile(file.string())), signal);
}

}  // namespace
}  // namespace sondel
