// The GSM 06.10 codec against toast: its stages bit for bit with the standard's own pre- and
// post-processing, and the finer-scale connection to internal samples within a few 16-bit steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "formats/gsm/gsm_decoder.h"
#include "formats/gsm/gsm_encoder.h"
#include "formats/gsm/gsm_file.h"
#include "formats/gsm/gsm_frame_packing.h"
#include "formats/gsm/speech_fixture.h"
#include "formats/gsm/standard_processing_model.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using test::readPcm16;
using test::StandardPostprocessing;
using test::StandardPreprocessing;
using test::toast;
using test::untoast;

// Prepares its files once for the whole suite: speech.raw is coded by toast and by our writer, and
// untoast decodes both results. The tests only compare these files, so none depends on another
// having run.
class GsmCodecTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = test::freshDir("gsm-codec");
        // The chain stops at the first step that fails, and ready_ then stays false, which makes
        // SetUp skip each test.
        ready_ = test::makeSpeech(dir_) && test::haveProgram("toast") && test::haveProgram("untoast") &&
                 toast(dir_ / "speech.raw", dir_ / "toast.gsm") &&
                 untoast(dir_ / "toast.gsm", dir_ / "toast.decoded.raw");
        if (!ready_) return;
        test::writeAll(*createGsmWriter((dir_ / "ours.gsm").string()),
                       test::toInternal(readPcm16(dir_ / "speech.raw")));
        ready_ = untoast(dir_ / "ours.gsm", dir_ / "ours.decoded.raw");
    }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "espeak-ng, sox or toast missing";
    }

    // Static because gtest builds a new fixture object for each test, while these values are set
    // once for the suite.
    static inline fs::path dir_;
    static inline bool ready_ = false;
};

