#include "formats/dialogic/dialogic_file.h"

#include <cstdio>

#include "formats/dialogic/dialogic_reader.h"
#include "formats/dialogic/dialogic_writer.h"
#include "formats/file_io.h"

namespace sondel {

AudioSourcePtr openDialogicFile(const std::string& path, int32_t sampleRate) {
    FilePtr file = openForReading(path);
    if (!file) return failedSource(kStatusCannotOpen);
    const int64_t size = openFileSize(file.get());
    return makeSource<dialogic::Reader>(std::move(file), sampleRate, size);
}

AudioSinkPtr createDialogicWriter(const std::string& path, int32_t sampleRate) {
    return makeSink<dialogic::Writer>(path, sampleRate);
}

}  // namespace sondel
