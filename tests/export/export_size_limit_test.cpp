// An export longer than its file format's size fields can describe is refused before anything is written.
#include <gtest/gtest.h>

#include <climits>

#include "export/export_dispatch.h"
#include "export_test_support.h"
#include "formats/wav_codec_file.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Silence of a given length at 44100 Hz stereo, the rate and channels of the built-in exports.
class LongSilence final : public AudioSource {
public:
    explicit LongSilence(int frames) : AudioSource(44100, 2, 0), frames_(frames) {}
    void read(int32_t* buffer, int frames) override { std::fill(buffer, buffer + 2 * frames, 0); }
    int position() override { return 0; }
    int length() override { return frames_; }
    void seek(int) override {}

private:
    int frames_;
};

struct SizeLimitCase {
    const char* file;
    int frames;
    bool fits;
};

void PrintTo(const SizeLimitCase& c, std::ostream* os) { *os << c.file << " " << c.frames; }

// 16-bit stereo: 4 bytes a frame. WAV: RIFF size = data + 38 below 0xFFFFFFFF; AIFF: chunk sizes are
// signed, FORM size = data + 46; AU: a data size of 0xFFFFFFFF means "to the end"; raw: no size field.
const SizeLimitCase kSizeLimitCases[] = {
    {"mix.wav", 1073741814, true},  {"mix.wav", 1073741815, false}, {"mix.aiff", 536870900, true},
    {"mix.aiff", 536870901, false}, {"mix.au", 1073741823, true},   {"mix.au", 1073741824, false},
    {"mix.raw", INT_MAX, true},
};

class ExportSizeLimit : public test::ExportTest, public ::testing::WithParamInterface<SizeLimitCase> {};

TEST_P(ExportSizeLimit, TooLongExportsAreRefusedBeforeWriting) {
    const SizeLimitCase& c = GetParam();
    const fs::path out = test::freshDir("size-limit") / c.file;
    fs::remove(wavCodecFilePath());  // WAV files in the default coding: 16-bit stereo
    AudioSinkPtr writer = createExportWriter(out.string());
    ASSERT_EQ(writer->status, 0);
    LongSilence source(c.frames);
    test::RecordingPrompts prompts;
    EXPECT_EQ(exportFitsWriter(writer, source, out.string(), prompts), c.fits);
    if (c.fits) {
        EXPECT_TRUE(prompts.shown.empty());
        return;
    }
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text,
              "Cannot save the file \"" + out.string() + "\": the mix is longer than this file format can hold.");
    EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportSizeLimit, ::testing::ValuesIn(kSizeLimitCases));

}  // namespace
}  // namespace sondel
