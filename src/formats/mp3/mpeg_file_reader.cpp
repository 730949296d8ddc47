#include "formats/mp3/mpeg_file_reader.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "audio/byte_order.h"
#include "formats/file_io.h"
#include "formats/mp3/frame_header.h"
#include "formats/mp3/layer3_decoder.h"

namespace sondel {
namespace {

using mp3::FrameHeader;

constexpr int kScanLimit = 65535;  // bytes searched for a frame header
constexpr int kAveragedFrames = 8;
constexpr int kSeekLeadFrames = 4;  // frames decoded and discarded before the frame a seek lands in

// The open file and its byte ranges.
class MpegFile {
public:
    explicit MpegFile(const std::string& path) : file_(openForReading(path)) {
        if (file_) size_ = openFileSize(file_.get());
    }

    bool isOpen() const { return file_ != nullptr; }
    int64_t size() const { return size_; }

    // Reads up to n bytes at offset; returns how many were read.
    int readAt(int64_t offset, uint8_t* bytes, int n) {
        if (offset < 0 || offset >= size_) return 0;
        if (position_ != offset && !seekTo(file_.get(), offset)) {
            position_ = -1;
            return 0;
        }
        const auto got = static_cast<int>(std::fread(bytes, 1, static_cast<size_t>(n), file_.get()));
        position_ = offset + got;
        return got;
    }

private:
    FilePtr file_;
    int64_t size_ = 0;
    int64_t position_ = -1;  // where the stream stands, -1 when unknown
};

class MpegFileReader final : public AudioSource {
public:
    explicit MpegFileReader(const std::string& path);

    void read(int32_t* buffer, int frames) override;
    int position() override { return static_cast<int>(std::clamp<int64_t>(position_, INT_MIN, INT_MAX)); }
    int length() override { return static_cast<int>(length_); }
    void seek(int frame) override;

private:
    int64_t skipId3v2(int64_t offset);
    int64_t findDataEnd();
    bool headerAt(int64_t offset, FrameHeader& header);
    int64_t findFrame(int64_t from, FrameHeader& header);
    bool readFrameCount(int64_t& count);
    int averageBitrate();
    void setLengthRules();
    void estimateLength();
    bool decodeNext(int32_t* pcm);

    MpegFile file_;
    std::vector<uint8_t> scan_;  // the bytes a frame header scan looks through
    uint8_t frame_[mp3::kMaxFrameBytes + mp3::kBitReaderPadding] = {};
    FrameHeader stream_{};  // the first frame's header: rate, version and channels of the stream
    int64_t dataEnd_ = 0;   // end of the audio data (an ID3v1 tag is not audio)
    int64_t firstFrame_ = 0;
    int64_t audioStart_ = 0;  // the first frame that carries audio
    int spf_ = 1152;
    bool counted_ = false;  // the length comes from a frame count
    double bytesPerFrame_ = 1.0;
    int64_t length_ = 0;

