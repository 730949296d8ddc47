// The codec manager over libavcodec. WAVE format tags map to codecs and back through libavformat's RIFF
// tables; PCM tags pick the codec of their sample width and extensible formats their sub-format. Decoded
// integer samples keep their top 16 bits; floating-point samples are scaled by 32768, rounded to nearest
// and clipped.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "audio/byte_order.h"
#include "platform/ffmpeg/helper_entries.h"

namespace sondel::ffmpeg {

namespace {

// Opens libavcodec decoders and encoders for WAVE formats and converts between coded bytes and
// interleaved 16-bit PCM. chooseCodec turns a format record into a codec id and extradata, from
// which the open functions build a stream object. Both directions share one pattern: convert first
// hands out bytes held from earlier calls, then feeds one packet or frame at a time while room
// remains, so output that does not fit waits for the next call. The caller passes unconsumed input
// again and sets end once no more follows; restart prepares for another stream.
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// An extensible format's extra bytes hold the sub-format tag at offset 6 and the GUID tail from 8
// to 22; anything beyond is the codec's own extradata.
constexpr size_t kExtensibleBytes = 22;
// The GUID of an extensible sub-format is its WAVE tag followed by these bytes.
constexpr uint8_t kSubFormatGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Packets of codecs without fixed blocks are cut to about this size.
constexpr size_t kSliceBytes = 4096;
constexpr int kVariableFrameSamples = 4096;
// No input block grows beyond this, whatever a header's byte rate says.
constexpr size_t kMaxBlockBytes = 1 << 22;
constexpr int kPcm16Bytes = 2;
// The bit rate asked of encoders that take one when a format is suggested.
constexpr uint32_t kSuggestedBitRate = 128000;

// An id of AV_CODEC_ID_NONE means that no codec was found, and the open functions then return
// null.
struct CodecChoice {
    AVCodecID id = AV_CODEC_ID_NONE;
    std::vector<uint8_t> extradata;
};

// One-byte samples are unsigned and wider ones signed little-endian, as WAVE files store them.
// Other widths give AV_CODEC_ID_NONE.
AVCodecID integerPcmCodec(int bytes) {
    switch (bytes) {
        case 1: return AV_CODEC_ID_PCM_U8;
        case 2: return AV_CODEC_ID_PCM_S16LE;
        case 3: return AV_CODEC_ID_PCM_S24LE;
        case 4: return AV_CODEC_ID_PCM_S32LE;
        case 8: return AV_CODEC_ID_PCM_S64LE;
        default: return AV_CODEC_ID_NONE;
    }
}

AVCodecID floatPcmCodec(int bytes) {
    return bytes == 4 ? AV_CODEC_ID_PCM_F32LE : bytes == 8 ? AV_CODEC_ID_PCM_F64LE : AV_CODEC_ID_NONE;
}

CodecChoice chooseCodec(const WaveFormat& wf) {
    CodecChoice choice;
    uint16_t tag = wf.format.formatTag;
    choice.extradata = wf.extra;
    if (tag == kTagExtensible) {
        // The size test comes first because the reads below go up to byte 22. A record that is too
        // short or has a foreign GUID returns with no codec id.
        if (wf.extra.size() < kExtensibleBytes ||
            std::memcmp(wf.extra.data() + 8, kSubFormatGuidTail, sizeof kSubFormatGuidTail) != 0)
            return choice;
        tag = le16(wf.extra.data() + 6);
        choice.extradata.assign(wf.extra.begin() + kExtensibleBytes, wf.extra.end());
    }
    // The lookup takes a null-terminated list of tables.
    const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    choice.id = av_codec_get_id(tables, tag);
    // Sample widths round up to whole bytes: 12 bits take 2 and 20 bits take 3. A width of 0 gives
    // 0 bytes and so no PCM codec.
    const int bytes = (wf.format.bitsPerSample + 7) / 8;
    // The table lookup knows nothing of the sample width, so its result is replaced for both PCM
    // tags.
    if (tag == kFormatPcm) choice.id = integerPcmCodec(bytes);
    if (tag == kTagFloat) choice.id = floatPcmCodec(bytes);
    return choice;
}

// PCM and G.711 codecs occupy the first block of audio codec ids; their frames have a fixed width.
bool isPcmFamily(AVCodecID id) { return id >= AV_CODEC_ID_PCM_S16LE && id < AV_CODEC_ID_ADPCM_IMA_QT; }

// For 24-bit stereo this is 24 / 8 * 2 = 6 bytes.
size_t pcmFrameBytes(AVCodecID id, int channels) {
    return static_cast<size_t>(av_get_bits_per_sample(id) / 8) * static_cast<size_t>(channels);
}

// The unit of input a conversion consumes whole; 0 when the format is not consistent with its codec.
size_t blockUnit(AVCodecID id, const AudioFormat& f) {
    // 16-bit stereo needs a block alignment of 4; a header that says 2 gets 0, and
    // openCodecDecoder refuses it.
    if (isPcmFamily(id)) return f.blockAlign == pcmFrameBytes(id, f.channels) ? f.blockAlign : 0;
    return f.blockAlign;
}

int16_t clipToPcm16(double scaled) {
    // NaN is the one value unequal to itself. It has to be caught here, since clamp would let it
    // through to an integer conversion that is undefined for it.
    if (!(scaled == scaled)) return 0;
    // A full-scale 1.0 arrives as 32768 and is clipped to 32767. Clamping before the cast keeps
    // the value within int16_t.
    return static_cast<int16_t>(std::clamp(std::nearbyint(scaled), -32768.0, 32767.0));
}

int16_t pcm16At(const AVFrame* frame, int channel, int index) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const uint8_t* base = frame->extended_data[planar ? channel : 0];
    // Planar frames have one plane per channel; packed ones keep all channels in plane 0. In
    // packed stereo, index 10 of channel 1 is element 10 * 2 + 1 = 21.
    const int i = planar ? index : index * frame->ch_layout.nb_channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
        // Unsigned bytes are centred on 128: 128 becomes 0, 0 becomes -32768 and 255 becomes
        // 32512.
        case AV_SAMPLE_FMT_U8: return static_cast<int16_t>((base[i] - 128) * 256);
        case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(base)[i];
        case AV_SAMPLE_FMT_S32: return static_cast<int16_t>(reinterpret_cast<const int32_t*>(base)[i] >> 16);
        case AV_SAMPLE_FMT_S64: return static_cast<int16_t>(reinterpret_cast<const int64_t*>(base)[i] >> 48);
        case AV_SAMPLE_FMT_FLT: return clipToPcm16(reinterpret_cast<const float*>(base)[i] * 32768.0);
        case AV_SAMPLE_FMT_DBL: return clipToPcm16(reinterpret_cast<const double*>(base)[i] * 32768.0);
        default: return 0;
    }
}

