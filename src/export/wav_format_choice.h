// The WAV format choice of an export: the format chooser starts on the stored coding, and OK accepts a
// coding the codec manager can write and keeps it in "WavCodec.wff".
#pragma once

#include "formats/wave_format.h"
#include "shell/prompts.h"

namespace sondel {

class WavFormatChoice {
public:
    static constexpr const char* kTitle = "Select Wave File Format";
    static constexpr const char* kNotAvailable =
        "The requested format is not available because the required CODEC is not installed on this computer.";
    static constexpr const char* kNotAvailableTitle = "Format Not Available";

    // Tag 1 with rate 0 and 0 channels, overlaid with the stored coding.
    WavFormatChoice();

    // OK: PCM is accepted, tag 66 never, others when the codec manager encodes them. An accepted coding is
    // stored; a refused one brings the "Format Not Available" message and false (the chooser opens again),
    // and so does one that cannot be stored, after the save error.
    bool accept(Prompts& prompts) const;

    WaveFormat format;  // at most 1024 bytes with its extra bytes
};

}  // namespace sondel
