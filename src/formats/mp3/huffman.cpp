#include "formats/mp3/huffman.h"

#include <algorithm>
#include <cstring>

#include "formats/mp3/huffman_tables.h"

namespace sondel::mp3 {
namespace {

// A lookup entry is either a deeper level (kDeeper, its width in bits 24..28, its place in bits 0..23) or
// a code word: its length at this level in bits 0..4 and its values from bit 8 on. The sign bits that
// follow a code word are folded into it, so a value comes out signed: a pair as two signed bytes, a
// quadruple as four signed 2-bit fields. Only a pair with the escape value 15 of a table with linbits
// (kEscape) keeps its magnitudes, since its linbits come before its signs.
constexpr uint32_t kDeeper = 0x80000000u;
constexpr uint32_t kEscape = 0x20u;
constexpr int kRootBits = 10;
constexpr int kLevelBits = 6;

struct CodeWord {
    uint32_t bits;
    int length;
    uint32_t payload;  // the entry without its length
};

// The `width` bits of a code word that follow its first `consumed` bits, left-aligned in `width` bits
// when the code word ends sooner.
uint32_t bitsAfter(const CodeWord& code, int consumed, int width) {
    const int remaining = code.length - consumed;
    const uint32_t rest = code.bits & ((1u << remaining) - 1);
    return remaining >= width ? rest >> (remaining - width) : rest << (width - remaining);
}

// Fills the level of 2^width entries at `base` for the code words below a prefix of `consumed` bits.
void fillLevel(std::vector<uint32_t>& entries, size_t base, const std::vector<CodeWord>& codes, int consumed,
               int width) {
    std::vector<std::vector<CodeWord>> deeper(size_t{1} << width);
    for (const CodeWord& code : codes) {
        const uint32_t index = bitsAfter(code, consumed, width);
        const int remaining = code.length - consumed;
        if (remaining <= width) {
            for (uint32_t i = 0; i < (1u << (width - remaining)); ++i)
                entries[base + index + i] = static_cast<uint32_t>(remaining) | code.payload;
        } else {
            deeper[index].push_back(code);
        }
    }
    for (size_t index = 0; index < deeper.size(); ++index) {
        if (deeper[index].empty()) continue;
        int longest = 0;
        for (const CodeWord& code : deeper[index]) longest = std::max(longest, code.length);
        const int subWidth = std::min(kLevelBits, longest - consumed - width);
        const size_t subBase = entries.size();
        entries.resize(subBase + (size_t{1} << subWidth));
        entries[base + index] = kDeeper | (static_cast<uint32_t>(subWidth) << 24) | static_cast<uint32_t>(subBase);
        fillLevel(entries, subBase, deeper[index], consumed + width, subWidth);
    }
}

// Adds a code word for every combination of the sign bits of its nonzero magnitudes (first sign first);
// pack(signed values) gives the payload.
template <class Pack>
void addSigned(std::vector<CodeWord>& codes, uint32_t bits, int length, const std::vector<int>& magnitudes, Pack pack) {
    std::vector<int> nonzero;
    for (size_t i = 0; i < magnitudes.size(); ++i)
        if (magnitudes[i] != 0) nonzero.push_back(static_cast<int>(i));
    const int signs = static_cast<int>(nonzero.size());
    for (uint32_t combination = 0; combination < (1u << signs); ++combination) {
        std::vector<int> values = magnitudes;
        for (int k = 0; k < signs; ++k)
            if ((combination >> (signs - 1 - k)) & 1)
                values[static_cast<size_t>(nonzero[static_cast<size_t>(k)])] *= -1;
        codes.push_back({(bits << signs) | combination, length + signs, pack(values)});
    }
}

HuffmanLookup buildLookup(const std::vector<CodeWord>& codes) {
    HuffmanLookup lookup;
    int longest = 0;
    for (const CodeWord& code : codes) longest = std::max(longest, code.length);
    lookup.rootBits = std::min(kRootBits, longest);
    lookup.entries.resize(size_t{1} << lookup.rootBits);
    fillLevel(lookup.entries, 0, codes, 0, lookup.rootBits);
    return lookup;
}

// Pair tables 16 and 24 always come with linbits.
HuffmanLookup pairLookup(int number) {
    const HuffmanCode& table = pairCode(number);
    const bool linbits = number == 16 || number == 24;
    std::vector<CodeWord> codes;
    for (int i = 0; i < table.size * table.size; ++i) {
        const int x = i / table.size, y = i % table.size;
        if (linbits && (x == 15 || y == 15)) {
            codes.push_back({table.codes[i], table.lengths[i], kEscape | static_cast<uint32_t>(x << 8 | y << 16)});
            continue;
        }
        addSigned(codes, table.codes[i], table.lengths[i], {x, y}, [](const std::vector<int>& v) {
            return (static_cast<uint32_t>(static_cast<uint8_t>(v[0])) << 8) |
                   (static_cast<uint32_t>(static_cast<uint8_t>(v[1])) << 16);
        });
    }
    return buildLookup(codes);
}

HuffmanLookup quadLookup(int number) {
    const HuffmanCode& table = quadCode(number);
    std::vector<CodeWord> codes;
    for (int i = 0; i < 16; ++i)
        addSigned(codes, table.codes[i], table.lengths[i], {(i >> 3) & 1, (i >> 2) & 1, (i >> 1) & 1, i & 1},
                  [](const std::vector<int>& v) {
                      uint32_t payload = 0;
                      for (int k = 0; k < 4; ++k)
                          payload |= (static_cast<uint32_t>(v[static_cast<size_t>(k)]) & 3) << (8 + 2 * k);
                      return payload;
                  });
    return buildLookup(codes);
}

// Reads one code word (with its folded signs) and returns its entry.
inline uint32_t decodeEntry(BitReader& bits, const HuffmanLookup& lookup) {
    int width = lookup.rootBits;
    uint32_t entry = lookup.entries[bits.peek(width)];
    while (entry & kDeeper) {
        bits.skip(width);
        width = static_cast<int>((entry >> 24) & 31);
        entry = lookup.entries[(entry & 0xFFFFFF) + bits.peek(width)];
    }
    bits.skip(static_cast<int>(entry & 0x1F));
    return entry;
}

// One magnitude of an escape pair: 15 extends by linbits; a nonzero value carries its sign.
inline int32_t withSignAndLinbits(BitReader& bits, int magnitude, int linbits) {
    if (magnitude == 0) return 0;
    if (magnitude == 15) magnitude += static_cast<int>(bits.read(linbits));
    return bits.read(1) ? -magnitude : magnitude;
}

inline int32_t signedByte(uint32_t entry, int shift) { return static_cast<int8_t>(entry >> shift); }
inline int32_t signedQuarter(uint32_t entry, int k) { return static_cast<int32_t>(entry << (22 - 2 * k)) >> 30; }

// The code table (0..24) and linbits of each table_select value 0..31 (Table B.7).
struct TableChoice {
    int code;
    int linbits;
};
TableChoice tableChoice(int select) {
    static constexpr int kLinbits[16] = {1, 2, 3, 4, 6, 8, 10, 13, 4, 5, 6, 7, 8, 9, 11, 13};
    if (select < 16) return {select, 0};
    return {select < 24 ? 16 : 24, kLinbits[select - 16]};
}

// Ends of region 0 and region 1 in lines.
void regionEnds(const GranuleInfo& info, const BandTable& bands, int& end0, int& end1) {
    if (info.windowSwitching) {
        end0 = info.shortBlocks() ? 3 * bands.shortBands[3] : bands.longBands[8];
        end1 = 576;
    } else {
        end0 = bands.longBands[std::min(info.region0Count + 1, 22)];
        end1 = bands.longBands[std::min(info.region0Count + info.region1Count + 2, 22)];
    }
}

}  // namespace

HuffmanDecodeTables::HuffmanDecodeTables() {
    for (int table = 1; table < 25; ++table)
        if (pairCode(table).size > 0) pairs[table] = pairLookup(table);
    for (int table = 0; table < 2; ++table) quads[table] = quadLookup(table);
}

[[gnu::target_clones("bmi2", "default")]] int decodeSpectrum(BitReader& bits, size_t end, const GranuleInfo& info,
                                                             const BandTable& bands, const HuffmanDecodeTables& tables,
                                                             int32_t values[576]) {
    BitReader reader = bits;  // a local copy stays in registers
    int end0 = 0, end1 = 0;
    regionEnds(info, bands, end0, end1);
    const int bigEnd = info.bigValues * 2;
    int line = 0;
    for (int region = 0; region < 3; ++region) {
        const int regionEnd = std::min(bigEnd, region == 0 ? end0 : region == 1 ? end1 : 576);
        if (line >= regionEnd) continue;
        const TableChoice choice = tableChoice(info.tableSelect[region]);
        if (choice.code == 0) {
            std::memset(values + line, 0, sizeof(int32_t) * static_cast<size_t>(regionEnd - line));
            line = regionEnd;
            continue;
        }
        const HuffmanLookup& lookup = tables.pairs[choice.code];
        for (; line < regionEnd; line += 2) {
            const uint32_t entry = decodeEntry(reader, lookup);
            if (entry & kEscape) {
                values[line] = withSignAndLinbits(reader, signedByte(entry, 8), choice.linbits);
                values[line + 1] = withSignAndLinbits(reader, signedByte(entry, 16), choice.linbits);
            } else {
                values[line] = signedByte(entry, 8);
                values[line + 1] = signedByte(entry, 16);
            }
            if (reader.position() > end) return -1;
        }
    }

    const HuffmanLookup& quad = tables.quads[info.count1Table];
    while (line <= 572 && reader.position() < end) {
        const uint32_t entry = decodeEntry(reader, quad);
        if (reader.position() > end) break;  // a quadruple cut off by the end of the data is dropped
        for (int k = 0; k < 4; ++k) values[line + k] = signedQuarter(entry, k);
        line += 4;
    }
    std::memset(values + line, 0, sizeof(int32_t) * static_cast<size_t>(576 - line));
    bits = reader;
    return line;
}

}  // namespace sondel::mp3