// The counterpart of pcm16At, with the same plane and index rules. Wider integers take the sample
// in their top 16 bits, and 8-bit ones keep its high byte: -32768 becomes 0 and 32767 becomes 255.
void setPcm16At(AVFrame* frame, int channel, int index, int16_t s) {
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const bool planar = av_sample_fmt_is_planar(format);
    uint8_t* base = frame->extended_data[planar ? channel : 0];
    const int i = planar ? index : index * frame->ch_layout.nb_channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_U8: base[i] = static_cast<uint8_t>((s >> 8) + 128); break;
        case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t*>(base)[i] = s; break;
        case AV_SAMPLE_FMT_S32: reinterpret_cast<int32_t*>(base)[i] = static_cast<int32_t>(s) * 65536; break;
        case AV_SAMPLE_FMT_S64: reinterpret_cast<int64_t*>(base)[i] = static_cast<int64_t>(s) << 48; break;
        case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(base)[i] = static_cast<float>(s) / 32768.0f; break;
        case AV_SAMPLE_FMT_DBL: reinterpret_cast<double*>(base)[i] = s / 32768.0; break;
        default: break;
    }
}

bool convertibleSampleFormat(AVSampleFormat f) {
    const AVSampleFormat packed = av_get_packed_sample_fmt(f);
    return packed == AV_SAMPLE_FMT_U8 || packed == AV_SAMPLE_FMT_S16 || packed == AV_SAMPLE_FMT_S32 ||
           packed == AV_SAMPLE_FMT_S64 || packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
}

