// Medium notices: kernel uevents of sr block devices (media change, add, remove) from the netlink socket,
// and inotify events on the folder of the virtual drive's image; one epoll descriptor joins both.
#include <linux/netlink.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/cd_platform.h"

namespace sondel {

namespace {

// True for a uevent of an sr block device that tells of a medium or of the device coming or going.
bool concernsCdMedium(const char* message, size_t size) {
    const std::string text(message, size);
    if (text.find("/block/sr") == std::string::npos) return false;
    return text.rfind("add@", 0) == 0 || text.rfind("remove@", 0) == 0 ||
           text.find(std::string("DISK_MEDIA_CHANGE=1")) != std::string::npos ||
           text.find(std::string("SDEV_MEDIA_CHANGE=1")) != std::string::npos ||
           text.find(std::string("DISK_EJECT_REQUEST=1")) != std::string::npos;
}

class LinuxCdMediaWatch final : public CdMediaWatch {
public:
    LinuxCdMediaWatch() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
        uevents_ = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = 1;  // the kernel's own events
        if (uevents_ >= 0 && ::bind(uevents_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            closeFd(uevents_);
        watchImage();
        add(uevents_);
        add(inotify_);
    }
    ~LinuxCdMediaWatch() override {
        closeFd(uevents_);
        closeFd(inotify_);
        closeFd(epoll_);
    }

    bool usable() const { return epoll_ >= 0 && (uevents_ >= 0 || inotify_ >= 0); }
    int fd() const override { return epoll_; }

    bool takeNotices() override {
        bool medium = false;
        char buffer[8192];
        for (;;) {
            sockaddr_nl sender{};
            iovec part{buffer, sizeof buffer};
            msghdr header{};
            header.msg_name = &sender;
            header.msg_namelen = sizeof sender;
            header.msg_iov = &part;
            header.msg_iovlen = 1;
            if (uevents_ < 0) break;
            const ssize_t n = ::recvmsg(uevents_, &header, 0);
            if (n <= 0) break;
            // Only the kernel's messages count.
            if (sender.nl_pid == 0 && concernsCdMedium(buffer, static_cast<size_t>(n))) medium = true;
        }
        while (inotify_ >= 0) {
            const ssize_t n = ::read(inotify_, buffer, sizeof buffer);
            if (n <= 0) break;
            medium = medium || imageEventIn(buffer, static_cast<size_t>(n));
        }
        return medium;
    }

private:
    void watchImage() {
        const char* image = std::getenv("SONDEL_VIRTUAL_CD");
        if (!image || !*image) return;
        const std::string path = image;
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        imageName_ = slash == std::string::npos ? path : path.substr(slash + 1);
        const size_t dot = imageName_.rfind('.');
        imageStem_ = dot == std::string::npos ? imageName_ : imageName_.substr(0, dot);
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ >= 0 &&
            ::inotify_add_watch(inotify_, folder.c_str(),
                                IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
            closeFd(inotify_);
    }

    // True when an event names the image or a file of the same stem (its sheet or BIN).
    bool imageEventIn(const char* buffer, size_t size) const {
        bool found = false;
        for (size_t at = 0; at + sizeof(inotify_event) <= size;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const size_t next = at + sizeof(inotify_event) + event.len;
            if (next > size) break;
            if (event.len > 0) {
                const std::string name(buffer + at + sizeof(inotify_event),
                                       ::strnlen(buffer + at + sizeof(inotify_event), event.len));
                found = found || name == imageName_ || name.rfind(imageStem_ + ".", 0) == 0;
            }
            at = next;
        }
        return found;
    }

    void add(int source) {
        if (epoll_ < 0 || source < 0) return;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = source;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, source, &event);
    }

    static void closeFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    int epoll_;
    int uevents_ = -1;
    int inotify_ = -1;
    std::string imageName_, imageStem_;
};

}  // namespace

std::unique_ptr<CdMediaWatch> watchCdMedia() {
    auto watch = std::make_unique<LinuxCdMediaWatch>();
    if (!watch->usable()) return nullptr;
    return watch;
}

}  // namespace sondel
