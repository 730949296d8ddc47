#include "export/wma_writer.h"

#include "audio/sample_math.h"

namespace sondel {

std::vector<const WmaCodec*> filteredWmaCodecs(const std::vector<WmaCodec>& codecs) {
    std::vector<const WmaCodec*> filtered;
    for (const WmaCodec& codec : codecs)
        if (codec.name.find("Windows Media Audio") != std::string::npos) filtered.push_back(&codec);
    return filtered;
}

int wmaCodecIndexByName(const std::vector<WmaCodec>& codecs, const std::string& name) {
    for (size_t i = 0; i < codecs.size(); ++i)
        if (codecs[i].name == name) return static_cast<int>(i);
    return 0;
}

bool findWmaStreamFormat(const std::vector<WmaCodec>& codecs, const WmaSettings& settings, std::string& subtype,
                         WmaFormat& format) {
    const std::vector<const WmaCodec*> filtered = filteredWmaCodecs(codecs);
    if (filtered.empty()) return false;
    const bool inList = settings.codecIndex >= 0 && settings.codecIndex < static_cast<int>(filtered.size());
    const WmaCodec& chosen = codecs[wmaCodecIndexByName(codecs, filtered[inList ? settings.codecIndex : 0]->name)];
    if (chosen.formats.empty()) return false;
    subtype = chosen.subtype;
    for (const WmaCodec& codec : codecs) {
        if (codec.formats.empty() || codec.subtype != subtype) continue;
        for (const WmaFormat& f : codec.formats) {
            if (f.bitRate == settings.bitRate && f.sampleRate == settings.sampleRate &&
                f.channels == settings.channels) {
                format = f;
                return true;
            }
        }
        return false;
    }
    return false;
}

WmaWriterSink::WmaWriterSink(std::unique_ptr<WmaOutput> output, const std::vector<WmaCodec>& codecs,
                             const WmaSettings& settings)
    : AudioSink(settings.channels, settings.sampleRate), writer_(std::move(output)) {
    std::string subtype;
    WmaFormat format;
    if (!findWmaStreamFormat(codecs, settings, subtype, format) || !writer_->begin(subtype, format)) {
        status |= kSinkCannotWrite;
        return;
    }
    buffer_.resize(static_cast<size_t>(kBlockFrames) * channels);
    started_ = true;
}

WmaWriterSink::~WmaWriterSink() {
    if (started_) writer_->end();
}

void WmaWriterSink::write(const int32_t* samples, int frames) {
    if (!started_) return;
    framesWritten += frames;
    const int count = frames * channels;
    for (int i = 0; i < count; ++i) buffer_[i] = toS16(samples[i]);
    writer_->writeSamples(buffer_.data(), frames, sampleTime);
    sampleTime += static_cast<int64_t>(static_cast<double>(frames) / sampleRate * 10000000.0);
}

AudioSinkPtr createWmaWriter(const std::string& path, const WmaSettings& settings) {
    std::unique_ptr<WmaOutput> output = openWmaOutput(path);
    if (!output) return AudioSinkPtr();
    return makeSink<WmaWriterSink>(std::move(output), wmaAudioCodecs(), settings);
}

}  // namespace sondel
