// The text of a CDDB server's replies: lines, codes, matches and the entries of a disc's record.
#pragma once

#include <string>

#include "devices/cd/disc_info.h"

namespace sondel {

inline constexpr size_t kCddbLineChars = 259;

// Cuts received bytes into lines at line feeds: carriage returns are dropped and at most 259 bytes of a
// line are kept, cut at a UTF-8 character boundary (the rest up to its line feed is discarded).
class CddbLineCutter {
public:
    // Takes bytes until a line is complete; returns how many were taken. A complete line is then in line().
    size_t feed(const char* data, size_t size);
    bool hasLine() const { return complete_; }
    // The complete line; the next feed starts a new one.
    std::string takeLine();

private:
    std::string line_;
    bool complete_ = false;
};

// The number at the start of a line, or -1 when it does not start with a digit.
int cddbReplyCode(const std::string& line);

// The category and disc identifier of a match: "category discid title" (after a leading code word when
// withCode). Words hold no blanks or control characters. False when either is missing.
bool parseCddbMatch(const std::string& line, bool withCode, std::string& category, std::string& discId);

// The reply to "cddb read": "." lines before the status line are skipped, the status must be 200-299,
// then the record's lines until a line beginning with ".".
class CddbReadReply {
public:
    enum class Step { More, Finished, Failed };
    explicit CddbReadReply(DiscInfo& disc) : disc_(disc) {}
    Step feed(const std::string& line);

private:
    DiscInfo& disc_;
    bool statusSeen_ = false;
};

// One line of a disc's record: DTITLE, TTITLEn, EXTD (with its YEAR) and EXTTn; other lines are ignored.
void applyCddbRecordLine(DiscInfo& disc, const std::string& line);

}  // namespace sondel
