// The private temporary folder and lock files on POSIX: flock for exclusive holders, a write lease to
// learn whether anyone else has a file open.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "import/private_files.h"

namespace sondel {

namespace {

constexpr int kFallbackFolders = 64;

std::string sharedTempFolderPath() { return "/tmp/sondel-" + std::to_string(geteuid()); }

std::string tempFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/sondel";
    return sharedTempFolderPath();
}

// Makes path and every missing folder above it with mode 0700: what lies above the program's folder is
// the user's runtime folder, as private as the folder itself.
bool makeFolders(const std::string& path) {
    if (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) return true;
    const size_t slash = path.rfind('/');
    if (errno != ENOENT || slash == std::string::npos || slash == 0) return false;
    return makeFolders(path.substr(0, slash)) && (mkdir(path.c_str(), 0700) == 0 || errno == EEXIST);
}

// A folder is private when it is a real folder (not a link) of this user that nobody else may enter.
bool makePrivate(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

// base, or when another user holds it (or it is not private), the first of "base-1", "base-2", … that is
// this user's own; empty when none is.
std::string privateFolderAt(const std::string& base) {
    for (int n = 0; n <= kFallbackFolders; ++n) {
        const std::string path = n == 0 ? base : base + "-" + std::to_string(n);
        if (makeFolders(path) && makePrivate(path)) return path;
    }
    return {};
}

class FlockedFile final : public HeldLockFile {
public:
    FlockedFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    ~FlockedFile() override {
        // Unlinked while still locked, so that a waiter that locks this file afterwards sees it is stale.
        unlink(path_.c_str());
        close(fd_);
    }

private:
    std::string path_;
    int fd_;
};

bool sameFile(int fd, const std::string& path) {
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

// The default place or a numbered one beside it, found again by later runs; the folder in /tmp when no
// folder can be made in a runtime folder that cannot be made itself.
std::string privateTempFolder() {
    const std::string folder = privateFolderAt(tempFolderPath());
    if (!folder.empty() || tempFolderPath() == sharedTempFolderPath()) return folder;
    return privateFolderAt(sharedTempFolderPath());
}

LockResult holdLockFile(const std::string& path, std::unique_ptr<HeldLockFile>& held) {
    // A holder that releases between our open and our lock leaves an unlinked file: open the name again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return LockResult::Failed;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            close(fd);
            return error == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
        }
        if (sameFile(fd, path)) {
            held = std::make_unique<FlockedFile>(path, fd);
            return LockResult::Held;
        }
        close(fd);
    }
    return LockResult::Busy;
}

bool fileOpenElsewhere(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // A write lease is granted only while no other handle has the file open.
    const bool granted = fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
    const int error = errno;
    if (granted) fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
    if (granted) return false;
    // A file system without leases cannot tell; deleting an open file is harmless there, since its holder
    // keeps writing to the old file.
    return error != EINVAL;
}

}  // namespace sondel
