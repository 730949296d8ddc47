// The CDDB conversation against a local server: exact and close matches, no match, refused steps, and
// servers that stall or send without end; and the reply text rules on their own.
#include <gtest/gtest.h>

#include "devices/cd/cddb_client.h"
#include "devices/cd/cddb_reply.h"
#include "devices/cd/cddb_test_server.h"
#include "recording_hosts.h"

namespace sondel {
namespace {

// The disc of tracks at 0, 15000 and 30000 with the lead-out at 45000.
DiscInfo threeTrackDisc() {
    DiscInfo disc;
    disc.useFreeDb = 1;
    setTracksFromToc(disc, {0, 15000, 30000, 45000});
    return disc;
}

// Mixes both line endings and holds the odd lines a client must survive: TTITLE1 twice, TTITLE2
// without "=", a track number beyond the table and an empty PLAYORDER. The lone "." ends the
// entry.
const char* const kRecord =
    "210 rock 0c025803 CD database entry follows (until terminating `.')\n"
    "# xmcd\r\n"
    "DTITLE=Some Artist / Some Album\r\n"
    "EXTD=YEAR: 1999 ID3G: 17\n"
    "TTITLE0=Opening\n"
    "TTITLE1=Draft\n"
    "TTITLE1=Second\n"
    "TTITLE2\n"
    "TTITLE300=Nowhere\n"
    "EXTT0=Live\n"
    "PLAYORDER=\n"
    ".\n";

// Runs one whole conversation in its constructor and keeps what the tests look at afterwards. The
// starting result of -1 marks a lookup that never returned.
struct Lookup {
    DiscInfo disc = threeTrackDisc();
    test::RecordingProgress progress;
    test::RecordingPrompts prompts;
    int result = -1;
    std::vector<std::string> received;