// The encoder's first sample format this side can fill, 16-bit ones first.
AVSampleFormat encoderSampleFormat(const AVCodec* codec) {
    // An encoder without a list states no preference, so 16-bit packed samples are tried.
    if (!codec->sample_fmts) return AV_SAMPLE_FMT_S16;
    for (AVSampleFormat wanted : {AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_S16P})
        for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == wanted) return wanted;
    // Without a 16-bit format, the encoder's own order decides among those setPcm16At can write.
    // NONE as the result makes the FfmpegEncoder constructor stop before opening.
    for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (convertibleSampleFormat(*f)) return *f;
    return AV_SAMPLE_FMT_NONE;
}

// The unit must not be 0. With a unit of 256, 372 becomes 512 and 512 stays as it is.
size_t roundUpTo(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

// Bytes of the coded format that correspond to `frames` frames, through the average byte rate.
size_t codedBytesFor(size_t frames, const AudioFormat& f) {
    if (f.avgBytesPerSec == 0 || f.samplesPerSec == 0) return 0;
    // Rounds up, in 64 bits because the product can exceed 32. At 44100 Hz and 16000 bytes per
    // second, 1024 frames give 371.5 and so 372 bytes.
    return static_cast<size_t>((static_cast<uint64_t>(frames) * f.avgBytesPerSec + f.samplesPerSec - 1) /
                               f.samplesPerSec);
}

// The reverse of codedBytesFor, but rounded down to whole frames: at the same rates 372 bytes give
// 1025 frames. An unknown byte rate gives 0, so callers apply their own minimum.
size_t framesFor(size_t codedBytes, const AudioFormat& f) {
    if (f.avgBytesPerSec == 0) return 0;
    return static_cast<size_t>(static_cast<uint64_t>(codedBytes) * f.samplesPerSec / f.avgBytesPerSec);
}

// The codec context and the output held back for the caller; shared by both directions.
class FfmpegStream : public CodecStream {
public:
    ~FfmpegStream() override {
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&context_);
    }

    bool opened() const { return opened_; }

protected:
    // Allocates and fills in the context but does not open it, so that the derived constructors
    // can add their settings first. A failed allocation leaves a null pointer, which open checks
    // again.
    FfmpegStream(const AVCodec* codec, const AudioFormat& format) : codec_(codec), format_(format) {
        context_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!context_ || !frame_ || !packet_) return;
        context_->sample_rate = static_cast<int>(format.samplesPerSec);
        av_channel_layout_default(&context_->ch_layout, format.channels);
        context_->block_align = format.blockAlign;
        context_->bit_rate = static_cast<int64_t>(format.avgBytesPerSec) * 8;
    }

    bool open(const std::vector<uint8_t>& extradata, AVDictionary** options) {
        if (!context_ || !frame_ || !packet_) return false;
        if (!extradata.empty()) {
            // The context owns this buffer and frees it, so it must come from the library's
            // allocator. The zeroed padding is there because codecs may read past the end of the
            // data.
            context_->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!context_->extradata) return false;
            std::memcpy(context_->extradata, extradata.data(), extradata.size());
            context_->extradata_size = static_cast<int>(extradata.size());
        }
        opened_ = avcodec_open2(context_, codec_, options) == 0;
        return opened_;
    }

    // Moves held output into the caller's block; true when nothing is held any more.
    bool deliverHeld(uint8_t* output, size_t capacity, size_t& produced) {
        // Needs produced to be no more than capacity. With 4096 bytes held and room for 1000, it
        // copies 1000, moves heldFrom_ to 1000 and returns false; the remaining 3096 go out in
        // later calls.
        const size_t n = std::min(capacity - produced, held_.size() - heldFrom_);
        if (n > 0) std::memcpy(output + produced, held_.data() + heldFrom_, n);
        produced += n;
        heldFrom_ += n;
        if (heldFrom_ < held_.size()) return false;
        held_.clear();
        heldFrom_ = 0;
        return true;
    }

    // Output not yet delivered is dropped with the old stream. Clearing finished_ matters because
    // convert would otherwise skip its closing step for the next one.
    void restartCodec() {
        avcodec_flush_buffers(context_);
        held_.clear();
        heldFrom_ = 0;
        finished_ = false;
    }

    const AVCodec* codec_;
    AudioFormat format_;
    AVCodecContext* context_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<uint8_t> held_;
    // Bytes of held_ before this offset are already delivered. Moving the offset avoids shifting
    // the buffer after each partial delivery.
    size_t heldFrom_ = 0;
    bool finished_ = false;  // the end of the stream has been converted

