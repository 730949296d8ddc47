// A CD drive addressed with raw MMC command blocks. Commands run asynchronously: the caller starts one,
// then waits for it in slices while pumping the progress host, so that Cancel is noticed. Declared here,
// provided by the platform layer (the system's drives and the virtual drive over a disc image).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/progress.h"

namespace sondel {

inline constexpr int kCdSenseBytes = 14;
inline constexpr int kCdCommandTimeoutMs = 200000;  // the pass-through time limit of one command

// A data buffer shared with the drive while its command is in flight, so that a caller that stops
// waiting (Cancel) never leaves the drive writing into freed memory.
using CdBuffer = std::shared_ptr<std::vector<uint8_t>>;

enum class CdCommandState { Pending, Done, Failed };

class CdDrive {
public:
    virtual ~CdDrive() = default;
    // Starts a data-in command; the transfer length is buffer->size(). One command at a time: a command
    // still in flight is finished first. False when the command cannot be started.
    virtual bool sendCommand(const std::vector<uint8_t>& commandBlock, CdBuffer buffer) = 0;
    // Waits up to ms milliseconds for the command in flight. Failed: the drive reported an error or
    // returned sense data (see sense()).
    virtual CdCommandState waitForCommand(int ms) = 0;
    // Bytes the finished command transferred (never more than the buffer's size).
    virtual size_t transferred() const = 0;
    // The sense area of the last command (kCdSenseBytes; all zero when there was none).
    virtual const uint8_t* sense() const = 0;
};

// The usable drives in their fixed order, by the names the dialog shows.
std::vector<std::string> listCdDrives();
// Opens drive `index` of that list; nullptr when it cannot be opened.
std::unique_ptr<CdDrive> openCdDrive(int index);

enum class CdWaitResult { Done, Failed, TimedOut, Cancelled };

// Waits for the drive's command in 200 ms slices up to limitMs, pumping the progress host between them.
CdWaitResult waitForDrive(CdDrive& drive, Progress& progress, int limitMs);

}  // namespace sondel
