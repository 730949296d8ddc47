#include "import/decoding_pump.h"

#include <algorithm>
#include <vector>

#include "import/wav_byte_writer.h"

namespace sondel {

JobResult decodeIntoWavFile(MediaDecoder& decoder, const std::string& target, uint32_t provisionalRiffSize,
                            uint32_t provisionalDataSize, Progress& progress) {
    const AudioFormat format = decoder.format();
    WavByteWriter out(target, format, {}, provisionalRiffSize, provisionalDataSize);
    if (!out.ok()) return kJobFailed;
    const double durationMs = static_cast<double>(std::max<int64_t>(decoder.durationMs(), 1000));
    const double bytesPerMs = format.avgBytesPerSec / 1000.0;
    std::vector<uint8_t> pcm;
    while (true) {
        if (progress.pumpMessages()) return kJobCancelled;
        if (!decoder.decode(pcm)) break;
        out.append(pcm.data(), pcm.size());
        progress.setFraction(std::min(1.0, static_cast<double>(out.dataBytes()) / bytesPerMs / durationMs));
    }
    return out.finish() ? kJobDone : kJobFailed;
}

}  // namespace sondel
