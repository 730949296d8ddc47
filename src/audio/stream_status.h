// The status values of sources and sinks: 0 is usable, anything else marks a stream that failed.
#pragma once

#include <cstdint>

namespace sondel {

// Status codes shared by sources; the readers add codes of their own above these.
enum SourceStatus : uint8_t {
    kStatusOk = 0,
    kStatusPlaceholder = 1,    // a placeholder with no other reason
    kStatusInputFailed = 2,    // a filter whose input failed
    kStatusInvalidFormat = 3,  // a rate or channel count that was replaced by the defaults
    kStatusCannotOpen = 4,     // the file could not be opened
};

// Status bits of a sink.
inline constexpr uint8_t kSinkOk = 0;
inline constexpr uint8_t kSinkCannotWrite = 1;  // no channels, no output file, or a null sink

// Whether the sink's writes are lost.
constexpr bool cannotWrite(uint8_t sinkStatus) { return (sinkStatus & kSinkCannotWrite) != 0; }

}  // namespace sondel
