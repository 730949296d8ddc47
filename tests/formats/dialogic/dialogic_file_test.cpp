// The Dialogic ADPCM reader and writer against a plain model of the coding and against sox's OKI
// ADPCM (".vox"), whose step adaptation is the same but whose predictor does not decay.
#include "formats/dialogic/dialogic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "formats/gsm/speech_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// The coding restated plainly: a step table, the multiplier ±(2m + 1) × 16, the index moves and the
// decay x - x / 64; delivered samples held to ±0x200000.
class AdpcmModel {
public:
    // The predictor decays first, then moves by the step in force before this code; the index
    // changes last and affects the next sample. Just the returned value is clamped, while x_ keeps
    // the full sum. From rest, code 0 gives 16 * 1 * 16 = 256.
    int32_t decode(int code) {
        x_ = decayed() + step() * multiplier(code);
        move(code);
        return std::clamp(x_, -0x200000, 0x200000);
    }
    // Chooses the code from the distance to the decayed predictor, counted in steps, with
    // thresholds at 33, 66, 99 and 132. With v = 2000 from rest, q = 2000 / 16 = 125, which misses
    // 132, passes 66 and leaves 59, which passes 33: code 3.
    int encode(int32_t v) {
        const int32_t base = decayed(), s = step();
        // Widened before the subtraction, so the difference cannot overflow 32 bits. The division
        // truncates toward zero, so a distance of -10 at step 16 gives 0 and the positive code 0.
        long long q = (static_cast<long long>(v) - base) / s;
        int code = q < 0 ? 8 : 0;
        if (q < 0) q = -q;
        if (q >= 132) code += 4, q -= 132;
        if (q >= 66) code += 2, q -= 66;
        if (q >= 33) code += 1;
        // Follows what a decoder will reconstruct, not the input, so coding errors do not pile up.
        // Code 3 at step 16 gives 16 * 7 * 16 = 1792 for the 2000 above.
        x_ = base + s * multiplier(code);
        move(code);
        return code;
    }

private:
    static constexpr std::array<int32_t, 49> kSteps{16,  17,  19,  21,  23,  25,   28,   31,   34,   37,  41,  45,  50,
                                                    55,  60,  66,  73,  80,  88,   97,   107,  118,  130, 143, 157, 173,
                                                    190, 209, 230, 253, 279, 307,  337,  371,  408,  449, 494, 544, 598,
                                                    658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552};
    // Clamps the index here, not in move(), so it may stand outside 0 to 48 between two samples.
    // Both decode() and encode() call this before move(), which keeps the table access in range.
    int32_t step() {
        index_ = std::clamp(index_, 0, 48);
        return kSteps[index_];
    }
    // The shift rounds down, unlike a division: values from 0 to 63 do not decay, while -1 becomes
    // 0. The reader has to match this to the last bit.
    int32_t decayed() const { return x_ - (x_ >> 6); }
    static int32_t multiplier(int code) { return (code & 8 ? -1 : 1) * (2 * (code & 7) + 1) * 16; }
    // Magnitudes 0 to 3 lower the index by 1; 4, 5, 6 and 7 raise it by 2, 4, 6 and 8. The sign
    // bit plays no part.
    void move(int code) { index_ += (code & 7) < 4 ? -1 : 2 * ((code & 7) - 3); }

    int32_t x_ = 0;
    int index_ = 0;
};

// The high nibble is the earlier sample: 0x12 gives the codes 1 and 2.
std::vector<int> codesOf(const std::vector<uint8_t>& bytes) {
    std::vector<int> codes;
    for (uint8_t b : bytes) {
        codes.push_back(b >> 4);
        codes.push_back(b & 15);
    }
    return codes;
}

std::vector<uint8_t> randomBytes(size_t count) {
    // The fixed seed makes the bytes the same in each run, so a failure can be repeated.
    std::mt19937 generator(4711);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
    return bytes;
}

fs::path fileWith(const std::vector<uint8_t>& bytes, const std::string& name) {
    const fs::path path = test::freshDir("dialogic") / name;
    test::writeBytes(path, bytes);
    return path;
}

