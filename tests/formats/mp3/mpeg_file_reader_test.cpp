// The MPEG reader's rules around the decoder: opening, frame counts, lengths, tags, damage and seeking.
#include <gtest/gtest.h>

#include <thread>

#include "audio/byte_order.h"
#include "formats/mp3/frame_header.h"
#include "mp3_test_support.h"

namespace sondel::test {
namespace {

constexpr int kSpf = 1152;

bool haveTools() { return haveProgram("sox") && haveProgram("lame") && haveProgram("mpg123"); }

// A one-second 128 kbit/s stereo file at 44100 Hz; lame's Info frame is left out with `-t`.
std::filesystem::path cbrFile(const std::filesystem::path& dir, const std::string& name, bool infoFrame) {
    std::vector<std::string> args{"-b", "128"};
    if (!infoFrame) args.push_back("-t");
    return makeMp3(dir, name, 44100, 2, 1.0, kToneSignal, args);
}

// Offsets of the frames of a file without tags.
std::vector<size_t> frameOffsets(const std::vector<uint8_t>& bytes) {
    std::vector<size_t> offsets;
    mp3::FrameHeader header;
    for (size_t at = 0; at + 4 <= bytes.size() && mp3::parseFrameHeader(&bytes[at], header);
         at += static_cast<size_t>(header.frameBytes))
        offsets.push_back(at);
    return offsets;
}

std::vector<int32_t> decode(const std::filesystem::path& path) {
    AudioSourcePtr source = openMpegFile(path.string());
    EXPECT_EQ(source->status, kStatusOk);
    return readToEnd(source);
}

size_t infoTagOffset(const std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.begin() + 64);
    return text.find("Info");
}

TEST(MpegFileReader, FailuresGivePlaceholdersWithTheirStatus) {
    const auto dir = freshDir("mp3-failures");
    EXPECT_EQ(openMpegFile((dir / "missing.mp3").string())->status, kStatusCannotOpen);
    writeBytes(dir / "text.mp3", std::vector<uint8_t>(70000, 'x'));
    EXPECT_EQ(openMpegFile((dir / "text.mp3").string())->status, 3);
    writeBytes(dir / "empty.mp3", {});
    EXPECT_EQ(openMpegFile((dir / "empty.mp3").string())->status, 3);
    // A header whose bitrate index is free format (0) is refused.
    writeBytes(dir / "free.mp3", {0xFF, 0xFB, 0x00, 0x44, 0, 0, 0, 0});
    EXPECT_EQ(openMpegFile((dir / "free.mp3").string())->status, 3);
}

// A frame count gives the length whatever the byte size, as long as the data could hold that many frames
// at the stream's lowest bitrate; a larger count (a forged or damaged tag) is not believed, and the length
// is estimated from the bitrate as for a tag without a count.
TEST(MpegFileReader, FrameCountGivesTheLengthWhenTheDataCouldHoldIt) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-xing");
    std::vector<uint8_t> bytes = readBytes(cbrFile(dir, "cbr", true));
    const size_t tag = infoTagOffset(bytes);
    ASSERT_NE(tag, std::string::npos);
    const auto lengthWith = [&](const char* name, uint32_t flags, uint32_t count) {
        std::memcpy(&bytes[tag], name, 4);
        putBe32(&bytes[tag + 4], flags);
        putBe32(&bytes[tag + 8], count);
        writeBytes(dir / "counted.mp3", bytes);
        return openMpegFile((dir / "counted.mp3").string())->length();
    };
    // At 32 kbit/s and 44100 Hz a frame has 104 bytes: the whole file could not hold one frame more.
    const auto holdable = static_cast<uint32_t>(bytes.size() / 104);
    const uint32_t within = holdable / 2;
    const int estimated = lengthWith("Info", 0, 0);
    EXPECT_LE(estimated, static_cast<int>(holdable) * kSpf);
    for (const char* name : {"Xing", "Info"}) {
        EXPECT_EQ(lengthWith(name, 1, 10), 10 * kSpf) << name;
        EXPECT_EQ(lengthWith(name, 1, within), static_cast<int>(within) * kSpf) << name;
        EXPECT_EQ(lengthWith(name, 1, holdable + 1), estimated) << name;
        EXPECT_EQ(lengthWith(name, 1, 0x7FFFFFFF), estimated) << name;
    }
}

