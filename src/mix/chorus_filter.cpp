#include "mix/chorus_filter.h"

#include "audio/channel_converter.h"
#include "mix/effect_arithmetic.h"

namespace sondel {

namespace {

constexpr int kStereo = 2;

}  // namespace

ChorusFilter::ChorusFilter(AudioSourcePtr source, const SweepSettings& settings)
    : RingFilter(std::move(source)),
      shape_(sweepShapeOf(settings.delayMs, settings.depthPercent, sampleRate, kStereo)),
      loudGain_(settings.gainPercent * 0.01),
      softGain_(loudGain_ * 0.5),
      slowVoice_(settings.modulationHz * (1.5 * kPi) / sampleRate),
      fastVoice_(settings.modulationHz * (2.5 * kPi) / sampleRate) {
    ring.assign(shape_.ringSamples(kStereo), 0);
}

void ChorusFilter::read(int32_t* buffer, int frames) {
    input->read(buffer, frames);
    const size_t size = ring.size();
    for (int32_t* frame = buffer; frame != buffer + static_cast<size_t>(frames) * kStereo; frame += kStereo) {
        const SweepTap a = slowVoice_.next(shape_), b = fastVoice_.next(shape_);
        const size_t backA = static_cast<size_t>(a.frames) * kStereo, backB = static_cast<size_t>(b.frames) * kStereo;
        // The left sample hears voice A loud and B soft, the right sample the other way round.
        const double gains[kStereo][2] = {{loudGain_, softGain_}, {softGain_, loudGain_}};
        for (int c = 0; c < kStereo; ++c) {
            const int32_t x = frame[c];
            const size_t w = write + static_cast<size_t>(c);
            ring[w] = x;
            const double voiceA = sweepRead(ring.data(), size, w, backA, kStereo, a.fraction);
            const double voiceB = sweepRead(ring.data(), size, w, backB, kStereo, b.fraction);
            frame[c] =
                saturate32(int64_t{x} + truncateToInt32(gains[c][0] * voiceA) + truncateToInt32(gains[c][1] * voiceB));
        }
        write += kStereo;
        if (write == size) write = 0;
    }
}

AudioSourcePtr applyChorus(const ParameterBag& bag, AudioSourcePtr source) {
    source = ChannelConverter(kStereo).apply(source);
    return source->channels == kStereo ? makeSource<ChorusFilter>(std::move(source), sweepSettingsOf(bag)) : source;
}

}  // namespace sondel