TEST(DialogicFile, ZeroBytesRiseFrom256TowardASteadyLevelNear16384) {
    AudioSourcePtr reader = openDialogicFile(fileWith(std::vector<uint8_t>(1000, 0), "zero.vox").string(), 8000);
    ASSERT_EQ(reader->length(), 2000);
    const std::vector<int32_t> samples = test::readAll(*reader);
    EXPECT_EQ(samples[0], 256);
    int32_t x = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        x = x - (x >> 6) + 256;  // code 0 at step 16, the step index held at 0
        ASSERT_EQ(samples[i], x) << "sample " << i;
    }
    // The rise ends where the decay equals the gain: x >> 6 reaches 256 at x = 16384. Below that
    // the decay is at most 255, so x still grows.
    EXPECT_GE(samples.back(), 16384 - 64);
    EXPECT_LE(samples.back(), 16384);
}

TEST(DialogicFile, LengthIsTwoFramesPerByte) {
    for (size_t bytes : {0, 1, 1000, 4097}) {
        AudioSourcePtr reader = openDialogicFile(fileWith(std::vector<uint8_t>(bytes, 0x18), "len.vox").string(), 6000);
        EXPECT_EQ(reader->length(), static_cast<int>(2 * bytes));
    }
}

TEST(DialogicFile, DescribesAMonoSourceAtTheGivenRateAndFailsWithItsCodes) {
    AudioSourcePtr reader = openDialogicFile(fileWith({0x12}, "one.vox").string(), 11025);
    EXPECT_EQ(reader->status, 0);
    EXPECT_EQ(reader->sampleRate, 11025);
    EXPECT_EQ(reader->channels, 1);
    EXPECT_EQ(reader->peakBound, 0x200000);
    // The parent directory is absent as well, so the path can be neither opened for reading nor
    // created by the writer.
    const std::string missing = (test::freshDir("dialogic-missing") / "absent" / "x.vox").string();
    EXPECT_EQ(openDialogicFile(missing, 8000)->status, 4);
    AudioSinkPtr writer = createDialogicWriter(missing, 8000);
    EXPECT_EQ(writer->status & 1, 1);
    const int32_t samples[4] = {1, 2, 3, 4};
    // Writing to a sink that failed to open must be harmless; surviving the call is all that is
    // asked here.
    writer->write(samples, 4);
}

TEST(DialogicFile, DecodesAsTheModelInReadsOfAnySize) {
    const std::vector<uint8_t> bytes = randomBytes(3000);
    AudioSourcePtr reader = openDialogicFile(fileWith(bytes, "random.vox").string(), 8000);
    AdpcmModel model;
    std::vector<int32_t> expected;
    for (int code : codesOf(bytes)) expected.push_back(model.decode(code));
    std::vector<int32_t> joined;
    // Odd sizes end a read in the middle of a byte, so the low nibble has to wait for the next
    // call. The first four reads give 8198 values for 6000 codes, which leaves 2198 that must be
    // zeros.
    const int sizes[] = {1, 3, 2, 8192, 7, 1000};
    for (int i = 0; joined.size() < expected.size() + 10; ++i) {
        // Filled with -1, so that a value the reader leaves untouched differs from the zeros
        // expected past the end.
        std::vector<int32_t> piece(static_cast<size_t>(sizes[i % 6]), -1);
        reader->read(piece.data(), static_cast<int>(piece.size()));
        joined.insert(joined.end(), piece.begin(), piece.end());
    }
    EXPECT_EQ(std::vector<int32_t>(joined.begin(), joined.begin() + expected.size()), expected);
    EXPECT_EQ(std::vector<int32_t>(joined.begin() + expected.size(), joined.end()),
              std::vector<int32_t>(joined.size() - expected.size(), 0));
}

