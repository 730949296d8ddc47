// The instance channel through a real socket: a sender thread or process against a listener, stale
// socket files, oversized messages and peers of another user.
#include "shell/instance_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLimit = 33284;

// Waits up to ten seconds. On a listener, readable means a connection is pending; on a connection,
// a peer that has closed counts as well, since poll then reports the descriptor even without data.
// A timeout or a poll error gives false.
bool waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 10000) == 1;
}

// Accepts one connection and reads its message to the end; the step it ended with.
InstanceConnection::Step receiveOne(const InstanceListener& listener, std::vector<uint8_t>& message) {
    if (!waitReadable(listener.descriptor())) return InstanceConnection::Step::Failed;
    auto connection = acceptInstance(listener, kLimit);
    if (!connection) return InstanceConnection::Step::Failed;
    for (;;) {
        const auto step = connection->readAvailable();
        if (step != InstanceConnection::Step::Waiting) {
            // Copied before the return destroys the connection, and on failure too, so the caller
            // can check how much was kept.
            message = connection->message();
            // Without this answer the sender reports Failed even though its bytes were read. A
            // message that failed gets no answer; the connection just closes on return.
            if (step == InstanceConnection::Step::Complete) connection->acknowledge();
            return step;
        }
        // Blocks until more arrives instead of spinning on Waiting. The ten seconds apply to each
        // wait, not to the whole message.
        if (!waitReadable(connection->descriptor())) return InstanceConnection::Step::Failed;
    }
}

std::string socketPath(const std::string& name) { return (test::freshDir(name) / "instance").string(); }

struct MessageCase {
    const char* name;
    size_t size;
    InstanceConnection::Step step;
    SendResult sent;  // Delivered only for a message the listener took
};

class InstanceMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(InstanceMessages, ArriveWholeUpToTheLimit) {
    const std::string path = socketPath("channel");
    // Must listen before the sender starts, or the sender could find no socket and return
    // NoListener.
    auto listener = listenForInstances(path);
    ASSERT_TRUE(listener);
    std::vector<uint8_t> sent(GetParam().size);
    // The pattern runs through 256 different bytes before it repeats, as 7 is odd: 0, 7, 14, and
    // at i = 37, 259 cut to 3. Lost or swapped bytes therefore show.
    for (size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<uint8_t>(i * 7);
    // sendToInstance blocks until the listener answers or closes, so it needs its own thread; a
    // deferred call would not run until get(), after receiveOne had given up. path and sent are
    // captured by reference and outlive the future, whose destructor waits for the call.
    auto sender = std::async(std::launch::async, [&] { return sendToInstance(path, sent, 10000); });
    std::vector<uint8_t> received;
    EXPECT_EQ(receiveOne(*listener, received), GetParam().step);
    EXPECT_EQ(sender.get(), GetParam().sent);  // released by the listener's answer or close
    // A refused message may be held up to one byte beyond the limit, enough to know it is too
    // long: of the 2130176 bytes of FarOversized at most 33285 are kept.
    if (GetParam().step == InstanceConnection::Step::Complete)
        EXPECT_EQ(received, sent);
    else
        EXPECT_LE(received.size(), kLimit + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, InstanceMessages,
    ::testing::Values(MessageCase{"CloseRequest", 4, InstanceConnection::Step::Complete, SendResult::Delivered},
                      MessageCase{"Block", kLimit, InstanceConnection::Step::Complete, SendResult::Delivered},
                      MessageCase{"Empty", 0, InstanceConnection::Step::Complete, SendResult::Delivered},
                      MessageCase{"Oversized", kLimit + 1, InstanceConnection::Step::Failed, SendResult::Failed},
                      MessageCase{"FarOversized", 64 * kLimit, InstanceConnection::Step::Failed, SendResult::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceChannel, NobodyListening) {
    EXPECT_EQ(sendToInstance(socketPath("none"), {1, 2, 3, 4}, 1000), SendResult::NoListener);
}

TEST(InstanceChannel, StaleSocketFileIsReplaced) {
    const std::string path = socketPath("stale");
    // A socket file whose program ended without removing it.
    const int old = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    // bind alone creates the file. Closing the descriptor does not unlink it, so the name stays
    // with nobody behind it.
    ASSERT_EQ(bind(old, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(old);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(sendToInstance(path, {1, 2, 3, 4}, 1000), SendResult::NoListener);

    // bind refuses a name that exists, so the leftover must be removed before the new socket can
    // take its place.
    auto listener = listenForInstances(path);
    ASSERT_TRUE(listener);
    auto sender = std::async(std::launch::async, [&] { return sendToInstance(path, {1, 2, 3, 4}, 10000); });
    std::vector<uint8_t> received;
    EXPECT_EQ(receiveOne(*listener, received), InstanceConnection::Step::Complete);
    EXPECT_EQ(received, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(sender.get(), SendResult::Delivered);
}

// What a program that ended (or anything else) left at the socket's name in the private folder.
struct Leftover {
    const char* name;
    // Puts the leftover at the socket's name; outside is a file in another folder for links to
    // point to, and it must survive.
    std::function<void(const fs::path& at, const fs::path& outside)> make;
};

class LeftoverAtTheName : public ::testing::TestWithParam<Leftover> {};

TEST_P(LeftoverAtTheName, IsClearedWithoutFollowingLinksAndTheNextStartListens) {
    const fs::path folder = test::freshDir("leftover");
    const fs::path path = folder / "instance";
    const fs::path outside = test::freshDir("leftover-outside") / "target";
    test::writeText(outside, "kept");
    GetParam().make(path, outside);
    // A starter finds no mixer there and becomes the mixer itself.
    EXPECT_EQ(sendToInstance(path.string(), {1, 2, 3, 4}, 1000), SendResult::NoListener);
    auto listener = listenForInstances(path.string());
    ASSERT_TRUE(listener);
    auto sender = std::async(std::launch::async, [&] { return sendToInstance(path.string(), {1, 2, 3, 4}, 10000); });
    std::vector<uint8_t> received;
    EXPECT_EQ(receiveOne(*listener, received), InstanceConnection::Step::Complete);
    EXPECT_EQ(sender.get(), SendResult::Delivered);
    // Clearing must remove a link itself; following the one in LinkToAFile would delete or
    // overwrite this text.
    EXPECT_EQ(test::readText(outside), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LeftoverAtTheName,
    ::testing::Values(
        Leftover{"EmptyFolder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
        Leftover{"FolderWithFiles",
                 [](const fs::path& at, const fs::path&) {
                     // A folder with something in it cannot be removed by a plain rmdir, so the
                     // clearing has to empty it first.
                     fs::create_directory(at);
                     test::writeText(at / "note", "x");
                 }},
        Leftover{"DanglingLink", [](const fs::path& at,
                                    const fs::path& outside) { fs::create_symlink(outside.string() + ".gone", at); }},
        Leftover{"LinkToAFile", [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
        Leftover{"File", [](const fs::path& at, const fs::path&) { test::writeText(at, "x"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceChannel, ALinkToAListenerElsewhereIsNotFollowed) {
    const std::string elsewhere = socketPath("elsewhere");
    auto other = listenForInstances(elsewhere);
    ASSERT_TRUE(other);
    const fs::path path = test::freshDir("linked") / "instance";
    // The link leads to a live socket, so a plain connect would follow it and succeed; the sender
    // must notice the link and stop.
    fs::create_symlink(elsewhere, path);
    EXPECT_EQ(sendToInstance(path.string(), {1, 2, 3, 4}, 1000), SendResult::NoListener);
    pollfd p{other->descriptor(), POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0);  // nobody connected to it
    // The listener made here lives only to the end of the statement. Taking over the name and
    // cleaning up afterwards must remove the link and leave the socket it pointed to.
    EXPECT_TRUE(listenForInstances(path.string()));
    EXPECT_TRUE(fs::exists(elsewhere));
}

TEST(InstanceChannel, AListenerThatClosesWithoutTakingTheMessageFails) {
    const std::string path = socketPath("untaken");
    auto listener = listenForInstances(path);
    ASSERT_TRUE(listener);
    auto sender = std::async(std::launch::async, [&] { return sendToInstance(path, {1, 2, 3, 4}, 10000); });
    ASSERT_TRUE(waitReadable(listener->descriptor()));
    auto connection = acceptInstance(*listener, kLimit);
    ASSERT_TRUE(connection);
    // Reads the whole message, so what fails the sender is the missing acknowledge() and not
    // unread data.
    while (connection->readAvailable() == InstanceConnection::Step::Waiting)
        ASSERT_TRUE(waitReadable(connection->descriptor()));
    connection.reset();  // as a mixer that ends before it takes the message
    EXPECT_EQ(sender.get(), SendResult::Failed);
}

TEST(InstanceChannel, LiveListenerKeepsItsName) {
    const std::string path = socketPath("live");
    auto first = listenForInstances(path);
    ASSERT_TRUE(first);
    // The name exists here too, as in the stale case, but somebody is listening, so it must not be
    // cleared and taken over.
    EXPECT_FALSE(listenForInstances(path));
    first.reset();
    EXPECT_FALSE(fs::exists(path));  // the listener removes its file
    EXPECT_TRUE(listenForInstances(path));
}

TEST(InstanceChannel, PeerCheckComparesTheUserId) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of a socketpair belong to this process, so the peer's user is the test's own
    // effective user.
    EXPECT_TRUE(peerHasUser(pair[0], geteuid()));
    EXPECT_FALSE(peerHasUser(pair[0], geteuid() + 1));
    // An unusable descriptor gives no peer to ask about, which must count as a mismatch.
    EXPECT_FALSE(peerHasUser(-1, geteuid()));
    close(pair[0]);
    close(pair[1]);
}

// A client running as another user reaches the socket (its folder is opened up for the test) but is
// refused by the listener.
TEST(InstanceChannel, PeerOfAnotherUserIsRefused) {
    if (geteuid() != 0 || !test::haveProgram("setpriv") || !fs::exists("/usr/bin/python3"))
        GTEST_SKIP() << "needs root, setpriv and python3 to run a client as another user";
    const fs::path folder = test::freshDir("shared");
    // Search permission on each folder from here up to the sandbox lets the other user reach the
    // socket by its path.
    for (fs::path p = folder; p != test::sandbox().parent_path(); p = p.parent_path()) chmod(p.c_str(), 0711);
    const std::string path = (folder / "instance").string();
    auto listener = listenForInstances(path);
    ASSERT_TRUE(listener);
    // Connecting needs write permission on the socket file; with that granted, the refusal has to
    // come from the listener's check of the peer.
    chmod(path.c_str(), 0777);
    // Either ending means closed: depending on when the listener closes, the client sees the end
    // of the stream or a broken pipe or reset.
    const std::string client =
        "import socket,sys\n"
        "s=socket.socket(socket.AF_UNIX)\n"
        "s.connect(sys.argv[1])\n"
        "try:\n"
        "    s.sendall(b'\\x66\\x04\\x00\\x00')\n"
        "    s.shutdown(socket.SHUT_WR)\n"
        "    print('closed' if s.recv(1)==b'' else 'answered')\n"
        "except (BrokenPipeError, ConnectionResetError):\n"
        "    print('closed')\n";
    auto other = std::async(std::launch::async, [&] {
        return test::run(
            {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3", "-c", client, path});
    });
    ASSERT_TRUE(waitReadable(listener->descriptor()));
    EXPECT_FALSE(acceptInstance(*listener, kLimit));
    const test::CommandResult result = other.get();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "closed\n");  // closed unread, without an answer
}

}  // namespace
}  // namespace sondel