    explicit Lookup(const test::CddbScript& script, int stepMs = kCddbStepMs, int cancelAtPump = 0)
        : progress(cancelAtPump) {
        test::CddbTestServer server(script);
        CddbClient client({"127.0.0.1", server.port(), stepMs}, progress, prompts);
        result = client.cddbLookup(disc);
        // The server thread fills the received lines, so it must have ended before they are
        // copied. The client object is still alive here, so with a stalling server this returns
        // only if cddbLookup has closed its connection itself.
        server.join();
        received = server.received();
    }
};

TEST(CddbThread, ExactMatchNamesTheTracks) {
    test::CddbScript script;
    script.query = "200 rock 0c025803 Some Artist / Some Album\n";
    script.read = kRecord;
    Lookup lookup(script);
    EXPECT_EQ(lookup.result, kJobDone);
    // The offsets are the track starts plus 150, and 602 is (45000 + 150) / 75 seconds. In the
    // identifier, the starts at 2, 202 and 402 seconds have digit sums 2 + 4 + 6 = 12 (0c), 602 -
    // 2 = 600 seconds is 0258, and 03 is the track count.
    EXPECT_EQ(lookup.received, (std::vector<std::string>{"cddb hello undef localhost Sondel 1.03",
                                                         "cddb query 0c025803 3 150 15150 30150 602",
                                                         "cddb read rock 0c025803", "cddb quit"}));
    const DiscInfo& disc = lookup.disc;
    EXPECT_EQ(disc.artist, "Some Artist");
    EXPECT_EQ(disc.title, "Some Album");
    EXPECT_EQ(disc.year, 1999);
    EXPECT_EQ(disc.extended, "YEAR: 1999 ID3G: 17");
    EXPECT_EQ(disc.tracks[0].name, "Opening");
    EXPECT_EQ(disc.tracks[1].name, "Second");  // a later line replaces an earlier one
    EXPECT_EQ(disc.tracks[2].name, "Track 03");
    EXPECT_EQ(disc.tracks[0].extended, "Live");
    EXPECT_TRUE(lookup.prompts.shown.empty());
    ASSERT_FALSE(lookup.progress.lines0.empty());
    EXPECT_EQ(lookup.progress.lines0[0], "Connected to freedb server");
    EXPECT_EQ(lookup.progress.lines1[0], "127.0.0.1");
}

TEST(CddbThread, CloseMatchReadsTheFirstListedDisc) {
    test::CddbScript script;
    // The first listed disc has a different identifier from the one queried, so the read command
    // shows that both words come from the list. The record sent back is the same for either, so it
    // could not tell them apart.
    script.query = "211 close matches found\nmisc 0c025804 Other / Disc\nrock 0c025803 Some Artist / Some Album\n.\n";
    script.read = kRecord;
    Lookup lookup(script);
    EXPECT_EQ(lookup.result, kJobDone);
    ASSERT_EQ(lookup.received.size(), 4u);
    EXPECT_EQ(lookup.received[2], "cddb read misc 0c025804");
    EXPECT_EQ(lookup.disc.tracks[0].name, "Opening");
}

TEST(CddbThread, NoMatchShowsTheBoxAndKeepsTheNames) {
    test::CddbScript script;
    script.query = "202 No match found\n";
    Lookup lookup(script);
    // A lookup without a match still counts as done; only the box tells the user.
    EXPECT_EQ(lookup.result, kJobDone);
    ASSERT_EQ(lookup.prompts.shown.size(), 1u);
    EXPECT_EQ(lookup.prompts.shown[0].text, "No CDDB match found");
    EXPECT_EQ(lookup.prompts.shown[0].title, "Sondel");
    EXPECT_EQ(lookup.prompts.shown[0].icon, PromptIcon::Error);
    EXPECT_EQ(lookup.disc.tracks[0].name, "Track 01");
    EXPECT_EQ(lookup.disc.tracks[1].name, "Track 02");
    // The two lines are hello and query, so no quit is sent on this path either.
    EXPECT_EQ(lookup.received.size(), 2u);  // no read
}

// Whichever step is refused, the job ends as done, without a box, and the names made from the
// table of contents stay.
TEST(CddbThread, RefusedStepsEndTheLookupSilently) {
    struct Case {
        const char* what;
        test::CddbScript script;
    };
    std::vector<Case> cases(5);
    // The empty braces keep the default script, which accepts the greeting and hello; each case
    // then changes only the replies it needs.
    cases[0] = {"greeting", {}};
    cases[0].script.greeting = "432 No connections allowed\n";
    cases[1] = {"hello", {}};
    cases[1].script.hello = "431 Handshake not successful\n";
    cases[2] = {"short query reply", {}};
    // The code alone is a success, but without a category and an identifier no read command can be
    // built.
    cases[2].script.query = "200\n";
    cases[3] = {"read refused", {}};
    cases[3].script.query = "200 rock 0c025803 T\n";
    // The reply opens with a lone ".", which is no reply code, and the refusal comes only on the
    // second line.
    cases[3].script.read = ".\n401 rock 0c025803 No such CD entry in database\n";
    cases[4] = {"unexpected query code", {}};
    // This is neither a match nor the 202 that brings up the box.
    cases[4].script.query = "403 Database entry is corrupt\n";
    for (const Case& c : cases) {
        Lookup lookup(c.script);
        EXPECT_EQ(lookup.result, kJobDone) << c.what;
        EXPECT_EQ(lookup.disc.tracks[0].name, "Track 01") << c.what;
        EXPECT_TRUE(lookup.prompts.shown.empty()) << c.what;
    }
}

TEST(CddbThread, StallingAndEndlessServersHitTheTimeLimit) {
    for (const auto mode :
         {test::CddbScript::Mode::Stall, test::CddbScript::Mode::EndlessLines, test::CddbScript::Mode::EndlessLine}) {
        test::CddbScript script;
        script.mode = mode;
        // The endless modes begin only at the read command, so the query must succeed first. The
        // stalling server never gets that far, as it does not even send a greeting.
        script.query = "200 rock 0c025803 T\n";
        // The short step limit keeps the test quick. No elapsed time is checked: these servers go
        // on until the client leaves, so a client without a limit would hang here.
        Lookup lookup(script, 300);
        EXPECT_EQ(lookup.result, kJobDone);
        EXPECT_TRUE(lookup.prompts.shown.empty());
        // An endless line was cut at 259 characters before it ran out of time.
        EXPECT_LE(lookup.disc.tracks[0].name.size(), 259u);
    }
}

TEST(CddbThread, CancelWhileTheServerStalls) {
    test::CddbScript script;
    script.mode = test::CddbScript::Mode::Stall;
    // The step limit keeps its usual value, and running into it would give kJobDone as in the test
    // above, so kJobCancelled can come only from the cancel.
    Lookup lookup(script, kCddbStepMs, 3);
    EXPECT_EQ(lookup.result, kJobCancelled);
}

TEST(CddbThread, UnreachableServerEndsSilently) {
    // A port bound but never listened on refuses the connection.
    const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which makes bind choose a free one; getsockname then tells which. The
    // socket is kept open during the lookup so that nothing else can take the port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length);
    const int port = ntohs(address.sin_port);
    DiscInfo disc = threeTrackDisc();
    test::RecordingProgress progress;
    test::RecordingPrompts prompts;
    CddbClient client({"127.0.0.1", port, kCddbStepMs}, progress, prompts);
    EXPECT_EQ(client.cddbLookup(disc), kJobDone);
    EXPECT_EQ(disc.tracks[0].name, "Track 01");
    EXPECT_TRUE(prompts.shown.empty());
    ::close(bound);
}

TEST(CddbReply, LinesAreCutAt259Characters) {
    const std::string text = "TTITLE0=" + std::string(300, 'n') + "\r\nnext\n";
    CddbLineCutter cutter;
    const size_t taken = cutter.feed(text.data(), text.size());
    ASSERT_TRUE(cutter.hasLine());
    const std::string line = cutter.takeLine();
    EXPECT_EQ(line.size(), 259u);
    // The cutter consumes the whole line with its ending, 310 bytes, though it keeps only 259. The
    // rest, "next", is left for the caller to feed again.
    EXPECT_EQ(taken, 8 + 300 + 2u);
    DiscInfo disc;
    applyCddbRecordLine(disc, line);
    // The 8 characters of "TTITLE0=" count towards the limit, which leaves 251 for the name.
    EXPECT_EQ(disc.tracks[0].name, std::string(251, 'n'));
    // A two-byte character across the limit is left out whole.
    const std::string accented = "TTITLE1=" + std::string(250, 'a') + "\xC3\xA9" + "tail\n";
    // The prefix and the letters make 258 bytes, so the two-byte character would end at 260.
    // Nothing after it is kept either, although the "t" alone would still fit.
    cutter.feed(accented.data(), accented.size());
    ASSERT_TRUE(cutter.hasLine());
    EXPECT_EQ(cutter.takeLine(), "TTITLE1=" + std::string(250, 'a'));
}

// Artist and title part only at a slash with spaces around it, so "A/B" stays a title. A year too
// large for an int stops at the largest int.
TEST(CddbReply, RecordLines) {
    struct Case {
        const char* line;
        const char* title;
        const char* artist;
        int year;
    } const cases[] = {
        {"DTITLE=Some Artist / Some Album", "Some Album", "Some Artist", 0},
        {"DTITLE=Just A Title", "Just A Title", "", 0},
        {"DTITLE=A/B", "A/B", "", 0},
        {"EXTD=YEAR: 2001", "", "", 2001},
        {"EXTD=YEAR", "", "", 0},  // no number 6 characters after
        {"EXTD=YEAR: 99999999999999999999", "", "", 2147483647},
        {"DTITLE Some Album", "", "", 0},  // no "="
    };
    for (const Case& c : cases) {
        DiscInfo disc;
        applyCddbRecordLine(disc, c.line);
        EXPECT_EQ(disc.title, c.title) << c.line;
        EXPECT_EQ(disc.artist, c.artist) << c.line;
        EXPECT_EQ(disc.year, c.year) << c.line;
    }
    DiscInfo disc;
    // 255 is the last usable track number. Numbers outside the table must be dropped, not wrapped
    // or clamped, so the loop below checks that all other slots are still empty.
    applyCddbRecordLine(disc, "TTITLE255=Last");
    applyCddbRecordLine(disc, "TTITLE256=Beyond");
    applyCddbRecordLine(disc, "TTITLE-1=Before");
    applyCddbRecordLine(disc, "EXTT99999999999999999999=Huge");
    EXPECT_EQ(disc.tracks[255].name, "Last");
    for (int i = 0; i < 255; ++i) EXPECT_TRUE(disc.tracks[i].name.empty() && disc.tracks[i].extended.empty()) << i;
}

TEST(CddbReply, MatchesAndCodes) {
    std::string category, id;
    // The flag tells whether a reply code comes before the category: true for a 200 reply, false
    // for a line of a close match list.
    EXPECT_TRUE(parseCddbMatch("200 rock 0c025803 Title", true, category, id));
    EXPECT_EQ(category, "rock");
    EXPECT_EQ(id, "0c025803");
    EXPECT_TRUE(parseCddbMatch("jazz 12345678 Title", false, category, id));
    EXPECT_EQ(category, "jazz");
    EXPECT_FALSE(parseCddbMatch("200 rock", true, category, id));
    // A control character ends a word, so no reply can slip anything into the next command.
    EXPECT_FALSE(parseCddbMatch("200 rock\x01quit 0c025803", true, category, id));
    EXPECT_EQ(cddbReplyCode("211 close"), 211);
    EXPECT_EQ(cddbReplyCode("x200"), -1);
    // A code with too many digits stops at 999999 instead of overflowing, so it cannot turn into a
    // valid one.
    EXPECT_EQ(cddbReplyCode("99999999999999999999"), 999999);
}

}  // namespace
}  // namespace sondel