private:
    bool opened_ = false;
};

// Turns coded packets into 16-bit PCM. unit_ must be at least 1, since it is used as a divisor;
// openCodecDecoder sees to that.
class FfmpegDecoder final : public FfmpegStream {
public:
    FfmpegDecoder(const AVCodec* codec, const CodecChoice& choice, const AudioFormat& format, size_t unit)
        : FfmpegStream(codec, format),
          unit_(unit),
          outputFrameBytes_(static_cast<size_t>(format.channels) * kPcm16Bytes) {
        if (!context_) return;
        // Set before open because decoders may choose their variant by it while opening.
        context_->bits_per_coded_sample = format.bitsPerSample;
        if (!open(choice.extradata, nullptr)) return;
        // Stays null for codecs without a parser, and that null selects between slices and whole
        // blocks from here on.
        parser_ = av_parser_init(choice.id);
        padded_.resize(std::max(unit_, kSliceBytes) + AV_INPUT_BUFFER_PADDING_SIZE);
        parserInput_.resize(kSliceBytes + AV_INPUT_BUFFER_PADDING_SIZE);
    }
    ~FfmpegDecoder() override { av_parser_close(parser_); }

    CodecConversion convert(const uint8_t* input, size_t inputBytes, uint8_t* output, size_t capacity,
                            bool end) override {
        CodecConversion result;
        bool drained = false;
        while (deliverHeld(output, capacity, result.produced) && result.produced < capacity) {
            const size_t n = nextPacketBytes(inputBytes - result.consumed);
            // Nothing whole is left to feed. With units of 4 bytes and 10 bytes of input, 8 are
            // consumed and the last 2 are left to the caller, to be passed again with what
            // follows.
            if ((drained = n == 0)) break;
            feed(input + result.consumed, n);
            result.consumed += n;
        }
        // drained stays false when the loop stopped for lack of output room, so the stream is not
        // closed while input may remain. finished_ keeps repeated calls with end from draining the
        // codec twice.
        if (end && drained && !finished_) {
            result.consumed = inputBytes;  // a part block cannot be decoded
            finish();
            deliverHeld(output, capacity, result.produced);
        }
        return result;
    }

    void restart() override {
        restartCodec();
        if (parser_) {
            // A parser keeps the start of an unfinished frame, which would otherwise be joined to
            // the new stream's first bytes.
            av_parser_close(parser_);
            parser_ = av_parser_init(codec_->id);
        }
    }

    size_t inputBytesFor(size_t outputBytes) const override {
        const size_t bytes = codedBytesFor(outputBytes / outputFrameBytes_, format_);
        // At least one unit, so that a conversion can make progress. The upper bound is raised to
        // the unit as well, because clamp needs its limits in order. For 4096 bytes of stereo
        // output at 44100 Hz and 16000 coded bytes per second, 1024 frames need 372 bytes, or 512
        // with a unit of 256.
        return std::clamp(roundUpTo(std::max(bytes, unit_), unit_), unit_, std::max(unit_, kMaxBlockBytes));
    }

    // An estimate from the average byte rate. Output beyond it is not lost, as it stays in held_.
    size_t outputBytesFor(size_t inputBytes) const override {
        return framesFor(inputBytes, format_) * outputFrameBytes_;
    }

private:
    // Codecs with a parser take any slice; the others whole blocks, several at a time for PCM.
    size_t nextPacketBytes(size_t available) const {
        if (parser_) return std::min(available, kSliceBytes);
        // PCM takes as many whole frames as fit in a slice: with 6-byte frames 4096 / 6 * 6 = 4092
        // bytes. The max covers a frame larger than a slice, for which the division gives 0.
        const size_t slice = isPcmFamily(codec_->id) ? std::max(unit_, kSliceBytes / unit_ * unit_) : unit_;
        // Rounds down to whole units, so less than one unit gives 0 and ends the loop in convert.
        return std::min(available, slice) / unit_ * unit_;
    }