    mp3::Layer3Decoder decoder_;
    int64_t nextOffset_ = 0;  // file offset of the next frame to decode
    int64_t frameIndex_ = 0;  // index of the next frame to decode
    bool ended_ = false;
    std::vector<int32_t> buffer_;  // one decoded frame
    int bufferFrames_ = 0;
    int bufferOffset_ = 0;
    int64_t position_ = 0;
    int64_t cursor_ = 0;  // the material frame that the buffer or the next decoded frame delivers next
};

MpegFileReader::MpegFileReader(const std::string& path)
    : AudioSource(44100, 1, kMpegPeakBound), file_(path), scan_(kScanLimit + 4) {
    if (!file_.isOpen()) {
        status = kStatusCannotOpen;
        return;
    }
    dataEnd_ = findDataEnd();
    firstFrame_ = findFrame(skipId3v2(0), stream_);
    if (firstFrame_ < 0) {
        status = kStatusNoFrameHeader;
        return;
    }
    sampleRate = stream_.sampleRate;
    channels = static_cast<uint8_t>(stream_.channels);
    spf_ = stream_.samplesPerFrame;
    buffer_.resize(static_cast<size_t>(spf_) * channels);
    setLengthRules();
}

// A file may begin with ID3v2 tags; each gives its size (without its 10-byte header) in 7-bit bytes.
int64_t MpegFileReader::skipId3v2(int64_t offset) {
    uint8_t tag[10];
    while (file_.readAt(offset, tag, 10) == 10 && std::memcmp(tag, "ID3", 3) == 0 && tag[3] != 0xFF && tag[4] != 0xFF &&
           (tag[6] | tag[7] | tag[8] | tag[9]) < 0x80) {
        const int64_t size = (int64_t{tag[6]} << 21) | (tag[7] << 14) | (tag[8] << 7) | tag[9];
        const bool footer = (tag[5] & 0x10) != 0;
        offset += 10 + size + (footer ? 10 : 0);
    }
    return offset;
}

// The last 128 bytes are an ID3v1 tag, not audio, when they begin with "TAG".
int64_t MpegFileReader::findDataEnd() {
    uint8_t tag[3];
    const int64_t size = file_.size();
    if (size >= 128 && file_.readAt(size - 128, tag, 3) == 3 && std::memcmp(tag, "TAG", 3) == 0) return size - 128;
    return size;
}

bool MpegFileReader::headerAt(int64_t offset, FrameHeader& header) {
    uint8_t bytes[4];
    return offset + 4 <= dataEnd_ && file_.readAt(offset, bytes, 4) == 4 && mp3::parseFrameHeader(bytes, header);
}

// Scans at most kScanLimit bytes from `from` for a frame header. A header counts when the frame after it
// starts with a header of the same stream, or would start at or past the end of the data; once the
// stream is known, only its own headers count. Returns the offset, or -1.
int64_t MpegFileReader::findFrame(int64_t from, FrameHeader& header) {
    const bool known = stream_.sampleRate != 0;
    const int64_t available = std::clamp<int64_t>(dataEnd_ - from, 0, kScanLimit + 3);
    const int got = file_.readAt(from, scan_.data(), static_cast<int>(available));
    for (int i = 0; i + 4 <= got; ++i) {
        FrameHeader candidate;
        if (scan_[static_cast<size_t>(i)] != 0xFF || !mp3::parseFrameHeader(&scan_[static_cast<size_t>(i)], candidate))
            continue;
        if (known && !mp3::sameStream(candidate, stream_)) continue;
        const int64_t next = from + i + candidate.frameBytes;
        FrameHeader following;
        if (next + 4 <= dataEnd_ && !(headerAt(next, following) && mp3::sameStream(following, candidate))) continue;
        header = candidate;
        return from + i;
    }
    return -1;
}

// A first frame whose side information is all zeros and that carries "Xing", "Info" or "VBRI" holds a
// frame count instead of audio. With a check word the tag may follow the side information or sit where
// it would without one. Returns whether it is such a frame; `count` is 0 when it gives none.
bool MpegFileReader::readFrameCount(int64_t& count) {
    const int bytes = static_cast<int>(std::min<int64_t>(stream_.frameBytes, dataEnd_ - firstFrame_));
    std::memset(frame_, 0, sizeof frame_);
    if (file_.readAt(firstFrame_, frame_, bytes) != bytes) return false;
    const uint8_t* side = frame_ + 4 + (stream_.hasCrc ? 2 : 0);
    const uint8_t* start = frame_;
    for (const uint8_t* tag : {start + 4 + stream_.sideInfoBytes, side + stream_.sideInfoBytes}) {
        if (std::any_of(side, tag, [](uint8_t b) { return b != 0; })) continue;
        count = 0;
        if (std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0) {
            if (be32(tag + 4) & 1) count = be32(tag + 8);
            return true;
        }
        if (std::memcmp(tag, "VBRI", 4) == 0) {
            count = be32(tag + 14);
            return true;
        }
    }
    return false;
}

// The bitrate averaged over the first frames with audio (at most kAveragedFrames).
int MpegFileReader::averageBitrate() {
    int64_t sum = 0;
    int frames = 0;
    FrameHeader header;
    for (int64_t offset = audioStart_; frames < kAveragedFrames; offset += header.frameBytes, ++frames) {
        if (!headerAt(offset, header) || !mp3::sameStream(header, stream_) || offset + header.frameBytes > dataEnd_)
            break;
        sum += header.bitrate;
    }
    return frames > 0 ? static_cast<int>(sum / frames) : stream_.bitrate;
}

void MpegFileReader::setLengthRules() {
    int64_t count = 0;
    audioStart_ = firstFrame_;
    if (readFrameCount(count)) audioStart_ += stream_.frameBytes;
    nextOffset_ = audioStart_;
    // A count beyond the frames that the data could hold even at the lowest bitrate is not believed.
    const int64_t dataFrames = std::max<int64_t>(0, dataEnd_ - audioStart_) / mp3::smallestFrameBytes(stream_);
    const int64_t maxFrames = std::min<int64_t>(INT_MAX / spf_, dataFrames);
    const double dataBytes = static_cast<double>(dataEnd_ - audioStart_);
    counted_ = count > 0 && count <= maxFrames;
    if (counted_) {
        length_ = count * spf_;
        bytesPerFrame_ = std::max(1.0, dataBytes / static_cast<double>(count));
        return;
    }
    bytesPerFrame_ = (stream_.lsf() ? 72.0 : 144.0) * averageBitrate() / stream_.sampleRate;
    estimateLength();
}

// Without a frame count: the frames decoded so far plus the unread data bytes in frames.
void MpegFileReader::estimateLength() {
    const double unread = static_cast<double>(std::max<int64_t>(0, dataEnd_ - nextOffset_));
    const double frames =
        static_cast<double>(frameIndex_) + static_cast<double>(static_cast<int64_t>(unread / bytesPerFrame_ + 0.9));
    length_ = static_cast<int64_t>(std::min(frames, static_cast<double>(INT_MAX / spf_))) * spf_;
}

// Decodes the frame at nextOffset_ into pcm. When there is none, or it is damaged, the decodable data
// end there and the length becomes the position reached.
bool MpegFileReader::decodeNext(int32_t* pcm) {
    FrameHeader header;
    bool decoded = false;
    if (!ended_ && nextOffset_ + 4 <= dataEnd_ && file_.readAt(nextOffset_, frame_, 4) == 4 &&
        mp3::parseFrameHeader(frame_, header) && mp3::sameStream(header, stream_) &&
        nextOffset_ + header.frameBytes <= dataEnd_ &&
        file_.readAt(nextOffset_ + 4, frame_ + 4, header.frameBytes - 4) == header.frameBytes - 4) {
        std::memset(frame_ + header.frameBytes, 0, mp3::kBitReaderPadding);
        decoded = decoder_.decodeFrame(header, frame_, pcm);
    }
    if (!decoded) {
        ended_ = true;
        length_ = frameIndex_ * spf_;
        return false;
    }
    nextOffset_ += header.frameBytes;
    ++frameIndex_;
    if (!counted_) estimateLength();
    return true;
}

void MpegFileReader::read(int32_t* buffer, int frames) {
    const int64_t start = position_;
    position_ += frames;
    int done = 0;
    auto zeros = [&](int64_t n) {
        std::memset(buffer + static_cast<size_t>(done) * channels, 0,
                    sizeof(int32_t) * static_cast<size_t>(n) * channels);
        done += static_cast<int>(n);
    };
    // Material follows the leading zeros; its end is known only once decoding reaches it, so the loop
    // below goes by the length as it stands after each decoded frame.
    const int clampedStart = static_cast<int>(std::clamp<int64_t>(start, INT_MIN, INT_MAX));
    zeros(splitRead(clampedStart, frames, static_cast<int>(length_)).leadingZeros);
    if (start + done != cursor_) {  // a seek beyond the end
        zeros(frames - done);
        return;
    }
    while (done < frames && cursor_ < length_) {
        const int wanted = static_cast<int>(std::min<int64_t>(frames - done, length_ - cursor_));
        if (bufferOffset_ < bufferFrames_) {
            const int n = std::min(wanted, bufferFrames_ - bufferOffset_);
            std::memcpy(buffer + static_cast<size_t>(done) * channels,
                        buffer_.data() + static_cast<size_t>(bufferOffset_) * channels,
                        sizeof(int32_t) * static_cast<size_t>(n) * channels);
            bufferOffset_ += n;
            done += n;
            cursor_ += n;
        } else if (wanted >= spf_) {
            if (!decodeNext(buffer + static_cast<size_t>(done) * channels)) break;
            done += spf_;
            cursor_ += spf_;
        } else {
            if (!decodeNext(buffer_.data())) break;
            bufferFrames_ = spf_;
            bufferOffset_ = 0;
        }
    }
    zeros(frames - done);
}

void MpegFileReader::seek(int frame) {
    position_ = frame;
    const int64_t target = std::clamp<int64_t>(frame, 0, length_);
    const int64_t n = target / spf_;
    const int64_t first = std::max<int64_t>(0, n - kSeekLeadFrames);
    decoder_.reset();
    ended_ = false;
    bufferFrames_ = bufferOffset_ = 0;
    cursor_ = target;
    frameIndex_ = first;
    nextOffset_ = audioStart_;
    if (first > 0) {
        // The frame nearest to where the average frame size puts it.
        const auto aim =
            audioStart_ + static_cast<int64_t>(static_cast<double>(first) * bytesPerFrame_ - bytesPerFrame_ / 2);
        FrameHeader header;
        nextOffset_ = findFrame(std::max(aim, audioStart_), header);
        if (nextOffset_ < 0) nextOffset_ = dataEnd_;
    }
    for (int64_t i = first; i < n; ++i)
        if (!decodeNext(buffer_.data())) return;
    if (decodeNext(buffer_.data())) {
        bufferFrames_ = spf_;
        bufferOffset_ = static_cast<int>(target - n * spf_);
    }
}

}  // namespace

AudioSourcePtr openMpegFile(const std::string& path) {
    auto* reader = new MpegFileReader(path);
    if (reader->status != kStatusOk) {
        const uint8_t failure = reader->status;
        delete reader;
        return failedSource(failure);
    }
    return AudioSourcePtr(reader);
}

}  // namespace sondel
