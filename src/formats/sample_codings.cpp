#include "formats/sample_codings.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "audio/byte_order.h"
#include "audio/sample_math.h"
#include "formats/g711.h"

namespace sondel {

namespace {

float floatFromBits(uint32_t bits) { return std::bit_cast<float>(bits); }
uint32_t bitsOfFloat(float f) { return std::bit_cast<uint32_t>(f); }

// f × scale truncated toward zero; out-of-range values (and NaN) saturate so hostile files stay defined.
int32_t scaledFloatToInternal(float f, double scale) {
    const double v = f * scale;
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// 16-bit little-endian samples as plain loads and stores where the machine is little-endian, so that the
// most common coding's loops vectorise.
int16_t loadLe16(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return static_cast<int16_t>(le16(p));
}

void storeLe16(uint8_t* p, int16_t v) {
    if constexpr (std::endian::native == std::endian::little)
        std::memcpy(p, &v, 2);
    else
        putLe16(p, static_cast<uint16_t>(v));
}

template <class Decode>
void decodeEach(const uint8_t* bytes, int32_t* samples, int count, int width, Decode decode) {
    for (int i = 0; i < count; ++i) samples[i] = decode(bytes + static_cast<std::ptrdiff_t>(i) * width);
}

template <class Encode>
void encodeEach(const int32_t* samples, uint8_t* bytes, int count, int width, Encode encode) {
    for (int i = 0; i < count; ++i) encode(samples[i], bytes + static_cast<std::ptrdiff_t>(i) * width);
}

}  // namespace

int32_t fromFloatBigEndianScale(float f) { return scaledFloatToInternal(f, 524272.0); }

// v × 0x8001 × 2^-34, that is v / 524272 to within a part in 10^9.
float toFloatBigEndianScale(int32_t v) { return static_cast<float>(static_cast<double>(v) * 32769.0 * 0x1p-34); }

int bytesPerSample(SampleCoding coding) {
    switch (coding) {
        case SampleCoding::Signed16Le:
        case SampleCoding::Signed16Be: return 2;
        case SampleCoding::Float32Le:
        case SampleCoding::Float32Be: return 4;
        default: return 1;
    }
}

void decodeSamples(SampleCoding coding, const uint8_t* b, int32_t* s, int count) {
    switch (coding) {
        case SampleCoding::Unsigned8: decodeEach(b, s, count, 1, [](const uint8_t* p) { return fromU8(*p); }); break;
        case SampleCoding::Signed8:
            decodeEach(b, s, count, 1,
                       [](const uint8_t* p) { return static_cast<int32_t>(static_cast<int8_t>(*p)) * 4096; });
            break;
        case SampleCoding::Signed16Le:
            decodeEach(b, s, count, 2, [](const uint8_t* p) { return fromS16(loadLe16(p)); });
            break;
        case SampleCoding::Signed16Be:
            decodeEach(b, s, count, 2, [](const uint8_t* p) { return fromS16(static_cast<int16_t>(be16(p))); });
            break;
        case SampleCoding::Float32Le:
            decodeEach(b, s, count, 4,
                       [](const uint8_t* p) { return scaledFloatToInternal(floatFromBits(le32(p)), 524288.0); });
            break;
        case SampleCoding::Float32Be:
            decodeEach(b, s, count, 4,
                       [](const uint8_t* p) { return fromFloatBigEndianScale(floatFromBits(be32(p))); });
            break;
        case SampleCoding::MuLaw:
            decodeEach(b, s, count, 1, [](const uint8_t* p) { return muLawToInternal(*p); });
            break;
        case SampleCoding::ALaw: decodeEach(b, s, count, 1, [](const uint8_t* p) { return aLawToInternal(*p); }); break;
    }
}

void encodeSamples(SampleCoding coding, const int32_t* s, uint8_t* b, int count) {
    switch (coding) {
        case SampleCoding::Unsigned8: encodeEach(s, b, count, 1, [](int32_t v, uint8_t* p) { *p = toU8(v); }); break;
        case SampleCoding::Signed8:
            encodeEach(s, b, count, 1, [](int32_t v, uint8_t* p) { *p = static_cast<uint8_t>(toS8(v)); });
            break;
        case SampleCoding::Signed16Le:
            encodeEach(s, b, count, 2, [](int32_t v, uint8_t* p) { storeLe16(p, toS16(v)); });
            break;
        case SampleCoding::Signed16Be:
            encodeEach(s, b, count, 2, [](int32_t v, uint8_t* p) { putBe16(p, static_cast<uint16_t>(toS16(v))); });
            break;
        case SampleCoding::Float32Le:
            encodeEach(s, b, count, 4, [](int32_t v, uint8_t* p) { putLe32(p, bitsOfFloat(toFloat(v))); });
            break;
        case SampleCoding::Float32Be:
            encodeEach(s, b, count, 4,
                       [](int32_t v, uint8_t* p) { putBe32(p, bitsOfFloat(toFloatBigEndianScale(v))); });
            break;
        case SampleCoding::MuLaw:
            encodeEach(s, b, count, 1, [](int32_t v, uint8_t* p) { *p = internalToMuLaw(v); });
            break;
        case SampleCoding::ALaw:
            encodeEach(s, b, count, 1, [](int32_t v, uint8_t* p) { *p = internalToALaw(v); });
            break;
    }
}

}  // namespace sondel
