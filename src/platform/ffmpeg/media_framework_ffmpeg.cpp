// The media framework over FFmpeg: libavformat finds the audio stream, libavcodec decodes it and
// libswresample delivers interleaved 16-bit PCM, down-mixed to stereo above two channels.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <mutex>

#include "platform/ffmpeg/helper_entries.h"

namespace sondel::ffmpeg {

namespace {

// The log level is one setting for the whole process, so the once flag makes it a single change
// however many threads open files.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// A layout with its channel order known: the file's, or the conventional one for its channel count.
AVChannelLayout orderedLayout(const AVChannelLayout& layout) {
    // A layout of any other order gives only its channel count here: two channels with no stated
    // order become plain left and right. The caller owns the result and must release it with
    // av_channel_layout_uninit.
    AVChannelLayout ordered{};
    if (layout.order == AV_CHANNEL_ORDER_NATIVE) {
        av_channel_layout_copy(&ordered, &layout);
    } else {
        av_channel_layout_default(&ordered, layout.nb_channels);
    }
    return ordered;
}

// A decoder that the caller pulls from: decode takes frames from codec_, feedDecoder reads packets
// when it has none, and convertFrame turns each frame into PCM. Apart from destruction, the other
// methods count on an open that returned Opened.
class FfmpegDecoder final : public MediaDecoder {
public:
    ~FfmpegDecoder() override {
        // Each of these calls accepts a pointer that is still null, so an open that stopped
        // halfway is cleaned up here too.
        swr_free(&resampler_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&input_);
        av_channel_layout_uninit(&outLayout_);
        av_channel_layout_uninit(&inLayout_);
    }

    MediaOpenResult open(const std::string& path, const MediaDecoderOptions& options) {
        const AVInputFormat* forced = nullptr;
        // A container name that FFmpeg does not know fails at once; with no name, forced stays
        // null and FFmpeg probes the file itself.
        if (options.container && !(forced = av_find_input_format(options.container)))
            return MediaOpenResult::CannotOpen;
        if (avformat_open_input(&input_, path.c_str(), forced, nullptr) < 0) return MediaOpenResult::CannotOpen;
        // This reads ahead into the file, which fills in stream parameters that the header leaves
        // out.
        if (avformat_find_stream_info(input_, nullptr) < 0) return MediaOpenResult::CannotOpen;
        const AVCodec* codec = nullptr;
        // A negative index covers both a file with no audio and audio that no decoder takes, so
        // both end as NoDecoder.
        stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return MediaOpenResult::NoDecoder;
        // Discarding the other streams lets the demuxer skip their data; feedDecoder still checks
        // the index of what arrives.
        for (unsigned i = 0; i < input_->nb_streams; ++i)
            if (static_cast<int>(i) != stream_) input_->streams[i]->discard = AVDISCARD_ALL;
        codec_ = avcodec_alloc_context3(codec);
        if (!codec_ || avcodec_parameters_to_context(codec_, input_->streams[stream_]->codecpar) < 0 ||
            avcodec_open2(codec_, codec, nullptr) < 0 || codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0)
            return MediaOpenResult::NoDecoder;
        // This is the count before the down-mix: a six-channel file reports 6 here while format_
        // says 2.
        streamChannels_ = codec_->ch_layout.nb_channels;
        // Without the mono option, one channel stays one, two stay two and six become two.
        av_channel_layout_default(&outLayout_, options.mono ? 1 : std::min(streamChannels_, 2));
        format_ = AudioFormat::pcm(static_cast<uint32_t>(codec_->sample_rate),
                                   static_cast<uint16_t>(outLayout_.nb_channels), 16);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        return packet_ && frame_ ? MediaOpenResult::Opened : MediaOpenResult::NoDecoder;
    }

    AudioFormat format() const override { return format_; }
    int streamChannels() const override { return streamChannels_; }

    int64_t durationMs() const override {
        // The container's duration is in microseconds, so 2500000 gives 2500 ms. An unknown
        // duration is negative and fails the test; the stream's own is tried next, and 0 means
        // neither is known.
        if (input_->duration > 0) return av_rescale(input_->duration, 1000, AV_TIME_BASE);
        const AVStream* s = input_->streams[stream_];
        return s->duration > 0 ? av_rescale_q(s->duration, s->time_base, AVRational{1, 1000}) : 0;
    }

    // Loops until there is some PCM, because a frame may convert to nothing. False leaves pcm
    // empty and stands for the end as well as for a hard error.
    bool decode(std::vector<uint8_t>& pcm) override {
        pcm.clear();
        while (pcm.empty()) {
            // Frames are taken before a new packet is sent, since one packet can hold several. An
            // error other than the end also leads to the next packet, so one bad frame does not
            // stop the file.
            const int got = avcodec_receive_frame(codec_, frame_);
            if (got == 0) {
                convertFrame(pcm);
                av_frame_unref(frame_);
            } else if (got == AVERROR_EOF) {
                return false;
            } else if (!feedDecoder()) {
                return false;
            }
        }
        return true;
    }

private:
    // Hands the decoder the next packet of the stream, or the end of the stream; false on a hard error.
    bool feedDecoder() {
        while (true) {
            const int read = av_read_frame(input_, packet_);
            if (read < 0) {
                // Coming here a second time means the flushed decoder gave neither a frame nor its
                // end; returning false keeps decode from looping for ever.
                if (draining_) return false;
                draining_ = true;  // the decoder now gives out what it still holds, then the end
                avcodec_send_packet(codec_, nullptr);
                return true;
            }
            if (packet_->stream_index != stream_) {
                av_packet_unref(packet_);
                continue;
            }
            // A damaged packet is dropped; decoding goes on with the next one.
            avcodec_send_packet(codec_, packet_);
            // The decoder keeps its own reference to the data, so packet_ can be emptied and used
            // again.
            av_packet_unref(packet_);
            return true;
        }
    }

