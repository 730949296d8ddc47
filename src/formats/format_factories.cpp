#include "formats/format_factories.h"

#include "formats/codec_manager_reader.h"
#include "formats/codec_manager_writer.h"
#include "formats/dialogic/dialogic_file.h"
#include "formats/file_io.h"
#include "formats/raw_file.h"
#include "formats/wav_reader.h"

namespace sondel {

AudioSourcePtr openWavFile(const std::string& path) {
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    const WavLayout layout = walkWavChunks(file.get());
    if (layout.status != kStatusOk) return failedSource(layout.status);
    const AudioFormat& f = layout.format.format;
    if (f.formatTag == kFormatPcm && f.bitsPerSample <= kMaxPcmBits)
        return openPcmWavReader(std::move(file), path, layout);
    if (f.formatTag == kFormatGsm610) {
        return openGsmWavReader(path, static_cast<int32_t>(f.samplesPerSec), layout.dataStart,
                                wavDataBytes(layout, file.get()));
    }
    return openCodecManagerWavReader(std::move(file), layout);
}

AudioSourcePtr openRawFile(const std::string& path, const RawAudioSettings& settings) {
    if (settings.codec == kRawDialogicAdpcm) return openDialogicFile(path, settings.sampleRate);
    return openRawFrameFile(path, settings);
}

AudioSinkPtr createWavWriter(const std::string& path, const WaveFormat& format) {
    const AudioFormat& f = format.format;
    if (f.formatTag == kFormatPcm && f.bitsPerSample <= kMaxPcmBits)
        return createPcmWavWriter(path, static_cast<int32_t>(f.samplesPerSec), f.channels, f.bitsPerSample);
    if (f.formatTag == kFormatGsm610) return createGsmWavWriter(path, static_cast<int32_t>(f.samplesPerSec));
    return createCodecManagerWavWriter(path, format);
}

AudioSinkPtr createRawWriter(const std::string& path, const RawAudioSettings& settings) {
    if (settings.codec == kRawDialogicAdpcm) return createDialogicWriter(path, settings.sampleRate);
    return createRawFrameWriter(path, settings);
}

}  // namespace sondel
