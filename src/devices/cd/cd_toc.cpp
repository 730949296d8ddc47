/*
 * Asks the drive for its table of contents and turns the reply into block addresses, one for each
 * track and a last one for the lead-out. The address list is emptied first and filled only after
 * all length checks have passed, so every failure leaves it empty.
 */
#include "devices/cd/cd_toc.h"

#include <algorithm>

#include "devices/cd/disc_info.h"

namespace sondel {

namespace {

constexpr size_t kTocHeaderBytes = 4;
constexpr size_t kTocDescriptorBytes = 8;

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::vector<uint8_t> readTocCommand() {
    return {0x43, 0, 0, 0, 0, 0, 1, kTocAllocationBytes >> 8, kTocAllocationBytes & 0xFF, 0};
}

bool parseTocReply(const uint8_t* reply, size_t size, std::vector<uint32_t>& addresses) {
    addresses.clear();
    if (size < 2) return false;
    // The data length does not count its own two bytes. The 10 bytes taken off below are the rest
    // of the header and the lead-out's descriptor: a length of 26 gives 2 tracks and needs 28
    // reply bytes.
    const int dataLength = (reply[0] << 8) | reply[1];
    if (dataLength < 10) return false;
    const int count = std::min((dataLength - 10) / 8, kCdMaxTracks);
    const size_t needed = kTocHeaderBytes + kTocDescriptorBytes * (static_cast<size_t>(count) + 1);
    if (needed > size) return false;
    // The bound is inclusive to take in the descriptor after the last track.
    for (int i = 0; i <= count; ++i)
        addresses.push_back(bigEndian32(reply + kTocHeaderBytes + kTocDescriptorBytes * i + 4));
    return true;
}

int readToc(CdDrive& drive, Progress& progress, std::vector<uint32_t>& addresses) {
    addresses.clear();
    auto reply = std::make_shared<std::vector<uint8_t>>(kTocAllocationBytes);
    if (!drive.sendCommand(readTocCommand(), reply)) return kJobFailed;
    switch (waitForDrive(drive, progress, kCdCommandTimeoutMs)) {
        case CdWaitResult::Done: break;
        case CdWaitResult::Cancelled: return kJobCancelled;
        default: return kJobFailed;
    }
    const uint8_t* sense = drive.sense();
    if (std::any_of(sense, sense + kCdSenseBytes, [](uint8_t b) { return b != 0; })) return kJobFailed;
    // Only bytes really transferred are parsed, not the zeros the buffer started with.
    return parseTocReply(reply->data(), std::min(drive.transferred(), reply->size()), addresses) ? kJobDone
                                                                                                 : kJobFailed;
}

}  // namespace sondel