TEST(DialogicFile, SeekMovesTheFileAndKeepsTheDecoderState) {
    const std::vector<uint8_t> bytes = randomBytes(200);
    const std::vector<int> codes = codesOf(bytes);
    for (int target : {0, 1, 2, 77, 150, 399}) {
        AudioSourcePtr reader = openDialogicFile(fileWith(bytes, "seek.vox").string(), 8000);
        AdpcmModel model;
        // Eleven samples stop between the two codes of a byte, so the seek must also discard the
        // pending nibble. An odd target in turn starts at a low nibble.
        std::vector<int32_t> head(11);
        reader->read(head.data(), 11);
        for (int k = 0; k < 11; ++k) model.decode(codes[k]);
        reader->seek(target);
        EXPECT_EQ(reader->position(), target);
        std::vector<int32_t> got(20, -1), expected;
        reader->read(got.data(), 20);
        // The model is not reset: it goes on from the state after 11 codes with the codes at the
        // target. Past the 400 codes zeros are expected; target 399 yields one sample and 19
        // zeros.
        for (int k = target; k < target + 20; ++k) expected.push_back(k < 400 ? model.decode(codes[k]) : 0);
        EXPECT_EQ(got, expected) << "seek to " << target;
    }
}

TEST(DialogicFile, EdgesOfTheFileReadAsZeros) {
    AudioSourcePtr reader = openDialogicFile(fileWith(std::vector<uint8_t>(10, 0), "edge.vox").string(), 8000);
    // The 30 values are 5 zeros before the start, the 20 samples of 10 bytes and 5 zeros after the
    // end, and the position ends at -5 + 30 = 25. The 256 at index 5 shows that the leading zeros
    // did not pass through the decoder.
    reader->seek(-5);
    std::vector<int32_t> got(30, -1);
    reader->read(got.data(), 30);
    EXPECT_EQ(std::vector<int32_t>(got.begin(), got.begin() + 5), std::vector<int32_t>(5, 0));
    EXPECT_EQ(got[5], 256);
    EXPECT_EQ(std::vector<int32_t>(got.begin() + 25, got.end()), std::vector<int32_t>(5, 0));
    EXPECT_EQ(reader->position(), 25);
}

TEST(DialogicFile, HostileStreamsStayWithinThePeakBound) {
    // Code 7 over and over drives the step to 1552 and adds 1552 * 15 * 16 = 372480 per sample.
    // The predictor would settle near 64 times that, far above 0x200000, so the limit is certain
    // to be reached.
    AudioSourcePtr reader = openDialogicFile(fileWith(std::vector<uint8_t>(4000, 0x77), "loud.vox").string(), 8000);
    const std::vector<int32_t> samples = test::readAll(*reader);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 0x200000);
}

TEST(DialogicFile, WriterPairsCodesAndLeavesALoneLastSampleOut) {
    const std::vector<int32_t> signal = [] {
        std::vector<int32_t> s(2001);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<int32_t>(200000 * std::sin(i * 0.05) * std::sin(i * 0.003));
        return s;
    }();
    struct Row {
        std::vector<int> writes;  // frames per write call
        size_t bytes;
    };
    // A code left over from one write has to be paired with the first of the next: 3 + 3 samples
    // make 3 bytes, and 1 + 1 + 1 make one.
    const Row rows[] = {{{}, 0},     {{1}, 0},       {{2}, 1},       {{5}, 2},
                        {{3, 3}, 3}, {{1, 1, 1}, 1}, {{2001}, 1000}, {{999, 1002}, 1000}};
    const fs::path path = test::freshDir("dialogic-writer") / "w.vox";
    for (const Row& row : rows) {
        int total = 0;
        {
            // The inner block destroys the writer before the file is read back.
            AudioSinkPtr writer = createDialogicWriter(path.string(), 8000);
            for (int n : row.writes) {
                writer->write(signal.data() + total, n);
                total += n;
            }
            // Counts the samples handed in, including a lone last one that does not get into the
            // file.
            EXPECT_EQ(writer->framesWritten, total);
        }
        const std::vector<uint8_t> written = test::readBytes(path);
        ASSERT_EQ(written.size(), row.bytes) << total << " samples";
        AdpcmModel model;
        std::vector<int> expected;
        for (int i = 0; i < total; ++i) expected.push_back(model.encode(signal[i]));
        // Drops the model's last code when the total is odd: 5 samples give 5 codes, of which the
        // 2 bytes hold 4.
        expected.resize(row.bytes * 2);
        EXPECT_EQ(codesOf(written), expected) << total << " samples";
    }
}

