#include "formats/raw_file.h"

#include "formats/frame_file_reader.h"
#include "formats/frame_file_writer.h"
#include "formats/g711.h"

namespace sondel {

namespace {

// Largest sample the 32-bit float raw readers deliver.
constexpr int32_t kFloatPeakBound = 0x1000A8;

struct RawCoding {
    SampleCoding coding;
    int32_t peakBound;
};

// The frame codings of RawCodec values 1 to 8.
constexpr RawCoding kRawCodings[] = {
    {SampleCoding::MuLaw, kG711PeakBound},      {SampleCoding::ALaw, kG711PeakBound},
    {SampleCoding::Signed16Le, kPcmPeakBound},  {SampleCoding::Unsigned8, kPcmPeakBound},
    {SampleCoding::Signed8, kPcmPeakBound},     {SampleCoding::Signed16Be, kPcmPeakBound},
    {SampleCoding::Float32Le, kFloatPeakBound}, {SampleCoding::Float32Be, kFloatPeakBound},
};

const RawCoding* rawCodingOf(int32_t codec) {
    return codec >= kRawMuLaw && codec <= kRawFloatBe ? &kRawCodings[codec - kRawMuLaw] : nullptr;
}

// A raw file has no size field to overflow.
constexpr int64_t kNoSizeLimit = -1;

int channelsOf(const RawAudioSettings& s) { return s.channels == 0 ? 1 : s.channels; }

}  // namespace

AudioSourcePtr openRawFrameFile(const std::string& path, const RawAudioSettings& settings) {
    const RawCoding* raw = rawCodingOf(settings.codec);
    if (!raw) return failedSource(kStatusPlaceholder);
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    return makeSource<FrameFileReader>(std::move(file), FrameLayout{path, 0, -1}, raw->coding, channelsOf(settings),
                                       settings.sampleRate, raw->peakBound);
}

AudioSinkPtr createRawFrameWriter(const std::string& path, const RawAudioSettings& settings) {
    const RawCoding* raw = rawCodingOf(settings.codec);
    if (!raw) return AudioSinkPtr();
    return makeSink<FrameFileWriter>(path, raw->coding, channelsOf(settings), settings.sampleRate, writeNoHeader,
                                     kNoSizeLimit);
}

}  // namespace sondel
