// Fuzz target: a Dart file of any bytes becomes the TrueSpeech WAV file, which the WAV reader then decodes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/format_factories.h"
#include "fuzz_work_folder.h"
#include "import/dart_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = sondel::fuzz::workFolder("dart-fuzz");
    const std::string source = (folder / "in.dart").string(), target = (folder / "Temp1.wav").string();
    sondel::fuzz::writeInputFile(source, data, size);
    sondel::SilentProgress progress;
    if (sondel::loadDartFile(progress, source, target) != sondel::kJobDone) std::abort();
    sondel::AudioSourcePtr reader = sondel::openWavFile(target);
    if (reader->status == 0) {
        const size_t blocks = size > sondel::kDartHeaderBytes ? (size - sondel::kDartHeaderBytes) / 32 : 0;
        if (reader->sampleRate != 8000 || reader->channels != 1) std::abort();
        std::vector<int32_t> buffer(sondel::kBlockFrames);
        for (int at = 0; at < reader->length() && at <= static_cast<int>(blocks * 240); at += sondel::kBlockFrames)
            reader->read(buffer.data(), sondel::kBlockFrames);
    }
    return 0;
}
