// The Windows Media audio encoders of the platform: their codecs and formats, and the file output a
// writer feeds. Declared here, provided by the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sondel {

struct WmaFormat {
    int32_t bitRate;  // bit/s
    int32_t sampleRate;
    int channels;
    std::string description;  // as the format list shows it
};

struct WmaCodec {
    std::string name;
    std::string subtype;  // the coding the codec's formats produce
    std::vector<WmaFormat> formats;
};

// The audio codecs of the platform's Windows Media encoder, in its order.
const std::vector<WmaCodec>& wmaAudioCodecs();

// An ASF file being written with one audio stream.
class WmaOutput {
public:
    virtual ~WmaOutput() = default;
    // Sets up the stream with the codec of that subtype in that format, taking 16-bit PCM of the format's
    // rate and channels; false when it cannot.
    virtual bool begin(const std::string& subtype, const WmaFormat& format) = 0;
    // Interleaved 16-bit samples starting at sampleTime (100-ns units); false when they could not be
    // encoded or written.
    virtual bool writeSamples(const int16_t* samples, int frames, int64_t sampleTime) = 0;
    // Completes and closes the file; false when it could not be written whole.
    virtual bool end() = 0;
};

// Null when the file cannot be created. A file whose output never began or did not end whole is removed.
std::unique_ptr<WmaOutput> openWmaOutput(const std::string& path);

}  // namespace sondel
