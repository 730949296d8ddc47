/*
 * Encodes and decodes the length-prefixed text of project files. writeString and readString both
 * pass through storableText, which checks the bytes against the UTF-8 rules and limits the size,
 * so names read from a damaged file obey the same rules as names being saved. readStringBytes sits
 * below that step and returns the bytes unrepaired, for callers that must know whether the string
 * was cut.
 */
#include "project/project_file_strings.h"

#include <algorithm>

#include "shell/text_limits.h"

namespace sondel {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct CharacterShape {
    size_t length;            // bytes of the character, 0 for a byte that cannot start one
    unsigned char low, high;  // allowed range of the second byte
};

CharacterShape shapeOf(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    // Has to be tested before the E1 to EF row, which would otherwise accept surrogates.
    if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    // Continuation bytes, C0, C1 and everything from F5 upward end here.
    return {0, 0, 0};
}

enum class Character { Whole, CutShort, Invalid };

// Classifies the bytes at text[at]; length receives the size of a whole character.
Character characterAt(std::string_view text, size_t at, size_t& length) {
    const CharacterShape shape = shapeOf(static_cast<unsigned char>(text[at]));
    length = shape.length;
    if (length == 0) return Character::Invalid;
    for (size_t k = 1; k < length; ++k) {
        if (at + k == text.size()) return Character::CutShort;
        const auto byte = static_cast<unsigned char>(text[at + k]);
        const bool fits = k == 1 ? byte >= shape.low && byte <= shape.high : byte >= 0x80 && byte <= 0xBF;
        if (!fits) return Character::Invalid;
    }
    return Character::Whole;
}

std::string_view upToZero(std::string_view text) { return text.substr(0, std::min(text.find('\0'), text.size())); }

}  // namespace

std::string storableText(std::string_view text) {
    text = upToZero(text);
    std::string out;
    out.reserve(text.size());
    // Stops once the limit is passed; one bad byte grows to three, so the final cut removes the
    // excess.
    for (size_t at = 0, length = 0; at < text.size() && out.size() <= kMaxTextBytes; at += length) {
        if (characterAt(text, at, length) == Character::Whole) {
            out.append(text.substr(at, length));
        } else {
            out.append(kReplacementCharacter);
            // Only the bad byte is consumed, so what follows is judged afresh: C3 28 gives U+FFFD
            // and then "(".
            length = 1;
        }
    }
    return cutUtf8(out);
}

void writeString(ProjectFileWriter& out, std::string_view text) {
    const std::string stored = storableText(text);
    // A count of 255 equals the mark, so 254 bytes take a one-byte count and 255 bytes take the
    // mark plus a 32-bit count.
    if (stored.size() < kLongStringMark) {
        out.putU8(static_cast<uint8_t>(stored.size()));
    } else {
        out.putU8(kLongStringMark);
        out.putU32(static_cast<uint32_t>(stored.size()));
    }
    out.putBytes(stored.data(), stored.size());
}

bool readStringBytes(ProjectFileReader& in, std::string& bytes, bool& whole) {
    uint64_t length = in.u8();
    if (length == kLongStringMark) length = in.u32();
    if (length > in.remaining()) in.fail();
    if (in.failed()) return false;
    // A string of 600 bytes keeps 519, sets whole to false and skips 81, which leaves the stream
    // at the next field.
    bytes.resize(static_cast<size_t>(std::min<uint64_t>(length, kMaxStringReadBytes)));
    whole = bytes.size() == length;
    in.bytes(bytes.data(), bytes.size());
    in.skip(length - bytes.size());
    return !in.failed();
}

bool readString(ProjectFileReader& in, std::string& text) {
    bool whole = false;
    if (!readStringBytes(in, text, whole)) return false;
    text = storableText(text);  // each byte that is not UTF-8 becomes U+FFFD
    return true;
}

}  // namespace sondel