// sox decodes OKI ADPCM to 16 bits as the 12-bit value times 16, so its increments are our
// increments (internal, before the decay) divided by 8, up to the truncations of its step fractions.
void expectIncrementsMatchSox(const std::vector<int32_t>& ours, const std::vector<int16_t>& sox) {
    ASSERT_EQ(ours.size(), sox.size());
    // Guards against a comparison that passes because there is hardly anything to compare.
    ASSERT_GT(ours.size(), 8000u);
    int32_t previousOurs = 0, previousSox = 0, compared = 0, worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        // Takes the decay of the previous sample out again, which leaves the step times its
        // multiplier. This holds as long as our output was not clamped.
        const int32_t ourIncrement = ours[i] - (previousOurs - (previousOurs >> 6));
        const int32_t soxIncrement = sox[i] - previousSox;
        // Updated before the skip below, so that the sample after a skipped one is still measured
        // from its true predecessor.
        previousOurs = ours[i];
        previousSox = sox[i];
        if (std::abs(sox[i]) >= 32767 - 16) continue;  // sox clamps to 12 bits
        // An increment of 256, code 0 at the smallest step, corresponds to 32 on sox's side.
        worst = std::max(worst, std::abs(ourIncrement / 8 - soxIncrement));
        ++compared;
    }
    // More than nine tenths must have been compared, so the skipping cannot hollow out the test.
    EXPECT_GT(compared, static_cast<int>(ours.size()) * 9 / 10);
    // The tolerance is three units of sox's 12-bit scale, each worth 16.
    EXPECT_LE(worst, 3 * 16);
}

class DialogicSoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("dialogic-sox");
        // Skipping in SetUp() also keeps the body of the test from running.
        if (!test::makeSpeech(dir_)) GTEST_SKIP() << "espeak-ng or sox missing";
    }
    // A .vox file has no header, so the type and the rate must be given on the command line.
    bool soxDecode(const fs::path& vox, const fs::path& raw) {
        return test::run({"sox", "-t", "vox", "-r", "8000", vox.string(), "-t", "raw", "-e", "signed", "-b", "16",
                          raw.string()})
                   .exitCode == 0;
    }
    fs::path dir_;
};

TEST_F(DialogicSoxTest, SoxFilesDecodeWithSoxsStepsAndSigns) {
    const fs::path vox = dir_ / "sox.vox";
    ASSERT_EQ(test::run({"sox", (dir_ / "speech.wav").string(), "-t", "vox", vox.string()}).exitCode, 0);
    ASSERT_TRUE(soxDecode(vox, dir_ / "sox.raw"));
    expectIncrementsMatchSox(test::readAll(*openDialogicFile(vox.string(), 8000)), test::readPcm16(dir_ / "sox.raw"));
}

TEST_F(DialogicSoxTest, SoxReadsOurFilesWithOurStepsAndSigns) {
    const fs::path vox = dir_ / "ours.vox";
    // The writer is a temporary that dies at the end of this statement, so the file is complete
    // before sox opens it.
    test::writeAll(*createDialogicWriter(vox.string(), 8000), test::toInternal(test::readPcm16(dir_ / "speech.raw")));
    ASSERT_TRUE(soxDecode(vox, dir_ / "ours.raw"));
    const std::vector<int32_t> ours = test::readAll(*openDialogicFile(vox.string(), 8000));
    expectIncrementsMatchSox(ours, test::readPcm16(dir_ / "ours.raw"));
    // Our own decoding follows the speech it was made from.
    EXPECT_GE(test::snrDb(test::toInternal(test::readPcm16(dir_ / "speech.raw")), ours), 10.0);
}

}  // namespace
}  // namespace sondel
