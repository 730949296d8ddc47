// The Windows Media audio writer: the mix as 16-bit PCM into an ASF file through the platform's encoder,
// in the codec format that the stored bit rate, sample rate and channel count name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "export/export_settings.h"
#include "export/wma_codecs.h"
#include "formats/file_sink.h"

namespace sondel {

// The codecs whose name contains "Windows Media Audio", in the platform's order.
std::vector<const WmaCodec*> filteredWmaCodecs(const std::vector<WmaCodec>& codecs);
// The position of the codec of that name among all codecs; 0 when none has it.
int wmaCodecIndexByName(const std::vector<WmaCodec>& codecs, const std::string& name);

// The stream format of the settings: the codec at "WMACodecIndex" of the filtered list (0 beyond it) gives
// the subtype; the first codec of that subtype gives its first format matching "BitRate", "SampleRate"
// and "Channels". False when there is none.
bool findWmaStreamFormat(const std::vector<WmaCodec>& codecs, const WmaSettings& settings, std::string& subtype,
                         WmaFormat& format);

class WmaWriterSink final : public FileSink {
public:
    // Status kSinkCannotWrite when no stream format matches or the output cannot begin, and from the
    // first block that cannot be written.
    WmaWriterSink(std::unique_ptr<WmaOutput> output, const std::vector<WmaCodec>& codecs, const WmaSettings& settings);
    ~WmaWriterSink() override;

    void write(const int32_t* samples, int frames) override;

    int64_t sampleTime = 0;  // 100-ns units of the next block

private:
    bool completeFile() override { return writer_->end(); }
    // The output removes a file that did not end whole.
    void abandonFile() override { writer_.reset(); }

    std::unique_ptr<WmaOutput> writer_;
    std::vector<int16_t> buffer_;
};

// A NullSink when the file cannot be created.
AudioSinkPtr createWmaWriter(const std::string& path, const WmaSettings& settings);

}  // namespace sondel
