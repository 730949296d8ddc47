// Fuzz target: any bytes as a CDDB server's replies, cut into lines, read as a query reply and as a
// disc's record. Every kept text stays within the line limit.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "devices/cd/cddb_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sondel;
    DiscInfo disc;
    CddbReadReply reply(disc);
    CddbLineCutter cutter;
    const char* bytes = reinterpret_cast<const char*>(data);
    bool first = true;
    for (size_t done = 0; done < size;) {
        done += cutter.feed(bytes + done, size - done);
        if (!cutter.hasLine()) break;
        const std::string line = cutter.takeLine();
        if (line.size() > kCddbLineChars || line.find('\r') != std::string::npos) std::abort();
        if (first) {
            std::string category, discId;
            cddbReplyCode(line);
            if (parseCddbMatch(line, true, category, discId) &&
                (category.find(' ') != std::string::npos || discId.find('\n') != std::string::npos))
                std::abort();
            first = false;
        }
        if (reply.feed(line) != CddbReadReply::Step::More) break;
    }
    for (const CdTrackEntry& track : disc.tracks)
        if (track.name.size() > kCddbLineChars || track.extended.size() > kCddbLineChars) std::abort();
    return 0;
}
