// TCP connections over POSIX sockets, non-blocking, waited for with poll.
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "shell/tcp_connection.h"

namespace sondel {

namespace {

// Wraps a non-blocking socket whose operations first poll for up to the given time, then try once.
// A connection starts in connectTcp, which may return it before the handshake ends, so
// waitConnected should report Ready before data is moved. Pending means that nothing happened yet
// and the call can be repeated, while Failed means the connection is of no further use. The object
// owns the descriptor and closes it when destroyed.
class PosixTcpConnection final : public TcpConnection {
public:
    explicit PosixTcpConnection(int fd) : fd_(fd) {}
    ~PosixTcpConnection() override { ::close(fd_); }

    NetState waitConnected(int ms) override {
        if (!waitFor(POLLOUT, ms)) return NetState::Pending;
        // A refused connection also makes the socket writable, so only SO_ERROR tells success from
        // failure.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return NetState::Failed;
        return NetState::Ready;
    }

    NetState receive(uint8_t* data, size_t size, size_t& got, int ms) override {
        got = 0;
        if (!waitFor(POLLIN, ms)) return NetState::Pending;
        const ssize_t n = ::recv(fd_, data, size, 0);
        if (n > 0) {
            got = static_cast<size_t>(n);
            return NetState::Ready;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return NetState::Pending;
        // This includes a result of 0, the peer's orderly close. A size of 0 would look the same,
        // so callers must ask for at least one byte.
        return NetState::Failed;
    }

    NetState send(const uint8_t* data, size_t size, size_t& sent, int ms) override {
        sent = 0;
        if (!waitFor(POLLOUT, ms)) return NetState::Pending;
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE,
        // which by default ends the process. Fewer bytes than asked may be taken; the caller sends
        // the rest from data + sent.
        const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
        if (n >= 0) {
            sent = static_cast<size_t>(n);
            return NetState::Ready;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return NetState::Pending;
        return NetState::Failed;
    }

private:
    // True when the socket is ready for `events` (or has an error to report) within ms.
    bool waitFor(short events, int ms) {
        pollfd entry{fd_, events, 0};
        // Both a timeout (0) and a failed or interrupted poll (-1) give false, which callers
        // report as Pending. A negative ms waits without limit.
        return ::poll(&entry, 1, ms) > 0;
    }

    int fd_;
};

}  // namespace

std::unique_ptr<TcpConnection> connectTcp(const std::string& host, int port) {
    if (port < 1 || port > 65535) return nullptr;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The name lookup blocks, with no time limit taken from the caller.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return nullptr;
    std::unique_ptr<TcpConnection> connection;
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
    if (fd >= 0) {
        const int result = ::connect(fd, found->ai_addr, found->ai_addrlen);
        // EINPROGRESS is the usual result for a non-blocking socket: the handshake goes on in the
        // background and waitConnected learns how it ended.
        if (result == 0 || errno == EINPROGRESS) {
            connection = std::make_unique<PosixTcpConnection>(fd);
        } else {
            ::close(fd);
        }
    }
    ::freeaddrinfo(found);
    return connection;
}

}  // namespace sondel