    // Parsers read a little beyond their input, so each slice goes to them padded with zeros.
    void feed(const uint8_t* slice, size_t size) {
        if (!parser_) return decodePacket(slice, size);
        std::memcpy(parserInput_.data(), slice, size);
        std::memset(parserInput_.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        const uint8_t* data = parserInput_.data();
        // One slice may hold several frames or just part of one. The parser keeps a part until
        // later slices complete it, so the whole slice counts as consumed either way.
        while (size > 0) {
            uint8_t* out = nullptr;
            int outSize = 0;
            const int used = av_parser_parse2(parser_, context_, &out, &outSize, data, static_cast<int>(size),
                                              AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (used < 0 || (used == 0 && outSize == 0)) return;  // a parser that takes nothing more
            data += used;
            size -= static_cast<size_t>(used);
            if (outSize > 0) decodePacket(out, static_cast<size_t>(outSize));
        }
    }

    void finish() {
        if (parser_) {
            uint8_t* out = nullptr;
            int outSize = 0;
            // Empty input makes the parser release the frame it was still collecting. This has to
            // come before the null packet below, after which the decoder accepts no more data.
            av_parser_parse2(parser_, context_, &out, &outSize, nullptr, 0, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (outSize > 0) decodePacket(out, static_cast<size_t>(outSize));
        }
        // A null packet starts draining: decoders that work with a delay give out the frames they
        // still keep.
        if (avcodec_send_packet(context_, nullptr) == 0) receiveFrames();
        finished_ = true;
    }

    void decodePacket(const uint8_t* data, size_t size) {
        // The buffer is sized for ordinary slices, but a parser can assemble a larger frame from
        // several of them.
        if (padded_.size() < size + AV_INPUT_BUFFER_PADDING_SIZE) padded_.resize(size + AV_INPUT_BUFFER_PADDING_SIZE);
        // Copied because the data may be followed by other input, while the decoder expects zeroed
        // padding behind the packet.
        std::memcpy(padded_.data(), data, size);
        std::memset(padded_.data() + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        packet_->data = padded_.data();
        packet_->size = static_cast<int>(size);
        // A packet the decoder rejects is skipped and conversion goes on with the next. Taking all
        // frames out after each packet leaves the decoder ready to accept another.
        if (avcodec_send_packet(context_, packet_) == 0) receiveFrames();
    }

    void receiveFrames() {
        // One packet can yield no frame, one or several; the loop ends when the decoder wants more
        // input, is drained or fails.
        while (avcodec_receive_frame(context_, frame_) == 0) {
            holdFrame();
            av_frame_unref(frame_);
        }
    }

    // Appends the frame as interleaved 16-bit PCM with the format's channel count; missing channels repeat
    // the decoder's last one.
    void holdFrame() {
        const int decoded = frame_->ch_layout.nb_channels;
        // Frames without channels or in a sample format pcm16At cannot read add nothing to the
        // output.
        if (decoded < 1 || !convertibleSampleFormat(static_cast<AVSampleFormat>(frame_->format))) return;
        const size_t start = held_.size();
        held_.resize(start + static_cast<size_t>(frame_->nb_samples) * outputFrameBytes_);
        uint8_t* out = held_.data() + start;
        // The decoder's channel count can differ from the header's. A mono frame in a stereo
        // format fills both channels from channel 0, and channels beyond the format's count are
        // dropped.
        for (int i = 0; i < frame_->nb_samples; ++i)
            for (int c = 0; c < format_.channels; ++c, out += kPcm16Bytes)
                putLe16(out, static_cast<uint16_t>(pcm16At(frame_, std::min(c, decoded - 1), i)));
    }

    size_t unit_;
    size_t outputFrameBytes_;
    AVCodecParserContext* parser_ = nullptr;
    std::vector<uint8_t> padded_;       // the packet handed to the decoder
    std::vector<uint8_t> parserInput_;  // the slice handed to the parser
};

class FfmpegEncoder final : public FfmpegStream {
public:
    FfmpegEncoder(const AVCodec* codec, const AudioFormat& format)
        : FfmpegStream(codec, format), inputFrameBytes_(static_cast<size_t>(format.channels) * kPcm16Bytes) {
        if (!context_) return;
        // The sample format must be fixed before open, as the encoder checks it there.
        context_->sample_fmt = encoderSampleFormat(codec);
        if (context_->sample_fmt == AV_SAMPLE_FMT_NONE) return;
        AVDictionary* options = nullptr;
        // Block-based encoders take their block size as a private option. An encoder that does not
        // know it leaves the entry in the dictionary, which is freed below whether or not the open
        // succeeds.
        if (format.blockAlign > 0 && !isPcmFamily(codec->id))
            av_dict_set_int(&options, "block_size", format.blockAlign, 0);
        const bool ok = open({}, &options);
        av_dict_free(&options);
        if (!ok) return;
        // A frame_size of 0 means the encoder takes frames of varying length, so this side picks
        // the largest it will send.
        frameSamples_ = context_->frame_size > 0 ? context_->frame_size : kVariableFrameSamples;
        frame_->format = context_->sample_fmt;
        frame_->nb_samples = frameSamples_;
        av_channel_layout_copy(&frame_->ch_layout, &context_->ch_layout);
        // The buffer is sized from the format, sample count and layout set just above. A failure
        // is recorded as 0 samples, which writes turns into a refusal.
        if (av_frame_get_buffer(frame_, 0) != 0) frameSamples_ = 0;
    }

    // True when the opened encoder writes exactly the chosen block alignment and codec extra bytes.
    bool writes(const AudioFormat& f, const std::vector<uint8_t>& extradata) const {
        if (frameSamples_ == 0) return false;
        if (context_->block_align > 0 && context_->block_align != f.blockAlign) return false;
        // The header's extra bytes must describe the data the encoder will produce. An encoder
        // that reports none has nothing to contradict them.
        const std::vector<uint8_t> made = extraBytes();
        return made.empty() || made == extradata;
    }

    // The format's extra bytes for this encoder: its own extradata, or for IMA ADPCM the frames per block.
    std::vector<uint8_t> extraBytes() const {
        if (context_->extradata_size > 0) return {context_->extradata, context_->extradata + context_->extradata_size};
        if (codec_->id != AV_CODEC_ID_ADPCM_IMA_WAV) return {};
        std::vector<uint8_t> samplesPerBlock(2);
        // A frame_size of 2041, or 0x07F9, is stored as the bytes F9 07.
        putLe16(samplesPerBlock.data(), static_cast<uint16_t>(context_->frame_size));
        return samplesPerBlock;
    }

    // The record this encoder writes for its settings.
    WaveFormat suggested(uint16_t tag, uint16_t bits) const {
        WaveFormat wf;
        AudioFormat& f = wf.format;
        f.formatTag = tag;
        f.channels = static_cast<uint16_t>(context_->ch_layout.nb_channels);
        f.samplesPerSec = static_cast<uint32_t>(context_->sample_rate);
        f.blockAlign = static_cast<uint16_t>(context_->block_align > 0 ? context_->block_align : 1);
        f.bitsPerSample =
            context_->bits_per_coded_sample > 0 ? static_cast<uint16_t>(context_->bits_per_coded_sample) : bits;
        // PCM is exact: 4-byte frames at 44100 Hz make 176400. Block codecs spread a block over
        // its frames: 2048 bytes for 2041 frames at 44100 Hz give 44251. Others fall back on the
        // bit rate, where 128000 bits give 16000 bytes.
        if (isPcmFamily(codec_->id))
            f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
        else if (context_->frame_size > 0 && context_->block_align > 0)
            f.avgBytesPerSec =
                static_cast<uint32_t>(static_cast<uint64_t>(f.blockAlign) * f.samplesPerSec / context_->frame_size);
        else
            f.avgBytesPerSec = static_cast<uint32_t>(context_->bit_rate / 8);
        wf.extra = extraBytes();
        f.extraSize = static_cast<uint16_t>(wf.extra.size());
        return wf;
    }

    CodecConversion convert(const uint8_t* input, size_t inputBytes, uint8_t* output, size_t capacity,
                            bool end) override {
        CodecConversion result;
        bool drained = false;
        while (deliverHeld(output, capacity, result.produced) && result.produced < capacity) {
            const size_t frames = (inputBytes - result.consumed) / inputFrameBytes_;
            // An encoder with a fixed frame size gets full frames here. With a size of 1152 and
            // 3000 frames of input, two are encoded and 696 frames stay with the caller until more
            // arrive or the stream ends.
            const size_t n = context_->frame_size > 0
                                 ? (frames >= static_cast<size_t>(frameSamples_) ? frameSamples_ : 0)
                                 : std::min<size_t>(frames, frameSamples_);
            if ((drained = n == 0)) break;
            encodeFrames(input + result.consumed, static_cast<int>(n));
            result.consumed += n * inputFrameBytes_;
        }
        if (end && drained && !finished_) {
            // Fewer than frameSamples_ frames can be left once drained is set, so they fit into a
            // single call. Bytes short of a whole PCM frame are dropped.
            const size_t left = (inputBytes - result.consumed) / inputFrameBytes_;
            if (left > 0) encodeFrames(input + result.consumed, static_cast<int>(left));
            result.consumed = inputBytes;
            // A null frame makes the encoder release the packets it has been holding back.
            if (avcodec_send_frame(context_, nullptr) == 0) receivePackets();
            finished_ = true;
            deliverHeld(output, capacity, result.produced);
        }
        return result;
    }

    void restart() override {
        restartCodec();
        samplesSent_ = 0;
    }

    size_t inputBytesFor(size_t outputBytes) const override {
        // No less than one encoder frame, because a smaller block could not be converted before
        // the end. At 44100 Hz and 16000 bytes per second, 4096 coded bytes call for 11289 frames,
        // or 45156 bytes of stereo.
        return std::max<size_t>(framesFor(outputBytes, format_), frameSamples_) * inputFrameBytes_;
    }

    size_t outputBytesFor(size_t inputBytes) const override {
        // Two blocks on top of the average allow for whole blocks and for packets the encoder had
        // delayed.
        const size_t blocks = format_.blockAlign > 0 ? 2 * static_cast<size_t>(format_.blockAlign) : 0;
        return std::max(codedBytesFor(inputBytes / inputFrameBytes_, format_) + blocks, kSliceBytes);
    }

private:
    // Encodes n frames of interleaved 16-bit PCM (n at most one frame); a short last frame is padded with
    // silence for codecs that need whole frames.
    void encodeFrames(const uint8_t* pcm, int n) {
        // The encoder may still refer to the buffer of the previous frame, and writing into it
        // would change samples that are not yet coded.
        if (av_frame_make_writable(frame_) != 0) return;
        const bool variable = codec_->capabilities & (AV_CODEC_CAP_VARIABLE_FRAME_SIZE | AV_CODEC_CAP_SMALL_LAST_FRAME);
        // Encoders that accept a short frame get just n samples; the rest get a full one, whose
        // tail the loop below fills with zeros.
        frame_->nb_samples = variable || context_->frame_size <= 0 ? n : frameSamples_;
        for (int i = 0; i < frame_->nb_samples; ++i)
            for (int c = 0; c < format_.channels; ++c) {
                const int16_t s =
                    i < n ? static_cast<int16_t>(le16(pcm + (static_cast<size_t>(i) * format_.channels + c) * 2)) : 0;
                setPcm16At(frame_, c, i, s);
            }
        // Timestamps count samples per channel, padding included, so consecutive frames join
        // without gaps.
        frame_->pts = samplesSent_;
        samplesSent_ += frame_->nb_samples;
        if (avcodec_send_frame(context_, frame_) == 0) receivePackets();
    }

    void receivePackets() {
        while (avcodec_receive_packet(context_, packet_) == 0) {
            // Packets are joined without any marks between them, as the coded data of a WAVE
            // stream is.
            held_.insert(held_.end(), packet_->data, packet_->data + packet_->size);
            av_packet_unref(packet_);
        }
    }

    size_t inputFrameBytes_;
    int frameSamples_ = 0;
    int64_t samplesSent_ = 0;
};

// The context keeps the rate in an int, hence the upper limit. At least one channel is needed
// because PCM frame sizes are used as divisors.
bool validShape(const AudioFormat& f) {
    return f.channels >= 1 && f.samplesPerSec >= 1 && f.samplesPerSec <= INT32_MAX;
}

// The library reports codec trouble on stderr; the program shows nothing of it.
void silenceLibraryLog() { av_log_set_level(AV_LOG_QUIET); }

bool hasParser(AVCodecID id) {
    // Creating a parser is the test itself; closing accepts the null of a codec that has none.
    AVCodecParserContext* parser = av_parser_init(id);
    av_parser_close(parser);
    return parser != nullptr;
}

std::unique_ptr<FfmpegEncoder> openEncoder(const WaveFormat& wf, const CodecChoice& choice) {
    silenceLibraryLog();
    const AVCodec* codec = choice.id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(choice.id);
    if (!codec || !validShape(wf.format)) return nullptr;
    auto encoder = std::make_unique<FfmpegEncoder>(codec, wf.format);
    // A constructor cannot return failure, so a context that did not open shows up here.
    return encoder->opened() ? std::move(encoder) : nullptr;
}

}  // namespace

std::unique_ptr<CodecStream> openCodecDecoder(const WaveFormat& format) {
    silenceLibraryLog();
    const CodecChoice choice = chooseCodec(format);
    const AVCodec* codec = choice.id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(choice.id);
    if (!codec || !validShape(format.format)) return nullptr;
    // With a parser the unit guides the input size and not the cutting of packets, so a missing
    // block alignment becomes 1. Without one, blocks must match the codec, and a unit of 0 is
    // refused below before anything divides by it.
    const size_t unit =
        hasParser(choice.id) ? std::max<size_t>(format.format.blockAlign, 1) : blockUnit(choice.id, format.format);
    if (unit == 0) return nullptr;
    auto decoder = std::make_unique<FfmpegDecoder>(codec, choice, format.format, unit);
    if (!decoder->opened()) return nullptr;
    return decoder;
}

std::unique_ptr<CodecStream> openCodecEncoder(const WaveFormat& format) {
    const CodecChoice choice = chooseCodec(format);
    auto encoder = openEncoder(format, choice);
    // A working encoder is still turned down if its blocks or extra bytes differ from the
    // format's, as the header would then misdescribe the data.
    if (!encoder || !encoder->writes(format.format, choice.extradata)) return nullptr;
    return encoder;
}

bool suggestCodecFormat(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits, WaveFormat& format) {
    WaveFormat request;
    request.format = AudioFormat::pcm(rate, channels, bits);
    request.format.formatTag = tag;
    const CodecChoice choice = chooseCodec(request);
    // PCM keeps the sizes computed from the request, since its layout follows from width and
    // channels. The extensible tag finds no codec here because the request has no extra bytes, and
    // the function then returns false.
    if (!isPcmFamily(choice.id)) {
        request.format.blockAlign = 0;                          // the encoder's own block size
        request.format.avgBytesPerSec = kSuggestedBitRate / 8;  // for codecs coded at a bit rate
    }
    auto encoder = openEncoder(request, choice);
    if (!encoder) return false;
    // Written on success alone, so a failed call leaves the caller's format as it was.
    format = encoder->suggested(tag, bits);
    return true;
}

const std::vector<CodecFormatTag>& codecEncoderTags() {
    // The list is built on the first call, and the returned reference stays valid until the
    // program ends.
    static const std::vector<CodecFormatTag> tags = [] {
        std::vector<CodecFormatTag> found;
        const AVCodecTag* const tables[] = {avformat_get_riff_audio_tags(), nullptr};
        for (uint32_t tag = 1; tag < kTagExtensible; ++tag) {
            // Both PCM tags stand for several codecs, one per width, so a common width of each is
            // used to test for an encoder.
            const AVCodecID id = tag == kFormatPcm  ? AV_CODEC_ID_PCM_S16LE
                                 : tag == kTagFloat ? AV_CODEC_ID_PCM_F32LE
                                                    : av_codec_get_id(tables, tag);
            // Tags with no codec in the table, or with one the library can only decode, are left
            // out.
            if (id == AV_CODEC_ID_NONE || !avcodec_find_encoder(id)) continue;
            // A codec known under several tags is offered under its own tag only.
            if (tag != kFormatPcm && tag != kTagFloat && av_codec_get_tag(tables, id) != tag) continue;
            const AVCodecDescriptor* descriptor = avcodec_descriptor_get(id);
            // The short codec name stands in where the library has no long one.
            std::string name = descriptor && descriptor->long_name ? descriptor->long_name : avcodec_get_name(id);
            if (tag == kFormatPcm) name = "PCM";
            found.push_back({static_cast<uint16_t>(tag), std::move(name)});
        }
        return found;
    }();
    return tags;
}

}  // namespace sondel::ffmpeg
