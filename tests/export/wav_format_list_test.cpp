// What the WAV format chooser offers: the codec manager's encoders by tag, each codec once, and records
// that the acceptance rules take and that carry the rate and channels they were asked for.
#include "export/wav_format_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "formats/codec_manager.h"
#include "formats/wav_format_acceptance.h"

namespace sondel {
namespace {

TEST(WavFormatList, OffersEachCodecOnceUnderItsUsualTag) {
    const std::vector<CodecFormatTag>& tags = codecEncoderTags();
    std::set<uint16_t> offered;
    std::set<std::string> names;
    for (const CodecFormatTag& tag : tags) {
        EXPECT_TRUE(offered.insert(tag.tag).second) << tag.tag;
        EXPECT_TRUE(names.insert(tag.name).second) << tag.name;
    }
    for (uint16_t usual : {1, 2, 6, 7, 0x11}) EXPECT_TRUE(offered.count(usual)) << usual;
    EXPECT_FALSE(offered.count(0x69));  // IMA ADPCM's second tag
}

TEST(WavFormatList, EveryOfferedRecordOfTheCommonCodingsIsAccepted) {
    struct Row {
        uint16_t tag;
        size_t count;  // 7 rates x 2 channel counts, x 4 widths for PCM
    };
    for (const Row& row : {Row{1, 56}, Row{2, 14}, Row{6, 14}, Row{7, 14}, Row{0x11, 14}}) {
        const std::vector<WaveFormat> formats = wavFormatsOfTag(row.tag);
        EXPECT_EQ(formats.size(), row.count) << row.tag;
        for (const WaveFormat& format : formats) {
            EXPECT_EQ(format.format.formatTag, row.tag);
            EXPECT_TRUE(wavFormatAvailable(format)) << row.tag << " " << wavFormatAttributes(format.format);
            EXPECT_GT(format.format.avgBytesPerSec, 0u);
        }
    }
}

TEST(WavFormatList, AttributesNameRateWidthChannelsAndByteRate) {
    EXPECT_EQ(wavFormatAttributes(AudioFormat::pcm(44100, 2, 16)), "44,100 Hz, 16 Bit, Stereo, 176,400 Bytes/s");
    EXPECT_EQ(wavFormatAttributes(AudioFormat::pcm(8000, 1, 8)), "8,000 Hz, 8 Bit, Mono, 8,000 Bytes/s");
    EXPECT_EQ(wavFormatAttributes(AudioFormat::pcm(96000, 6, 24)), "96,000 Hz, 24 Bit, 6 Channels, 1,728,000 Bytes/s");
}

}  // namespace
}  // namespace sondel
