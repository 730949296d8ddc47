#include "import/dart_loader.h"

#include <fstream>
#include <vector>

#include "audio/byte_order.h"
#include "import/file_names.h"
#include "import/piece_copy.h"
#include "import/wav_byte_writer.h"

namespace sondel {

namespace {

// DSP Group TrueSpeech: mono 8000 Hz, 32-byte blocks of 240 samples.
constexpr uint16_t kTrueSpeechTag = 34;
constexpr uint32_t kTrueSpeechHeaderExtra = 70;  // RIFF size = data bytes + 70

AudioFormat trueSpeechFormat() {
    AudioFormat format;
    format.formatTag = kTrueSpeechTag;
    format.channels = 1;
    format.samplesPerSec = 8000;
    format.avgBytesPerSec = 1067;
    format.blockAlign = 32;
    format.bitsPerSample = 1;
    return format;
}

// Revision 1, 240 samples per block, 28 reserved bytes.
std::vector<uint8_t> trueSpeechExtra() {
    std::vector<uint8_t> extra(32, 0);
    putLe16(&extra[0], 1);
    putLe16(&extra[2], 240);
    return extra;
}

}  // namespace

JobResult loadDartFile(Progress& progress, const std::string& source, const std::string& target) {
    progress.setLine(0, "Loading Dart File");
    progress.setLine(1, fileNameOf(source));
    progress.setFraction(0.0);
    std::ifstream in(source, std::ios::binary | std::ios::ate);
    if (!in) return kJobFailed;
    const uint64_t fileSize = static_cast<uint64_t>(in.tellg());
    const uint64_t dataBytes = fileSize > kDartHeaderBytes ? fileSize - kDartHeaderBytes : 0;
    WavByteWriter out(target, trueSpeechFormat(), trueSpeechExtra(),
                      static_cast<uint32_t>(dataBytes) + kTrueSpeechHeaderExtra, static_cast<uint32_t>(dataBytes));
    if (!out.ok()) return kJobFailed;
    in.seekg(static_cast<std::streamoff>(kDartHeaderBytes));
    const JobResult result = copyInPieces(
        in, dataBytes, [&out](const uint8_t* bytes, size_t count) { out.append(bytes, count); }, progress, 0.0, 1.0);
    if (result != kJobDone) return result;
    return out.finish() ? kJobDone : kJobFailed;
}

}  // namespace sondel
