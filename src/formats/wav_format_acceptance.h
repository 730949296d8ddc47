// Which chosen WAV formats the WAV format choice accepts.
#pragma once

#include "formats/wave_format.h"

namespace sondel {

// PCM always; tag 66 never; any other tag when the codec manager encodes 16-bit PCM of the same rate and
// channel count to exactly that format.
bool wavFormatAvailable(const WaveFormat& format);

}  // namespace sondel

namespace sondel {

// Whether openWavFile reads a file of the format back: a frame shape it accepts, and for anything but PCM
// of up to 16 bits and GSM 06.10 a codec-manager decoder and a byte rate to measure the data by.
bool wavFormatReadable(const WaveFormat& format);

}  // namespace sondel
