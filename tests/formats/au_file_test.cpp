// AU: sox's files in each encoding the reader takes, the header's edge cases, and the 24-byte header of
// the writer read back by sox and ffmpeg.
#include <gtest/gtest.h>

#include "formats/au_reader.h"
#include "formats/au_writer.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Header words of AU are 32 bits wide and big-endian, so the width is fixed here.
void appendBe(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The magic and five words make 24 bytes. A larger offset is filled up with 0xEE, so a reader that
// ignored the offset would return those bytes as samples; a smaller one still leaves the full
// 24-byte header.
std::vector<uint8_t> auHeader(uint32_t offset, uint32_t size, uint32_t encoding, uint32_t rate, uint32_t channels) {
    std::vector<uint8_t> h{'.', 's', 'n', 'd'};
    for (uint32_t v : {offset, size, encoding, rate, channels}) appendBe(h, v);
    h.resize(std::max<size_t>(offset, 24), 0xEE);
    return h;
}

// Needs n to be no more than bytes.size(), as the end iterator is not checked.
std::vector<uint8_t> prefix(const std::vector<uint8_t>& bytes, size_t n) { return {bytes.begin(), bytes.begin() + n}; }

// Takes `a` by value, so the caller's header stays as it was and can be a temporary.
std::vector<uint8_t> with(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(AuReader, HeaderCases) {
    // Three big-endian samples, 0x1234, -32768 and -1, which times 16 give the values of `pcm`
    // below.
    const std::vector<uint8_t> s16{0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF};
    struct Row {
        const char* name;
        std::vector<uint8_t> file;
        uint8_t status;
        std::vector<int32_t> samples;
        int32_t peakBound;
    };
    const std::vector<int32_t> pcm{0x1234 * 16, -32768 * 16, -16};
    // The size field counts bytes: 4 of the 6 keep two samples, while 10 or 0xFFFFFFFF end at the
    // end of the file. Encodings 3, 2, 1 and 27 are 16-bit, 8-bit, µ-law and A-law. The peak bound
    // is 32767 * 16 = 0x7FFF0 for the linear ones and 32256 * 16 = 0x7E000 for the two laws. An
    // encoding the reader does not take gives 5, a bad header 3.
    const Row rows[] = {
        {"16-bit", with(auHeader(24, 6, 3, 8000, 1), s16), 0, pcm, 0x7FFF0},
        {"annotation: data at 32", with(auHeader(32, 6, 3, 8000, 1), s16), 0, pcm, 0x7FFF0},
        {"size unknown: to the end", with(auHeader(24, 0xFFFFFFFF, 3, 8000, 1), s16), 0, pcm, 0x7FFF0},
        {"size shorter than the data", with(auHeader(24, 4, 3, 8000, 1), s16), 0, {pcm[0], pcm[1]}, 0x7FFF0},
        {"size longer than the file: cut to it", with(auHeader(24, 10, 3, 8000, 1), s16), 0, pcm, 0x7FFF0},
        {"8-bit signed",
         with(auHeader(24, 3, 2, 8000, 1), {0x80, 0x7F, 0x01}),
         0,
         {-128 * 4096, 127 * 4096, 4096},
         0x7FFF0},
        {"µ-law", with(auHeader(24, 2, 1, 8000, 1), {0xFF, 0x80}), 0, {0, 32124 * 16}, 0x7E000},
        {"A-law", with(auHeader(24, 2, 27, 8000, 1), {0xD5, 0xAA}), 0, {128, 32256 * 16}, 0x7E000},
        {"float encoding 6", with(auHeader(24, 4, 6, 8000, 1), s16), 5, {}, 0},
        {"bad magic", with({'.', 's', 'n', 'x'}, std::vector<uint8_t>(20)), 3, {}, 0},
        {"23 bytes", prefix(auHeader(24, 0, 3, 8000, 1), 23), 3, {}, 0},
        {"0 channels", with(auHeader(24, 6, 3, 8000, 0), s16), 3, {}, 0},
        {"256 channels", with(auHeader(24, 6, 3, 8000, 256), s16), 3, {}, 0},
        {"0 Hz", with(auHeader(24, 6, 3, 0, 1), s16), 3, {}, 0},
        {"rate beyond 31 bits", with(auHeader(24, 6, 3, 0x80000000, 1), s16), 3, {}, 0},
    };
    for (const Row& r : rows) {
        const fs::path file = test::freshDir("au-cases") / "case.au";
        test::writeBytes(file, r.file);
        AudioSourcePtr reader = openAuFile(file.string());
        EXPECT_EQ(reader->status, r.status) << r.name;
        // A failed source has no samples to compare, and the 0 in the peak column of those rows is
        // a filler that is not checked.
        if (r.status != 0) continue;
        EXPECT_EQ(reader->peakBound, r.peakBound) << r.name;
        EXPECT_EQ(test::readWhole(*reader), r.samples) << r.name;
    }
    // A file that cannot be opened gives 4, apart from the 3 of a file that opens with a bad
    // header.
    EXPECT_EQ(openAuFile((test::sandbox() / "missing.au").string())->status, 4);
}

TEST(AuReader, SoxFilesDecodeToThePlainValues) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox missing";
    struct Row {
        std::vector<std::string> coding;
        int width;
        // Decodes one sample at the pointer without the reader's help. The lambdas below capture
        // nothing, so they convert to this plain function pointer.
        int32_t (*plain)(const uint8_t*);
    };
    const Row rows[] = {
        {{"-e", "signed-integer", "-b", "16"}, 2, [](const uint8_t* p) { return int32_t(test::signedBe(p, 2)) * 16; }},
        {{"-e", "signed-integer", "-b", "8"}, 1, [](const uint8_t* p) { return int32_t(int8_t(*p)) * 4096; }},
        {{"-e", "u-law"}, 1, [](const uint8_t* p) { return test::modelMuLawDecode(*p); }},
        {{"-e", "a-law"}, 1, [](const uint8_t* p) { return test::modelALawDecode(*p); }},
    };
    for (const Row& r : rows) {
        const fs::path file = test::freshDir("au-sox") / "sox.au";
        // The order of the arguments matters to sox: the options before the file name describe the
        // output, and what follows the name is the effect chain.
        std::vector<std::string> argv{"sox", "-D", "-n", "-r", "8000", "-c", "2"};
        argv.insert(argv.end(), r.coding.begin(), r.coding.end());
        argv.insert(argv.end(), {file.string(), "synth", "0.2", "sine", "440", "sine", "1300", "vol", "0.99"});
        test::mustRun(argv);
        const std::vector<uint8_t> bytes = test::readBytes(file);
        // The data offset is taken from the header, because an annotation of some length can stand
        // between the 24 bytes and the samples.
        const uint32_t offset = uint32_t(test::signedBe(&bytes[4], 4));
        std::vector<int32_t> expected;
        // The bound at + width keeps an incomplete sample at the end of the file from being read.
        for (size_t at = offset; at + r.width <= bytes.size(); at += r.width) expected.push_back(r.plain(&bytes[at]));
        AudioSourcePtr reader = openAuFile(file.string());
        ASSERT_EQ(reader->status, 0) << r.coding[1];
        EXPECT_EQ(reader->channels, 2);
        EXPECT_EQ(test::readWhole(*reader, 999), expected) << r.coding[1];
    }
}

TEST(AuWriter, HeaderAndPeers) {
    if (!test::haveSoxAndFfmpeg()) GTEST_SKIP() << "sox or ffmpeg missing";
    const fs::path file = test::freshDir("au-writer") / "out.au";
    const std::vector<int32_t> signal = test::testSignal(2500, 2);
    {
        AudioSinkPtr writer = createAuWriter(file.string(), 44100, 2);
        test::writeWhole(*writer, signal);
        std::fflush(nullptr);
        // While the writer is open the size field says unknown. The reader takes such a file to
        // its end, as a row of HeaderCases shows, so a recording that was cut off can still be
        // read.
        EXPECT_EQ(prefix(test::readBytes(file), 24), auHeader(24, 0xFFFFFFFF, 3, 44100, 2));
    }
    const std::vector<uint8_t> bytes = test::readBytes(file);
    // 2500 frames of 2 channels with 2 bytes each are 10000 bytes, the size that replaces
    // 0xFFFFFFFF once the writer is destroyed.
    ASSERT_EQ(bytes.size(), 24u + 10000);
    EXPECT_EQ(prefix(bytes, 24), auHeader(24, 10000, 3, 44100, 2));
    test::expectPeersRead(file, 44100, 2, signal);
    EXPECT_EQ(test::readWhole(*openAuFile(file.string())), signal);
}

}  // namespace
}  // namespace sondel
