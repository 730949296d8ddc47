// The waveform columns of a clip against the largest absolute sample of each column's frames, taken
// from the sound file as sox decodes it, over zooms from many blocks per column to many columns per frame.
#include "ui/timeline/clip_peaks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "clip_fixture.h"
#include "formats/format_factories.h"
#include "import/copy_to_store.h"
#include "recording_hosts.h"

namespace sondel::ui {
namespace {

// The clip's frames as sox decodes the file, in internal samples, with the edits of the clip applied.
struct Frames {
    int channels;
    std::vector<int32_t> samples;
    int64_t count() const { return static_cast<int64_t>(samples.size()) / channels; }
    void erase(int64_t from, int64_t to) {
        samples.erase(samples.begin() + from * channels, samples.begin() + to * channels);
    }
    void insertSilence(int64_t at, int64_t frames) {
        samples.insert(samples.begin() + at * channels, static_cast<size_t>(frames * channels), 0);
    }
};

Frames soxFrames(const std::string& wav, int channels) {
    const std::string raw = wav + ".raw";
    EXPECT_EQ(sondel::test::run({"sox", wav, "-t", "raw", "-e", "signed", "-b", "16", "-L", raw}).exitCode, 0);
    const std::vector<uint8_t> bytes = sondel::test::readBytes(raw);
    Frames frames{channels, {}};
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        frames.samples.push_back(static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8) * 16);
    return frames;
}

// Columns as drawn: count equal spans of the frames from `first`, each at least the frame it lies on;
// the byte is m >> 10, 255 from 261121 on.
std::vector<uint8_t> expectedColumns(const Frames& frames, int64_t first, int count) {
    const double perColumn = static_cast<double>(frames.count() - first) / count;
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i) {
        const int64_t from = first + static_cast<int64_t>(i * perColumn);
        const int64_t to =
            std::min(std::max(first + static_cast<int64_t>((i + 1) * perColumn), from + 1), frames.count());
        int64_t m = 0;
        for (int64_t s = from * frames.channels; s < to * frames.channels; ++s)
            m = std::max<int64_t>(m, std::abs(int64_t{frames.samples[static_cast<size_t>(s)]}));
        bytes.push_back(m >= 261121 ? 255 : static_cast<uint8_t>(m >> 10));
    }
    return bytes;
}

// Columns the drawing shows, by zoom: frames per column from hundreds of blocks down to a tenth of a frame.
constexpr int kZooms[] = {1, 7, 100, 345, 1000, 5000, 22050, 66150};

struct EditCase {
    const char* name;
    int channels;
    int32_t firstFrame;  // the head hidden by the clip's offset
    void (*edit)(ClipAudio&, Frames&);
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase kEdits[] = {
    {"Mono", 1, 0, [](ClipAudio&, Frames&) {}},
    {"Stereo", 2, 0, [](ClipAudio&, Frames&) {}},
    {"LeftTrimOffTheBlocks", 2, 0,
     [](ClipAudio& a, Frames& f) {
         deleteRange(a, 0, 1000);
         f.erase(0, 1000);
     }},
    {"HoleAndSilence", 1, 0,
     [](ClipAudio& a, Frames& f) {
         deleteRange(a, 5000, 9131);
         f.erase(5000, 9131);
         insertSilence(a, 300, 7001);
         f.insertSilence(7001, 300);
     }},
    {"PiecesOfOneFileOutOfOrder", 2, 0,
     [](ClipAudio& a, Frames& f) {
         const ClipAudio tail = *copyRange(a, 40000, 50013);
         insertAudio(a, 777, tail);
         const std::vector<int32_t> copied(f.samples.begin() + 40000 * 2, f.samples.begin() + 50013 * 2);
         f.samples.insert(f.samples.begin() + 777 * 2, copied.begin(), copied.end());
     }},
    {"HiddenHead", 1, 3333, [](ClipAudio&, Frames&) {}},
    {"ScaledSegment", 1, 0,
     [](ClipAudio& a, Frames& f) {
         a.segments[0].gain = 0x1400000;  // 1.25, applied as (sample * (gain >> 15)) >> 9
         for (int32_t& s : f.samples) s = static_cast<int32_t>((int64_t{s} * (0x1400000 >> 15)) >> 9);
     }},
    {"NoPeakFile", 2, 0, [](ClipAudio& a, Frames&) { std::filesystem::remove(peakFilePath(a.segments[0].storeId())); }},
    {"ShortPeakFile", 1, 0,
     [](ClipAudio& a, Frames&) { std::filesystem::resize_file(peakFilePath(a.segments[0].storeId()), 50 * 2); }},
};

class ClipPeaksTable : public ::testing::TestWithParam<EditCase> {
protected:
    void SetUp() override { initClipStore(sondel::test::freshDir("peaks-store").string()); }
};

// Noise whose level rises and falls, so that columns meet both bytes a peak record allows, a full-scale
// stretch (the byte saturates) and a silent one.
TEST_P(ClipPeaksTable, EveryZoomShowsTheLargestSampleOfEachColumn) {
    const EditCase& c = GetParam();
    const std::string wav = (sondel::test::freshDir("peaks-wav") / "noise.wav").string();
    ASSERT_TRUE(sondel::test::synthWav(
        wav, 44100, c.channels, {"1.5", "whitenoise", "vol", "0.45", "fade",  "q",   "0.7",  "1.5", "0.7", ":", "synth",
                                 "0.3", "square",     "440", ":",    "synth", "0.2", "sine", "0",   "vol", "0"}));
    ClipAudio audio;
    sondel::test::RecordingProgress progress;
    ASSERT_EQ(copyToStore(progress, "Loading", openWavFile(wav), audio), 0);
    Frames frames = soxFrames(wav, c.channels);
    ASSERT_EQ(frames.count(), audio.totalFrames());
    c.edit(audio, frames);
    frames.erase(0, c.firstFrame);
    ClipPeaks peaks(audio);
    for (const int zoom : kZooms) {
        const std::vector<uint8_t> expected = expectedColumns(frames, 0, zoom);
        EXPECT_EQ(peaks.columns(c.firstFrame, zoom, 0, zoom), expected) << zoom << " columns";
        // A visible part of the same zoom gives the same columns.
        const int from = zoom / 3, to = zoom - zoom / 4;
        EXPECT_EQ(peaks.columns(c.firstFrame, zoom, from, to),
                  std::vector<uint8_t>(expected.begin() + from, expected.begin() + to))
            << zoom << " columns, part";
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, ClipPeaksTable, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipPeaks, TheColumnRangeIsHeldToTheColumns) {
    initClipStore(sondel::test::freshDir("peaks-store").string());
    const ClipAudio audio = test::storeAudio(2560, [](int32_t f) { return f == 2000 ? 300000 : 0; });
    ClipPeaks peaks(audio);
    EXPECT_EQ(peaks.columns(0, 0, 0, 5), std::vector<uint8_t>{255});  // no width: one column
    EXPECT_EQ(peaks.columns(0, 10, 7, 20), (std::vector<uint8_t>{255, 0, 0}));
    EXPECT_TRUE(peaks.columns(0, 10, 4, 2).empty());
    EXPECT_EQ(peaks.columns(9999, 10, 0, 10), std::vector<uint8_t>(10, 0));  // nothing left to show
}

}  // namespace
}  // namespace sondel::ui