TEST_F(GsmCodecTest, DecoderStagesMatchToastBitForBitWithTheStandardsPostprocessing) {
    const std::vector<uint8_t> coded = test::readBytes(dir_ / "toast.gsm");
    const std::vector<int16_t> expected = readPcm16(dir_ / "toast.decoded.raw");
    ASSERT_GT(coded.size(), 100u * gsm::kFrameBytes);
    ASSERT_EQ(expected.size(), coded.size() / gsm::kFrameBytes * gsm::kFrameSamples);
    // The decoder and the postprocessing carry state from one frame to the next, so both live
    // outside the loop and see the frames in file order.
    gsm::Decoder decoder;
    StandardPostprocessing post;
    size_t mismatches = 0;
    for (size_t f = 0; f < coded.size() / gsm::kFrameBytes; ++f) {
        gsm::FrameParameters frame;
        gsm::unpackFrame(coded.data() + f * gsm::kFrameBytes, frame);
        gsm::Word sr[gsm::kFrameSamples];
        // Stops before our own output stage; the model of the standard's postprocessing finishes
        // the samples, which makes an exact comparison with toast possible.
        decoder.decodeToShortTermSynthesis(frame, sr);
        for (int k = 0; k < gsm::kFrameSamples; ++k)
            mismatches += post.next(sr[k]) != expected[f * gsm::kFrameSamples + k];
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(GsmCodecTest, EncoderStagesMatchToastBitForBitWithTheStandardsPreprocessing) {
    const std::vector<int16_t> speech = readPcm16(dir_ / "speech.raw");
    const std::vector<uint8_t> expected = test::readBytes(dir_ / "toast.gsm");
    ASSERT_GT(expected.size(), 100u * gsm::kFrameBytes);
    gsm::Encoder encoder;
    StandardPreprocessing pre;
    std::vector<uint8_t> coded;
    for (size_t at = 0; at < speech.size(); at += gsm::kFrameSamples) {
        gsm::Word s[gsm::kFrameSamples];
        // The last frame is filled up with zeros when the speech ends inside it. They pass through
        // the preprocessing like any sample, because its filter state must advance.
        for (int k = 0; k < gsm::kFrameSamples; ++k) s[k] = pre.next(at + k < speech.size() ? speech[at + k] : 0);
        gsm::FrameParameters frame;
        encoder.encodePreprocessed(s, frame);
        uint8_t bytes[gsm::kFrameBytes];
        gsm::packFrame(frame, bytes);
        coded.insert(coded.end(), bytes, bytes + gsm::kFrameBytes);
    }
    // Equal sizes are needed before std::mismatch, which is given no end for the expected bytes
    // and would read past them.
    ASSERT_EQ(coded.size(), expected.size());
    const auto diverge = std::mismatch(coded.begin(), coded.end(), expected.begin()).first;
    EXPECT_TRUE(diverge == coded.end()) << "first differing byte " << (diverge - coded.begin());
}

TEST_F(GsmCodecTest, ToastFileDecodesWithinAFewStepsOfToastsDecoding) {
    AudioSourcePtr reader = openGsmFile((dir_ / "toast.gsm").string());
    const std::vector<int32_t> ours = test::readAll(*reader);
    const std::vector<int16_t> toast = readPcm16(dir_ / "toast.decoded.raw");
    ASSERT_EQ(ours.size(), toast.size());
    ASSERT_GT(ours.size(), 16000u);
    double squares = 0;
    int worst = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
        // toast truncates to 13 bits (up to 7 steps down); the finer de-emphasis adds a little more.
        const double d = ours[i] / 16.0 - toast[i];
        squares += d * d;
        // The cast drops the fraction, so a difference of 64.9 still counts as 64.
        worst = std::max(worst, static_cast<int>(std::abs(d)));
    }
    // The root mean square limits the typical error and the worst value limits single outliers,
    // which the mean could hide.
    EXPECT_LE(std::sqrt(squares / double(ours.size())), 8.0);
    EXPECT_LE(worst, 64);
    std::vector<double> scaled(ours.begin(), ours.end());
    for (double& v : scaled) v /= 16.0;
    EXPECT_GE(test::snrDb(toast, scaled), 45.0);
}

TEST_F(GsmCodecTest, OurEncodingDecodesAboutAsWellAsToastsOwn) {
    const std::vector<int16_t> speech = readPcm16(dir_ / "speech.raw");
    const double ours = test::snrDb(speech, readPcm16(dir_ / "ours.decoded.raw"));
    const double toast = test::snrDb(speech, readPcm16(dir_ / "toast.decoded.raw"));
    // The relative bound allows half a decibel less than toast on the same speech; the fixed floor
    // below also fails if both were poor.
    EXPECT_GE(ours, toast - 0.5) << "ours " << ours << " dB, toast " << toast << " dB";
    EXPECT_GE(ours, 6.0);
}

TEST_F(GsmCodecTest, FfmpegReadsOurFileAsToastDoes) {
    if (!test::haveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
    const fs::path decoded = dir_ / "ours.ffmpeg.raw";
    // The format before -i makes ffmpeg take the input as raw GSM frames, and -y lets it overwrite
    // a file without asking.
    ASSERT_EQ(test::run({"ffmpeg", "-v", "error", "-f", "gsm", "-i", (dir_ / "ours.gsm").string(), "-f", "s16le", "-y",
                         decoded.string()})
                  .exitCode,
              0);
    const std::vector<int16_t> byFfmpeg = readPcm16(decoded);
    const std::vector<int16_t> byToast = readPcm16(dir_ / "ours.decoded.raw");
    // The length must be exact: 160 samples for each whole frame in the file.
    EXPECT_EQ(byFfmpeg.size(), test::readBytes(dir_ / "ours.gsm").size() / gsm::kFrameBytes * gsm::kFrameSamples);
    // The two decoders are compared by signal-to-noise ratio and not sample by sample, so small
    // differences in rounding pass.
    EXPECT_GE(test::snrDb(byToast, byFfmpeg), 50.0);
}

}  // namespace
}  // namespace sondel
