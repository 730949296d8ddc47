// Owner marks on Linux: the process id with the start time of /proc/PID/stat, and flock holds.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>

#include "shell/owned_files.h"

namespace sondel {

namespace {

// The start time of a process in clock ticks since boot (field 22 of its stat line); empty when it is gone.
std::string startTimeOf(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The command name in field 2 may hold blanks and parentheses: count from its closing parenthesis.
    size_t at = line.rfind(')');
    if (at == std::string::npos) return {};
    for (int field = 3; field <= 22 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
    if (at == std::string::npos) return {};
    return line.substr(at + 1, line.find(' ', at + 1) - at - 1);
}

bool parseMark(const std::string& mark, long& pid, std::string& start) {
    const size_t dash = mark.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == mark.size()) return false;
    const auto [end, error] = std::from_chars(mark.data(), mark.data() + dash, pid);
    if (error != std::errc() || end != mark.data() + dash || pid <= 0) return false;
    start = mark.substr(dash + 1);
    return start.find_first_not_of("0123456789") == std::string::npos;
}

bool processRunning(const std::string& mark) {
    long pid = 0;
    std::string start;
    if (!parseMark(mark, pid, start)) return true;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    return startTimeOf(pid) == start;
}

bool held(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool busy = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return busy;
}

class FlockHold final : public OwnerHold {
public:
    explicit FlockHold(int fd) : fd_(fd) {}
    ~FlockHold() override { close(fd_); }

private:
    int fd_;
};

}  // namespace

// Not kept: a forked child is a process of its own.
std::string ownerMark() { return std::to_string(getpid()) + "-" + startTimeOf(getpid()); }

std::unique_ptr<OwnerHold> holdOwned(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    // Waits out a look by another run, which holds the lock only for a moment.
    if (flock(fd, LOCK_EX) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<FlockHold>(fd);
}

bool ownerRunning(const std::string& path, const std::string& mark) { return held(path) || processRunning(mark); }

bool syncFile(std::FILE* file) { return std::fflush(file) == 0 && fsync(fileno(file)) == 0; }

}  // namespace sondel