    // Keeps the resampler while the frames stay alike and builds a new one when layout, sample
    // format or rate changes in mid-stream.
    bool prepareResampler() {
        AVChannelLayout in = orderedLayout(frame_->ch_layout);
        const bool same = resampler_ && av_channel_layout_compare(&in, &inLayout_) == 0 &&
                          frame_->format == inFormat_ && frame_->sample_rate == inRate_;
        if (same) {
            av_channel_layout_uninit(&in);
            return true;
        }
        swr_free(&resampler_);
        av_channel_layout_uninit(&inLayout_);
        // The plain assignment hands the layout over to inLayout_, so in is not released on this
        // path; the old layout had to be released first.
        inLayout_ = in;
        inFormat_ = frame_->format;
        inRate_ = frame_->sample_rate;
        return swr_alloc_set_opts2(&resampler_, &outLayout_, AV_SAMPLE_FMT_S16, codec_->sample_rate, &inLayout_,
                                   static_cast<AVSampleFormat>(inFormat_), inRate_, 0, nullptr) == 0 &&
               swr_init(resampler_) == 0;
    }

    void convertFrame(std::vector<uint8_t>& pcm) {
        if (frame_->nb_samples <= 0 || !prepareResampler()) return;
        // This is an upper bound that includes samples the resampler holds back, so pcm is sized
        // for it and cut to the real count afterwards.
        const int room = swr_get_out_samples(resampler_, frame_->nb_samples);
        if (room <= 0) return;
        // Two bytes a sample: 1024 stereo frames take 1024 x 4 = 4096 bytes.
        const size_t frameBytes = static_cast<size_t>(outLayout_.nb_channels) * 2;
        pcm.resize(static_cast<size_t>(room) * frameBytes);
        uint8_t* out = pcm.data();
        const int made =
            swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(frame_->extended_data), frame_->nb_samples);
        // A negative count is a conversion error and leaves pcm empty, which sends decode on to
        // the next frame.
        pcm.resize(made > 0 ? static_cast<size_t>(made) * frameBytes : 0);
    }

    AVFormatContext* input_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwrContext* resampler_ = nullptr;
    AVChannelLayout inLayout_{};
    AVChannelLayout outLayout_{};
    int inFormat_ = -1;
    int inRate_ = 0;
    int stream_ = -1;
    int streamChannels_ = 0;
    bool draining_ = false;
    AudioFormat format_;
};

}  // namespace

MediaOpenResult openMediaDecoder(const std::string& path, const MediaDecoderOptions& options,
                                 std::unique_ptr<MediaDecoder>& decoder) {
    quietLibraries();
    auto opened = std::make_unique<FfmpegDecoder>();
    const MediaOpenResult result = opened->open(path, options);
    // The caller's pointer changes only on success; otherwise the half-opened object is destroyed
    // on return.
    if (result == MediaOpenResult::Opened) decoder = std::move(opened);
    return result;
}

// The same lookup that open makes for a forced container, so a name accepted here passes that
// check there.
bool mediaContainerKnown(const char* container) { return av_find_input_format(container) != nullptr; }

// Fills matrix with two rows of channels weights, left output first. For six channels that is 12
// values, and the right row starts at index 6. On false, matrix is left as it was.
bool stereoDownmixMatrix(int channels, std::vector<double>& matrix) {
    // The builder scales a whole 64 x 64 matrix when it normalises, whatever the layouts: give it one.
    constexpr int kLibraryChannels = 64;
    if (channels <= 2 || channels > kLibraryChannels) return false;
    AVChannelLayout in{}, out{};
    av_channel_layout_default(&in, channels);
    av_channel_layout_default(&out, 2);
    std::vector<double> full(static_cast<size_t>(kLibraryChannels * kLibraryChannels), 0.0);
    // libswresample's defaults: centre and surround at -3 dB, no LFE, normalised for integer output.
    const bool built = in.order == AV_CHANNEL_ORDER_NATIVE &&
                       swr_build_matrix2(&in, &out, M_SQRT1_2, M_SQRT1_2, 0.0, 1.0, 1.0, full.data(), kLibraryChannels,
                                         AV_MATRIX_ENCODING_NONE, nullptr) == 0;
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (!built) return false;
    matrix.assign(static_cast<size_t>(2 * channels), 0.0);
    // The library's rows are 64 entries apart and the result's are packed: with six channels,
    // full[64] moves to matrix[6].
    for (int o = 0; o < 2; ++o)
        for (int i = 0; i < channels; ++i)
            matrix[static_cast<size_t>(o * channels + i)] = full[static_cast<size_t>(o * kLibraryChannels + i)];
    return true;
}

}  // namespace sondel::ffmpeg
