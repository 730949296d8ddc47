/*
 * Interprets the server's text without touching the network. CddbLineCutter collects bytes until a
 * line feed and hands out one bounded line at a time. CddbReadReply passes through two states,
 * first awaiting a good status and then sending each line to applyCddbRecordLine, which writes the
 * value after "=" into the disc. Numbers are read by one capped helper, so oversized input cannot
 * overflow.
 */
#include "devices/cd/cddb_reply.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shell/text_limits.h"

namespace sondel {

namespace {

// Digits at pos as a number, capped so that no count from outside overflows; -1 without a digit.
long long leadingNumber(const std::string& text, size_t pos) {
    if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return -1;
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = std::min<long long>(value * 10 + (text[pos] - '0'), 1LL << 40);
    return value;
}

// Compared as unsigned so that the bytes of UTF-8 characters, negative where char is signed, count
// as part of a word.
bool isWordChar(char c) { return static_cast<unsigned char>(c) > ' ' && c != 0x7F; }

// The word starting at or after pos (blanks skipped); pos moves past it.
std::string nextWord(const std::string& line, size_t& pos) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const size_t start = pos;
    while (pos < line.size() && isWordChar(line[pos])) ++pos;
    // Empty at the end of the line or in front of a control character, which callers treat as a
    // missing word.
    return line.substr(start, pos - start);
}

bool startsWith(const std::string& line, const char* keyword) { return line.rfind(keyword, 0) == 0; }

// The text after the first "=", or false without one.
bool valueAfterEquals(const std::string& line, std::string& value) {
    // Only the first "=" separates, so a title containing another one stays whole.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    value = line.substr(equals + 1);
    return true;
}

// The track of a "KEYWORDn=" line, or nullptr outside 0-255.
CdTrackEntry* numberedTrack(DiscInfo& disc, const std::string& line, size_t keywordLength) {
    // Numbering starts at 0: "TTITLE12=Song" with keyword length 6 selects tracks[12]. The number
    // comes from outside and must be checked before it is used as an index; no digit gives -1.
    const long long n = leadingNumber(line, keywordLength);
    if (n < 0 || n > 255) return nullptr;
    return &disc.tracks[static_cast<size_t>(n)];
}

void applyDiscTitle(DiscInfo& disc, const std::string& text) {
    // The first separator counts: "A / B / C" gives artist "A" and title "B / C". Without one, the
    // artist is left as it was.
    const size_t split = text.find(" / ");
    if (split == std::string::npos) {
        disc.title = text;
        return;
    }
    disc.artist = text.substr(0, split);
    disc.title = text.substr(split + 3);
}

void applyExtendedData(DiscInfo& disc, const std::string& line, const std::string& text) {
    disc.extended = text;
    const size_t year = line.find("YEAR");
    if (year == std::string::npos) return;
    // Skips "YEAR" and two more characters, so "YEAR: 1997" gives 1997. A line ending sooner gives
    // -1 and leaves the year unchanged.
    const long long value = leadingNumber(line, year + 6);
    if (value >= 0) disc.year = static_cast<int32_t>(std::min<long long>(value, INT32_MAX));
}

}  // namespace

size_t CddbLineCutter::feed(const char* data, size_t size) {
    // A finished line blocks further input until takeLine is called, so it cannot be mixed with
    // the next one.
    if (complete_) return 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            complete_ = true;
            // The line feed counts as taken, or the next line would begin with it and come out
            // empty.
            return i + 1;
        }
        // A few bytes beyond the limit show whether the cut would split a character.
        if (c != '\r' && line_.size() < kCddbLineChars + 4) line_ += c;
    }
    return size;
}

std::string CddbLineCutter::takeLine() {
    std::string line = cutUtf8(line_, kCddbLineChars);
    line_.clear();
    complete_ = false;
    return line;
}

int cddbReplyCode(const std::string& line) {
    const long long code = leadingNumber(line, 0);
    return code > 999999 ? 999999 : static_cast<int>(code);
}

bool parseCddbMatch(const std::string& line, bool withCode, std::string& category, std::string& discId) {
    size_t pos = 0;
    // The test also moves pos past the code word, so "200 rock 06019002 Title" yields "rock" and
    // "06019002".
    if (withCode && nextWord(line, pos).empty()) return false;
    category = nextWord(line, pos);
    discId = nextWord(line, pos);
    return !category.empty() && !discId.empty();
}

CddbReadReply::Step CddbReadReply::feed(const std::string& line) {
    if (!statusSeen_) {
        // The same "." that ends a record later is skipped here, because a list's end mark may
        // still precede the status.
        if (startsWith(line, ".")) return Step::More;
        const int code = cddbReplyCode(line);
        if (code < 200 || code > 299) return Step::Failed;
        statusSeen_ = true;
        return Step::More;
    }
    if (startsWith(line, ".")) return Step::Finished;
    applyCddbRecordLine(disc_, line);
    return Step::More;
}

void applyCddbRecordLine(DiscInfo& disc, const std::string& line) {
    std::string text;
    // Lines without "=" carry no entry and are passed over.
    if (!valueAfterEquals(line, text)) return;
    if (startsWith(line, "DTITLE")) {
        applyDiscTitle(disc, text);
    } else if (startsWith(line, "TTITLE")) {
        if (CdTrackEntry* track = numberedTrack(disc, line, std::strlen("TTITLE"))) track->name = text;
    } else if (startsWith(line, "EXTD")) {
        applyExtendedData(disc, line, text);
    } else if (startsWith(line, "EXTT")) {
        if (CdTrackEntry* track = numberedTrack(disc, line, std::strlen("EXTT"))) track->extended = text;
    }
}

}  // namespace sondel
