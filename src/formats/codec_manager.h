// The platform's audio codec manager: conversion streams between interleaved 16-bit PCM and the WAVE
// formats it knows. Declared here, provided by the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/wave_format.h"

namespace sondel {

struct CodecConversion {
    size_t consumed = 0;  // input bytes used, always whole blocks of the input format
    size_t produced = 0;  // output bytes written
};

// One direction of conversion. Output that does not fit the caller's block is held and delivered first by
// the next call, so a caller repeats a conversion until it produces less than its block.
class CodecStream {
public:
    virtual ~CodecStream() = default;

    // Converts whole input blocks into at most outputCapacity bytes. With `end` the stream is finished:
    // what the codec still holds comes out and a trailing part block is dropped.
    virtual CodecConversion convert(const uint8_t* input, size_t inputBytes, uint8_t* output, size_t outputCapacity,
                                    bool end) = 0;
    // Forgets all state and held output, as after opening.
    virtual void restart() = 0;
    // The input block that converts to about outputBytes of output (at least one block).
    virtual size_t inputBytesFor(size_t outputBytes) const = 0;
    // The output block that about inputBytes of input convert to.
    virtual size_t outputBytesFor(size_t inputBytes) const = 0;
};

// A decoder from the format to 16-bit PCM of the same rate and channel count; null when none decodes it.
std::unique_ptr<CodecStream> openCodecDecoder(const WaveFormat& format);
// An encoder from 16-bit PCM of the format's rate and channel count to exactly that format; null when
// none encodes it.
std::unique_ptr<CodecStream> openCodecEncoder(const WaveFormat& format);
// The whole record (block alignment, average bytes per second, extra bytes) that the encoder of `tag`
// writes for a rate, channel count and bits per sample; false when none encodes that.
bool suggestCodecFormat(uint16_t tag, uint32_t rate, uint16_t channels, uint16_t bits, WaveFormat& format);

struct CodecFormatTag {
    uint16_t tag;
    std::string name;  // the codec's name as a format list shows it
};

// The WAVE tags (extensible formats aside) that an encoder exists for, in tag order; a codec with
// several tags appears once, under its usual one.
const std::vector<CodecFormatTag>& codecEncoderTags();

}  // namespace sondel
