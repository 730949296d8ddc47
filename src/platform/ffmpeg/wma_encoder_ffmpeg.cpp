// Windows Media audio over FFmpeg: the WMA encoders of libavcodec and the ASF muxer of libavformat.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
}

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/ffmpeg/helper_entries.h"

namespace sondel::ffmpeg {

namespace {

// The Windows Media audio codings, newest first.
constexpr std::array<AVCodecID, 5> kWmaCodecIds = {AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAPRO,
                                                   AV_CODEC_ID_WMALOSSLESS, AV_CODEC_ID_WMAVOICE};

struct FormatCandidate {
    int kbps;
    int sampleRate;
    int channels;
};

// The formats offered, highest bit rate first; each is kept only when the encoder accepts it.
constexpr FormatCandidate kCandidates[] = {
    {320, 44100, 2}, {256, 44100, 2}, {192, 48000, 2}, {192, 44100, 2}, {160, 48000, 2},
    {160, 44100, 2}, {128, 48000, 2}, {128, 44100, 2}, {96, 44100, 2},  {80, 44100, 2},
    {64, 44100, 2},  {64, 44100, 1},  {48, 44100, 2},  {48, 44100, 1},  {48, 32000, 2},
    {40, 32000, 2},  {32, 44100, 1},  {32, 32000, 2},  {32, 22050, 2},  {32, 22050, 1},
    {24, 22050, 2},  {24, 22050, 1},  {24, 16000, 1},  {24, 11025, 1},  {24, 8000, 1},
};

// encodeQueued writes floats into one plane per channel, so an encoder without this sample format
// cannot be used. The list ends with AV_SAMPLE_FMT_NONE, and a null list counts as not supported.
bool takesPlanarFloat(const AVCodec* codec) {
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP) return true;
    return false;
}

// Returns an open encoder that the caller must free, or null. The time base of one sample makes
// every pts a plain sample count.
AVCodecContext* openEncoder(const AVCodec* codec, int bitRate, int sampleRate, int channels, bool globalHeader) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = sampleRate;
    context->bit_rate = bitRate;
    context->time_base = AVRational{1, sampleRate};
    av_channel_layout_default(&context->ch_layout, channels);
    // Asks for the codec's setup data in the context instead of in the packets; it has to be set
    // before the encoder is opened.
    if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Freeing also sets context to null, so the return below reports the failure.
    if (avcodec_open2(context, codec, nullptr) < 0) avcodec_free_context(&context);
    return context;
}

std::string describe(const FormatCandidate& c) {
    char text[64];
    // The division drops the fraction: 44100 shows as 44 kHz, 22050 as 22 and 11025 as 11.
    std::snprintf(text, sizeof text, "%d kbps, %d kHz, %s CBR", c.kbps, c.sampleRate / 1000,
                  c.channels == 1 ? "mono" : "stereo");
    return text;
}

// Finds out what the encoder accepts by opening it once for each candidate and freeing it again.
// The table's order is kept, and an encoder without planar float gets an empty list.
std::vector<WmaFormat> formatsOf(const AVCodec* codec) {
    std::vector<WmaFormat> formats;
    if (!takesPlanarFloat(codec)) return formats;
    for (const FormatCandidate& c : kCandidates) {
        AVCodecContext* context = openEncoder(codec, c.kbps * 1000, c.sampleRate, c.channels, true);
        if (!context) continue;
        avcodec_free_context(&context);
        formats.push_back({c.kbps * 1000, c.sampleRate, c.channels, describe(c)});
    }
    return formats;
}

std::vector<WmaCodec> listCodecs() {
    std::vector<WmaCodec> codecs;
    for (AVCodecID id : kWmaCodecIds) {
        const AVCodec* codec = avcodec_find_encoder(id);
        // An encoder that this FFmpeg build lacks is left out. The short name is stored as well
        // because begin looks encoders up by that kind of name.
        if (codec) codecs.push_back({codec->long_name ? codec->long_name : codec->name, codec->name, formatsOf(codec)});
    }
    return codecs;
}

// Writes one file: begin, then writeSamples as often as needed, then end. Samples wait in queued_
// until they fill an encoder frame, and the packets go to the muxer as they come. The other two
// calls need a begin that returned true.
class FfmpegWmaOutput final : public WmaOutput {
public:
    // Takes over io, which is already open for writing; path is kept so that an unfinished file
    // can be deleted.
    FfmpegWmaOutput(std::string path, AVIOContext* io) : path_(std::move(path)), io_(io) {}

