// The instance channel on POSIX: a Unix-domain stream socket in the user's private folder; peers are
// checked with SO_PEERCRED and messages are read without blocking and never beyond their limit.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "import/private_files.h"
#include "shell/instance_channel.h"

namespace sondel {

namespace {

// The byte a listener answers once it has taken a message.
constexpr uint8_t kTaken = 0x06;

bool fillAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int localSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// A connected socket to path, or -1 (errno tells why).
int connectTo(const std::string& path) {
    sockaddr_un address;
    if (!fillAddress(path, address)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int fd = localSocket();
    if (fd < 0) return -1;
    int rc;
    do {
        rc = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return fd;
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
}

bool sendAll(int fd, const std::vector<uint8_t>& message) {
    size_t sent = 0;
    while (sent < message.size()) {
        const ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Waits up to waitMs for the listener's answer; true when it took the message, false when it closed the
// connection without taking it or did not answer in time.
bool waitForTaken(int fd, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        uint8_t answer = 0;
        const ssize_t n = recv(fd, &answer, 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return n == 1 && answer == kTaken;
    }
}

// True when a socket that is no link is at path.
bool socketAt(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// Makes room at path for a new listener. A socket nobody listens on, a link (never followed) or any
// other entry of this user is removed, a folder that is not empty moved aside; false while a live
// listener or an entry of another user holds the name.
bool clearName(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (st.st_uid != geteuid()) return false;
    if (S_ISSOCK(st.st_mode)) {
        const int probe = connectTo(path);
        if (probe >= 0) {
            close(probe);  // a live listener owns the name
            return false;
        }
        if (errno != ECONNREFUSED) return false;
    }
    if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
    return rmdir(path.c_str()) == 0 || rename(path.c_str(), (path + "." + std::to_string(getpid())).c_str()) == 0;
}

class SocketListener final : public InstanceListener {
public:
    SocketListener(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~SocketListener() override {
        close(fd_);
        unlink(path_.c_str());
    }
    int descriptor() const override { return fd_; }

private:
    int fd_;
    std::string path_;
};

class SocketConnection final : public InstanceConnection {
public:
    SocketConnection(int fd, size_t maxBytes) : fd_(fd), maxBytes_(maxBytes) {}
    ~SocketConnection() override { close(fd_); }
    int descriptor() const override { return fd_; }
    const std::vector<uint8_t>& message() const override { return message_; }
    void acknowledge() override { send(fd_, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT); }

    Step readAvailable() override {
        for (;;) {
            // One byte more than allowed tells an oversized message from a full one.
            const size_t room = maxBytes_ + 1 - message_.size();
            const size_t before = message_.size();
            message_.resize(before + room);
            const ssize_t n = recv(fd_, message_.data() + before, room, MSG_DONTWAIT);
            message_.resize(before + static_cast<size_t>(n > 0 ? n : 0));
            if (n == 0) return Step::Complete;
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno == EAGAIN || errno == EWOULDBLOCK ? Step::Waiting : Step::Failed;
            }
            if (message_.size() > maxBytes_) return Step::Failed;
        }
    }

private:
    int fd_;
    size_t maxBytes_;
    std::vector<uint8_t> message_;
};

}  // namespace

std::string instanceChannelPath() {
    const std::string folder = privateTempFolder();
    return folder.empty() ? std::string() : folder + "/instance";
}

std::unique_ptr<InstanceListener> listenForInstances(const std::string& path) {
    sockaddr_un address;
    if (!fillAddress(path, address)) return nullptr;
    if (!clearName(path)) return nullptr;
    const int fd = localSocket();
    if (fd < 0) return nullptr;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<SocketListener>(fd, path);
}

bool peerHasUser(int fd, unsigned uid) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) return false;
    return credentials.uid == uid;
}

std::unique_ptr<InstanceConnection> acceptInstance(const InstanceListener& listener, size_t maxBytes) {
    const int fd = accept4(listener.descriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return nullptr;
    if (!peerHasUser(fd, geteuid())) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<SocketConnection>(fd, maxBytes);
}

SendResult sendToInstance(const std::string& path, const std::vector<uint8_t>& message, int waitMs) {
    // Anything but a socket at the name (a link, a folder, a file) is no listener: the caller becomes the
    // mixer and clears it.
    if (!socketAt(path)) return SendResult::NoListener;
    const int fd = connectTo(path);
    if (fd < 0) return errno == ECONNREFUSED || errno == ENOENT ? SendResult::NoListener : SendResult::Failed;
    // Messages go only to a listener of this same user.
    const bool taken =
        peerHasUser(fd, geteuid()) && sendAll(fd, message) && shutdown(fd, SHUT_WR) == 0 && waitForTaken(fd, waitMs);
    close(fd);
    return taken ? SendResult::Delivered : SendResult::Failed;
}

}  // namespace sondel
