/*
 * Copies a range of audio sectors from a drive to a sink through two alternating buffers. ripTrack
 * waits for one read, starts the next into the other buffer, and only then converts and writes the
 * finished one, so drive and converter work in parallel. Each pass ends by pumping messages and
 * swapping the buffers' roles.
 */
#include "devices/cd/cd_rip.h"

#include <algorithm>

#include "audio/sample_math.h"
#include "audio/stream_status.h"
#include "devices/cd/disc_info.h"

namespace sondel {

namespace {

constexpr int kBlockFrames = 8192;

struct PendingRead {
    CdBuffer buffer;
    int sectors = 0;
};

bool startRead(CdDrive& drive, uint32_t start, int sectors, PendingRead& read) {
    read.sectors = sectors;
    // A fresh buffer for each read: a command abandoned by Cancel or a timeout keeps its own share
    // of the old one.
    read.buffer = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(sectors) * kCdSectorBytes);
    return drive.sendCommand(readCdCommand(start, sectors), read.buffer);
}

int finishRead(CdDrive& drive, Progress& progress, const PendingRead& read) {
    switch (waitForDrive(drive, progress, kRipWaitMs)) {
        // A short transfer counts as a failure, so the unfilled end of a buffer is never written
        // as sound.
        case CdWaitResult::Done: return drive.transferred() == read.buffer->size() ? kJobDone : kJobFailed;
        case CdWaitResult::Cancelled: return kJobCancelled;
        default: return kJobFailed;
    }
}

// Converts little-endian 16-bit stereo frames and writes them in pieces of at most 8192 frames.
bool writeSectors(const std::vector<uint8_t>& bytes, AudioSink& sink) {
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * 2);
    const size_t frames = bytes.size() / 4;
    for (size_t done = 0; done < frames;) {
        // A 27-sector read holds 63504 bytes, or 15876 frames, and is written as 8192 and then
        // 7684 frames.
        const size_t piece = std::min<size_t>(kBlockFrames, frames - done);
        for (size_t i = 0; i < piece * 2; ++i) {
            const uint8_t* p = bytes.data() + (done * 2 + i) * 2;
            // Joining the bytes by hand works on any host byte order; the cast restores the sign,
            // so FF FF becomes -1.
            block[i] = fromS16(static_cast<int16_t>(p[0] | (p[1] << 8)));
        }
        sink.write(block.data(), static_cast<int>(piece));
        if (sink.status != kSinkOk) return false;
        done += piece;
    }
    return true;
}

}  // namespace

// The address goes out highest byte first. The sector count gets a single byte here, so read sizes
// must stay below 256.
std::vector<uint8_t> readCdCommand(uint32_t start, int sectors) {
    return {0xBE,
            0,
            static_cast<uint8_t>(start >> 24),
            static_cast<uint8_t>(start >> 16),
            static_cast<uint8_t>(start >> 8),
            static_cast<uint8_t>(start),
            0,
            0,
            static_cast<uint8_t>(sectors),
            0xF0,
            0,
            0};
}

int ripTrack(CdDrive& drive, uint32_t firstBlock, uint32_t endBlock, AudioSink& sink, Progress& progress) {
    // An empty or reversed range gives 0 and ends as done without a command, instead of wrapping
    // round to a huge count.
    const uint32_t total = endBlock > firstBlock ? endBlock - firstBlock : 0;
    uint32_t next = firstBlock;
    uint32_t read = 0;
    progress.setFraction(0.0);
    if (total == 0) return kJobDone;
    PendingRead reads[2];
    int current = 0;
    int sectors = static_cast<int>(std::min<uint32_t>(kRipFirstSectors, total));
    if (!startRead(drive, next, sectors, reads[current])) return kJobFailed;
    next += sectors;
    for (;;) {
        const int result = finishRead(drive, progress, reads[current]);
        if (result != kJobDone) return result;
        read += reads[current].sectors;
        progress.setFraction(static_cast<double>(read) / total);
        // Blocks not yet requested, as next is already past the read just finished. A range of 50
        // sectors is read as 13, 27 and 10.
        const uint32_t remaining = endBlock - next;
        const int other = 1 - current;
        if (remaining > 0) {
            sectors = static_cast<int>(std::min<uint32_t>(kRipLaterSectors, remaining));
            // This must follow finishRead, because the drive runs one command at a time.
            if (!startRead(drive, next, sectors, reads[other])) return kJobFailed;
            next += sectors;
        }
        if (!writeSectors(*reads[current].buffer, sink)) return kJobFailed;
        if (remaining == 0) return kJobDone;
        if (progress.pumpMessages()) return kJobCancelled;
        current = other;
    }
}

}  // namespace sondel