    ~FfmpegWmaOutput() override {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&encoder_);
        // The muxer only borrows io_, which is closed separately below.
        if (muxer_) muxer_->pb = nullptr;
        avformat_free_context(muxer_);
        if (io_) avio_closep(&io_);
        std::error_code ec;
        // Unless end succeeded, the file goes, even if begin was never called. It is closed first,
        // and the error code form keeps the destructor from throwing.
        if (!whole_) std::filesystem::remove(path_, ec);
    }

    bool begin(const std::string& subtype, const WmaFormat& format) override {
        const AVCodec* codec = avcodec_find_encoder_by_name(subtype.c_str());
        if (!codec || !takesPlanarFloat(codec)) return false;
        // The format is named outright, so the file's extension plays no part.
        if (avformat_alloc_output_context2(&muxer_, nullptr, "asf", nullptr) < 0) return false;
        muxer_->pb = io_;
        const bool globalHeader = (muxer_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
        encoder_ = openEncoder(codec, format.bitRate, format.sampleRate, format.channels, globalHeader);
        // A frame size of 0 means the encoder takes blocks of any length, but the loop in
        // writeSamples cuts by this size and would never end with 0.
        if (!encoder_ || encoder_->frame_size <= 0) return false;
        AVStream* stream = avformat_new_stream(muxer_, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder_) < 0) return false;
        // This is only a request: writing the header may replace it, which is why drainPackets
        // rescales the times.
        stream->time_base = encoder_->time_base;
        if (avformat_write_header(muxer_, nullptr) < 0) return false;
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) return false;
        // The size, format and layout must be set before av_frame_get_buffer, which allocates the
        // planes from them.
        frame_->nb_samples = encoder_->frame_size;
        frame_->format = AV_SAMPLE_FMT_FLTP;
        frame_->sample_rate = encoder_->sample_rate;
        if (av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout) < 0 || av_frame_get_buffer(frame_, 0) < 0)
            return false;
        begun_ = true;
        return true;
    }

    // sampleTime counts ten-millionths of a second. At 44100 Hz, 10000000 is sample 44100; with
    // 500 samples per channel still queued, the oldest has pts 43600. The queue is therefore
    // measured before the new block joins it.
    bool writeSamples(const int16_t* samples, int frames, int64_t sampleTime) override {
        const int channels = encoder_->ch_layout.nb_channels;
        // The pts of the oldest queued sample, placed by the block's own time.
        nextPts_ = av_rescale(sampleTime, encoder_->sample_rate, 10000000) - queuedFrames();
        // What does not fill a frame stays for the next call: with a frame size of 2048, 5000
        // queued leave 904.
        queued_.insert(queued_.end(), samples, samples + static_cast<size_t>(frames) * channels);
        while (queuedFrames() >= encoder_->frame_size) encodeQueued(encoder_->frame_size);
        // failed_ is never cleared, so after one failure each later call returns false too.
        return !failed_;
    }

    bool end() override {
        // writeSamples leaves less than one frame in the queue, so the resize below only adds
        // samples.
        if (queuedFrames() > 0) {
            // The last frame is padded with silence to the encoder's frame size.
            queued_.resize(static_cast<size_t>(encoder_->frame_size) * encoder_->ch_layout.nb_channels, 0);
            encodeQueued(encoder_->frame_size);
        }
        // A null frame tells the encoder that the input is over; the packets it still holds must
        // be written before the trailer.
        avcodec_send_frame(encoder_, nullptr);
        drainPackets();
        if (av_write_trailer(muxer_) < 0) failed_ = true;
        // Pushes the buffered bytes out first, so that a failed write, such as on a full disk,
        // shows in the error field.
        avio_flush(io_);
        if (io_->error < 0) failed_ = true;
        muxer_->pb = nullptr;
        // Closing also sets io_ to null, so the destructor does not close it again.
        if (avio_closep(&io_) < 0) failed_ = true;
        whole_ = begun_ && !failed_;
        return whole_;
    }

private:
    // The queue is interleaved, so its length is divided by the channel count: 1000 stereo values
    // are 500 frames.
    int queuedFrames() const { return static_cast<int>(queued_.size()) / encoder_->ch_layout.nb_channels; }

    void encodeQueued(int frames) {
        // The encoder may still hold the buffers of the last frame sent; this gives frame_ its own
        // copy before they are overwritten.
        if (av_frame_make_writable(frame_) < 0) {
            failed_ = true;
            return;
        }
        const int channels = encoder_->ch_layout.nb_channels;
        for (int ch = 0; ch < channels; ++ch) {
            float* plane = reinterpret_cast<float*>(frame_->extended_data[ch]);
            // Splits the interleaved samples by channel: in stereo, frame 3 of the right channel
            // is value 7. The scale maps -32768 to -1.0 and 16384 to 0.5.
            for (int i = 0; i < frames; ++i) plane[i] = static_cast<float>(queued_[i * channels + ch]) / 32768.0f;
        }
        queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(frames) * channels);
        frame_->pts = nextPts_;
        // Moves on by one frame so that several frames cut from one block follow each other in
        // time.
        nextPts_ += frames;
        const int sent = avcodec_send_frame(encoder_, frame_);
        if (sent < 0 && sent != AVERROR(EAGAIN)) failed_ = true;
        drainPackets();
    }

    void drainPackets() {
        // One frame sent may yield no packet or several, so this reads until the encoder has none
        // ready.
        while (avcodec_receive_packet(encoder_, packet_) == 0) {
            // From samples to the muxer's unit: at 44100 Hz, 44100 becomes 1000 if the muxer
            // counts milliseconds.
            av_packet_rescale_ts(packet_, encoder_->time_base, muxer_->streams[0]->time_base);
            packet_->stream_index = 0;
            // The muxer takes over the packet's data and leaves packet_ blank for the next round,
            // so no unref is needed.
            if (av_interleaved_write_frame(muxer_, packet_) < 0) failed_ = true;
        }
    }

    std::string path_;
    AVIOContext* io_;
    AVFormatContext* muxer_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<int16_t> queued_;
    int64_t nextPts_ = 0;
    bool begun_ = false;
    bool failed_ = false;  // an encoding or a write failed
    bool whole_ = false;   // ended with every write done
};

}  // namespace

const std::vector<WmaCodec>& wmaAudioCodecs() {
    // Built on the first call and kept, since listing the formats opens an encoder for each
    // candidate.
    static const std::vector<WmaCodec> codecs = listCodecs();
    return codecs;
}

std::unique_ptr<WmaOutput> openWmaOutput(const std::string& path) {
    AVIOContext* io = nullptr;
    // Always a plain file, whatever protocol-like prefix the name has.
    if (avio_open(&io, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0) return nullptr;
    // The bare path goes along without the prefix, because the destructor removes the file by its
    // file system name.
    return std::make_unique<FfmpegWmaOutput>(path, io);
}

}  // namespace sondel::ffmpeg
