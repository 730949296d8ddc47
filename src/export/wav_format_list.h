// What the WAV format chooser offers: the codings the codec manager encodes, and for each the records
// it writes at the usual rates, channel counts and (for PCM) sample widths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/wave_format.h"

namespace sondel {

// The records the codec manager suggests for one tag, ordered by rate, then channels, then bits; OK in
// the chooser still applies the acceptance rules to the one chosen.
std::vector<WaveFormat> wavFormatsOfTag(uint16_t tag);

// "44,100 Hz, 16 Bit, Stereo, 176,400 Bytes/s": the record's rate, width, channels and byte rate.
std::string wavFormatAttributes(const AudioFormat& format);

}  // namespace sondel
