/*
 * Holds one scripted conversation with the server as a chain of steps, each run only if the one
 * before returned Ok. All replies pass through readLine, which cuts lines from pending_ and
 * receives more only when no complete line is left there, so bytes arriving behind one reply serve
 * the next. Network waits are cut into short slices, with the progress host pumped and the
 * deadline checked in between. Names go into the disc line by line while the record arrives.
 */
#include "devices/cd/cddb_client.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "devices/cd/cddb_reply.h"
#include "devices/cd/disc_id.h"
#include "shell/product.h"
#include "shell/settings_store.h"

namespace sondel {

namespace {

constexpr int kSliceMs = 200;
constexpr size_t kSendPieceBytes = 1024;

using Clock = std::chrono::steady_clock;

Clock::time_point deadlineAfter(int ms) { return Clock::now() + std::chrono::milliseconds(ms); }

// Rebuilds the list the disc identifier is computed from: each track's start, then the last
// track's end in the role of the lead-out.
std::vector<uint32_t> tocAddresses(const DiscInfo& disc) {
    std::vector<uint32_t> addresses;
    for (int i = 0; i < disc.trackCount; ++i) addresses.push_back(disc.tracks[i].start);
    if (disc.trackCount > 0) addresses.push_back(disc.tracks[disc.trackCount - 1].end);
    return addresses;
}

}  // namespace

CddbServer storedCddbServer() {
    return {SettingsStore::getString(settings::kSection, settings::kCddbServer, settings::kDefaultCddbServer),
            SettingsStore::getInt(settings::kSection, settings::kCddbPort, settings::kDefaultCddbPort), kCddbStepMs};
}

// The server is kept as a copy, but progress and prompts are references and must outlive the
// client.
CddbClient::CddbClient(CddbServer server, Progress& progress, Prompts& prompts)
    : server_(std::move(server)), progress_(progress), prompts_(prompts) {}

int CddbClient::cddbLookup(DiscInfo& disc) {
    if (!disc.useFreeDb || disc.trackCount == 0) return kJobDone;
    progress_.setLine(0, "Connected to freedb server");
    progress_.setLine(1, server_.host);
    Step step = connect();
    // The server speaks first: its greeting must be read before the hello, or each later reply
    // would be matched to the wrong command.
    if (step == Step::Ok) step = readCodeLine(200, 299);
    if (step == Step::Ok) step = sendText(kCddbHello);
    if (step == Step::Ok) step = readCodeLine(200, 299);
    std::string category, discId;
    if (step == Step::Ok) step = query(disc, category, discId);
    if (step == Step::Ok) step = readRecord(disc, category, discId);
    // The result is dropped on purpose: the names are already in the disc, so a failed goodbye
    // changes nothing.
    if (step == Step::Ok) sendText("cddb quit\n");
    // Closing and clearing on every outcome lets the same client start another lookup without
    // leftover bytes.
    connection_.reset();
    pending_.clear();
    // Failure is reported as done, since a disc without server names is still usable; entries
    // applied before a failure or Cancel stay.
    return step == Step::Cancelled ? kJobCancelled : kJobDone;
}

CddbClient::Step CddbClient::connect() {
    connection_ = connectTcp(server_.host, server_.port);
    if (!connection_) return Step::Failed;
    const auto deadline = deadlineAfter(server_.stepMs);
    for (;;) {
        const NetState state = connection_->waitConnected(kSliceMs);
        if (state == NetState::Ready) return Step::Ok;
        if (state == NetState::Failed) return Step::Failed;
        if (progress_.pumpMessages()) return Step::Cancelled;
        if (Clock::now() >= deadline) return Step::Failed;
    }
}

// One line within the step's time limit, however slowly or endlessly the server sends.
CddbClient::Step CddbClient::readLine(std::string& line, int limitMs) {
    const auto deadline = deadlineAfter(limitMs);
    CddbLineCutter cutter;
    for (;;) {
        // The cutter keeps an unfinished line across rounds, so pending_ can be emptied of
        // everything taken. After a line feed, the bytes behind it stay in pending_ for the next
        // call.
        const size_t taken = cutter.feed(pending_.data(), pending_.size());
        pending_.erase(0, taken);
        if (cutter.hasLine()) {
            line = cutter.takeLine();
            return Step::Ok;
        }
        if (progress_.pumpMessages()) return Step::Cancelled;
        if (Clock::now() >= deadline) return Step::Failed;
        uint8_t buffer[512];
        size_t got = 0;
        const NetState state = connection_->receive(buffer, sizeof buffer, got, kSliceMs);
        if (state == NetState::Failed) return Step::Failed;
        pending_.append(reinterpret_cast<const char*>(buffer), got);
    }
}

CddbClient::Step CddbClient::readCodeLine(int low, int high) {
    std::string line;
    const Step step = readLine(line, server_.stepMs);
    if (step != Step::Ok) return step;
    // A line without a leading number gives -1, which lies outside the range and fails.
    const int code = cddbReplyCode(line);
    return code >= low && code <= high ? Step::Ok : Step::Failed;
}

CddbClient::Step CddbClient::sendText(const std::string& text) {
    const auto deadline = deadlineAfter(server_.stepMs);
    for (size_t done = 0; done < text.size();) {
        size_t sent = 0;
        const size_t piece = std::min(kSendPieceBytes, text.size() - done);
        const NetState state =
            connection_->send(reinterpret_cast<const uint8_t*>(text.data()) + done, piece, sent, kSliceMs);
        if (state == NetState::Failed) return Step::Failed;
        // The connection may accept less than the piece offered, so the next round continues from
        // the bytes really sent.
        done += sent;
        // Once the last byte is out, neither Cancel nor the deadline can turn the finished send
        // into a failure.
        if (done < text.size() && progress_.pumpMessages()) return Step::Cancelled;
        if (done < text.size() && Clock::now() >= deadline) return Step::Failed;
    }
    return Step::Ok;
}

CddbClient::Step CddbClient::query(const DiscInfo& disc, std::string& category, std::string& discId) {
    Step step = sendText(cddbQueryLine(tocAddresses(disc), disc.trackCount));
    std::string line;
    if (step == Step::Ok) step = readLine(line, server_.stepMs);
    if (step != Step::Ok) return step;
    // A line of three characters or fewer has no room for a code and a match, and ends the lookup
    // without a message.
    if (line.size() <= 3) return Step::Failed;
    switch (cddbReplyCode(line)) {
        case 200: return parseCddbMatch(line, true, category, discId) ? Step::Ok : Step::Failed;
        case 211:
            // The 211 line only announces a list. Its first entry is taken as the match; an empty
            // list starts with ".", which has no second word and so fails.
            step = readLine(line, server_.stepMs);
            if (step != Step::Ok) return step;
            if (!parseCddbMatch(line, false, category, discId)) return Step::Failed;
            // An entry left unread would be taken for the record's status line, and having no code
            // it would fail the read.
            return skipToListEnd();
        case 202: prompts_.message("No CDDB match found", kProductName, PromptIcon::Error); return Step::Failed;
        default: return Step::Failed;
    }
}

// The rest of a list of close matches, up to its "." line, so that the next reply starts clean.
CddbClient::Step CddbClient::skipToListEnd() {
    const auto deadline = deadlineAfter(server_.stepMs);
    for (;;) {
        // Each line gets only the time left of the whole step, not a fresh limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Step::Failed;
        std::string line;
        const Step step = readLine(line, static_cast<int>(left));
        if (step != Step::Ok) return step;
        if (line.rfind(".", 0) == 0) return Step::Ok;
    }
}

// The whole record within one step's time limit, so that a server sending lines without end is cut off.
CddbClient::Step CddbClient::readRecord(DiscInfo& disc, const std::string& category, const std::string& discId) {
    Step step = sendText("cddb read " + category + " " + discId + "\n");
    if (step != Step::Ok) return step;
    const auto deadline = deadlineAfter(server_.stepMs);
    CddbReadReply reply(disc);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // This check is needed besides the one in readLine, which returns lines already received
        // without looking at the clock.
        if (left <= 0) return Step::Failed;
        std::string line;
        step = readLine(line, static_cast<int>(left));
        if (step != Step::Ok) return step;
        switch (reply.feed(line)) {
            case CddbReadReply::Step::More: break;
            case CddbReadReply::Step::Finished: return Step::Ok;
            case CddbReadReply::Step::Failed: return Step::Failed;
        }
    }
}

}  // namespace sondel