TEST(MpegFileReader, InfoAndVbriFramesAreNotAudio) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-info");
    const auto plain = cbrFile(dir, "plain", false);
    const std::vector<int32_t> expected = decode(plain);
    EXPECT_EQ(decode(cbrFile(dir, "info", true)), expected);

    // A VBRI frame in front: a copy of the first header, zero side information, the tag at byte 36.
    std::vector<uint8_t> bytes = readBytes(plain);
    mp3::FrameHeader header;
    ASSERT_TRUE(mp3::parseFrameHeader(bytes.data(), header));
    std::vector<uint8_t> vbri(static_cast<size_t>(header.frameBytes), 0);
    std::memcpy(vbri.data(), bytes.data(), 4);
    std::memcpy(&vbri[36], "VBRI", 4);
    const auto frames = static_cast<uint32_t>(frameOffsets(bytes).size());
    putBe32(&vbri[36 + 14], frames);
    bytes.insert(bytes.begin(), vbri.begin(), vbri.end());
    writeBytes(dir / "vbri.mp3", bytes);
    AudioSourcePtr source = openMpegFile((dir / "vbri.mp3").string());
    EXPECT_EQ(source->length(), static_cast<int>(frames) * kSpf);
    EXPECT_EQ(readToEnd(source), expected);
}

TEST(MpegFileReader, LengthWithoutFrameCountIsEstimatedThenExact) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-estimate");
    const auto path = cbrFile(dir, "plain", false);
    const auto size = static_cast<double>(std::filesystem::file_size(path));
    AudioSourcePtr source = openMpegFile(path.string());
    const double bytesPerFrame = 144.0 * 128000 / 44100;
    EXPECT_EQ(source->length(), static_cast<int>(size / bytesPerFrame + 0.9) * kSpf);
    const std::vector<int32_t> samples = readToEnd(source);
    EXPECT_EQ(source->length() * 2, static_cast<int>(referenceDecode(path).size()));
    EXPECT_EQ(samples.size(), static_cast<size_t>(source->length()) * 2);
}

TEST(MpegFileReader, DecodingEndsAtTheFirstDamagedOrMissingFrame) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-damage");
    for (bool infoFrame : {false, true}) {
        const auto path = cbrFile(dir, infoFrame ? "info" : "plain", infoFrame);
        const std::vector<uint8_t> bytes = readBytes(path);
        const std::vector<size_t> offsets = frameOffsets(bytes);
        const std::vector<int32_t> full = decode(path);
        const int first = infoFrame ? 1 : 0;  // the Info frame carries no audio
        struct Damage {
            const char* what;
            std::vector<uint8_t> bytes;
            int framesLeft;
        };
        std::vector<Damage> damages;
        std::vector<uint8_t> lostSync = bytes;
        lostSync[offsets[12]] = 0;
        damages.push_back({"lost sync", lostSync, 12 - first});
        std::vector<uint8_t> otherRate = bytes;
        otherRate[offsets[20] + 2] ^= 0x04;  // 48000 Hz in the middle of a 44100 Hz stream
        damages.push_back({"rate change", otherRate, 20 - first});
        damages.push_back(
            {"cut in a frame", std::vector<uint8_t>(bytes.begin(), bytes.begin() + offsets[30] + 100), 30 - first});
        for (const Damage& damage : damages) {
            writeBytes(dir / "damaged.mp3", damage.bytes);
            AudioSourcePtr source = openMpegFile((dir / "damaged.mp3").string());
            const std::vector<int32_t> samples = readToEnd(source);
            EXPECT_EQ(source->length(), damage.framesLeft * kSpf) << damage.what;
            EXPECT_TRUE(std::equal(samples.begin(), samples.end(), full.begin())) << damage.what;
        }
    }
}

