#include "import/stereo_downmix.h"

#include <cmath>

#include "audio/sample_math.h"
#include "import/media_decoder.h"

namespace sondel {

namespace {

// Without a conventional layout for the count: even channels to the left, odd ones to the right, averaged.
std::vector<double> alternatingMatrix(int channels) {
    std::vector<double> matrix(static_cast<size_t>(2 * channels), 0.0);
    const int left = (channels + 1) / 2, right = channels / 2;
    for (int c = 0; c < channels; ++c)
        matrix[static_cast<size_t>((c % 2) * channels + c)] = 1.0 / (c % 2 == 0 ? left : right);
    return matrix;
}

}  // namespace

StereoDownmix::StereoDownmix(AudioSourcePtr source, const std::vector<double>& matrix)
    : AudioFilter(std::move(source)), scratch_(static_cast<size_t>(kBlockFrames) * input->channels) {
    channels = 2;
    for (double m : matrix) gains_.push_back(static_cast<int32_t>(std::lround(m * kUnityGain)));
}

void StereoDownmix::read(int32_t* buffer, int frames) {
    const int in = input->channels;
    input->read(scratch_.data(), frames);
    for (int f = 0; f < frames; ++f) {
        const int32_t* frame = &scratch_[static_cast<size_t>(f) * in];
        for (int out = 0; out < 2; ++out) {
            const int32_t* row = &gains_[static_cast<size_t>(out * in)];
            int64_t sum = 0;
            for (int c = 0; c < in; ++c) sum += static_cast<int64_t>(frame[c]) * row[c];
            buffer[2 * f + out] = static_cast<int32_t>((sum + (1 << 23)) >> 24);
        }
    }
}

AudioSourcePtr downmixToStereo(AudioSourcePtr source) {
    const int channels = source->channels;
    if (channels <= 2) return source;
    std::vector<double> matrix;
    if (!stereoDownmixMatrix(channels, matrix)) matrix = alternatingMatrix(channels);
    return makeSource<StereoDownmix>(std::move(source), matrix);
}

std::string downmixNote(int channels) { return " (" + std::to_string(channels) + " channels down-mixed to stereo)"; }

}  // namespace sondel
