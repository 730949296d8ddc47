// Digital extraction of a range of audio sectors with READ CD, two buffers alternating so that the next
// read runs while the previous buffer is converted.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/audio_sink.h"
#include "devices/cd/cd_drive.h"

namespace sondel {

inline constexpr int kRipFirstSectors = 13;
inline constexpr int kRipLaterSectors = 27;
inline constexpr int kRipWaitMs = 40000;

// The READ CD (0xBE) command block for `sectors` whole 2352-byte sectors from `start`.
std::vector<uint8_t> readCdCommand(uint32_t start, int sectors);

// Reads blocks [firstBlock, endBlock) into the sink (44100 Hz stereo frames, 16-bit rule), with the bar
// following the sectors read. kJobDone, kJobCancelled, or kJobFailed for a failed or timed-out read, a
// short reply or a failed sink; what was converted before stays written.
int ripTrack(CdDrive& drive, uint32_t firstBlock, uint32_t endBlock, AudioSink& sink, Progress& progress);

}  // namespace sondel