// The bytes of a file between an ID3v2 tag longer than the header scan (as album art makes it) and an
// ID3v1 tag; both are filled with 0xFF bytes, which look like frame sync to a scan.
std::vector<uint8_t> withTags(const std::vector<uint8_t>& audio) {
    const uint32_t tagSize = 100000;
    std::vector<uint8_t> tagged{'I', 'D', '3', 4, 0, 0};
    for (int shift : {21, 14, 7, 0}) tagged.push_back(static_cast<uint8_t>((tagSize >> shift) & 0x7F));
    tagged.resize(10 + tagSize, 0xFF);
    tagged.insert(tagged.end(), audio.begin(), audio.end());
    std::vector<uint8_t> id3v1(128, 0xFF);
    std::memcpy(id3v1.data(), "TAG", 3);
    tagged.insert(tagged.end(), id3v1.begin(), id3v1.end());
    return tagged;
}

TEST(MpegFileReader, TagsAroundTheAudioAreSkipped) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-tags");
    for (bool infoFrame : {false, true}) {
        const auto path = cbrFile(dir, infoFrame ? "info" : "plain", infoFrame);
        const std::vector<int32_t> expected = decode(path);
        EXPECT_EQ(expected.size(), referenceDecode(path).size());  // the last 128 bytes are audio here
        writeBytes(dir / "tagged.mp3", withTags(readBytes(path)));
        AudioSourcePtr source = openMpegFile((dir / "tagged.mp3").string());
        ASSERT_EQ(source->status, kStatusOk);
        EXPECT_EQ(source->length() * 2, static_cast<int>(expected.size()));
        EXPECT_EQ(readToEnd(source), expected);
        EXPECT_EQ(source->length() * 2, static_cast<int>(expected.size()));
    }
}

struct SeekCase {
    const char* name;
    int target;  // negative values count from the length
    bool fromEnd;
};

// After seek(f), reads deliver what a reading from the start delivers at f, zeros outside [0, length).
TEST(MpegFileReader, SeekLandsOnTheSameSamplesAsReadingThrough) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-seek");
    const auto info = cbrFile(dir, "info", true);
    writeBytes(dir / "tagged.mp3", withTags(readBytes(cbrFile(dir, "plain", false))));
    const std::vector<std::filesystem::path> files{dir / "plain.mp3", info, dir / "tagged.mp3"};
    const std::vector<SeekCase> cases{{"inside frame 4", 5000, false},
                                      {"start of frame 10", 11520, false},
                                      {"start", 0, false},
                                      {"before the start", -100, false},
                                      {"far before the start", -20000, false},
                                      {"frame 1", 1300, false},
                                      {"near the end", -10, true},
                                      {"the end", 0, true},
                                      {"beyond the end", 500, true}};
    for (const auto& path : files) {
        AudioSourcePtr source = openMpegFile(path.string());
        const std::vector<int32_t> through = readToEnd(source);
        const int length = source->length();
        for (const SeekCase& c : cases) {
            const int target = c.fromEnd ? length + c.target : c.target;
            source->seek(target);
            EXPECT_EQ(source->position(), target) << c.name;
            // Reads of odd sizes cross the frame buffer's edges.
            std::vector<int32_t> got;
            std::vector<int32_t> block(2 * 2000);
            for (int n : {1, 300, 577, 1152, 2000}) {
                source->read(block.data(), n);
                got.insert(got.end(), block.begin(), block.begin() + 2 * n);
            }
            EXPECT_EQ(source->position(), target + 1 + 300 + 577 + 1152 + 2000) << c.name;
            for (size_t i = 0; i < got.size(); ++i) {
                const int64_t frame = target + static_cast<int64_t>(i / 2);
                const int32_t expected =
                    frame >= 0 && frame < length ? through[static_cast<size_t>(frame * 2) + i % 2] : 0;
                ASSERT_EQ(got[i], expected) << c.name << " at sample " << i << " of " << path.filename();
            }
        }
    }
}

TEST(MpegFileReader, ReadersOnSeveralThreadsDecodeAlike) {
    if (!haveTools()) GTEST_SKIP();
    const auto dir = freshDir("mp3-threads");
    const auto path = makeMp3(dir, "busy", 22050, 2, 1.0, kBusySignal, {"-V", "4"});
    std::vector<std::vector<int32_t>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) threads.emplace_back([&] { result = decode(path); });
    for (auto& thread : threads) thread.join();
    const std::vector<int32_t> alone = decode(path);
    for (const auto& result : results) EXPECT_EQ(result, alone);
}

}  // namespace
}  // namespace sondel::test
