// The system's CD drives: /dev/sr* opened read-only, each command sent with SG_IO on a thread of its own
// so that the caller can wait in slices and pump its progress host.
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/cd_platform.h"

namespace sondel {

namespace {

// The number after "sr", or -1 for other names.
int srNumber(const char* name) {
    if (std::strncmp(name, "sr", 2) != 0 || !name[2]) return -1;
    int number = 0;
    for (const char* p = name + 2; *p; ++p) {
        if (*p < '0' || *p > '9' || number > 9999) return -1;
        number = number * 10 + (*p - '0');
    }
    return number;
}

class LinuxCdDrive final : public CdDrive {
public:
    explicit LinuxCdDrive(int fd) : fd_(fd) {}
    ~LinuxCdDrive() override {
        finishThread();
        ::close(fd_);
    }

    bool sendCommand(const std::vector<uint8_t>& block, CdBuffer buffer) override {
        if (!buffer || block.empty() || block.size() > 16) return false;
        finishThread();
        std::memset(sense_, 0, sizeof sense_);
        transferred_ = 0;
        state_ = CdCommandState::Pending;
        worker_ = std::thread([this, block, buffer] { run(block, buffer); });
        return true;
    }

    CdCommandState waitForCommand(int ms) override {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return state_ != CdCommandState::Pending; });
        return state_;
    }

    size_t transferred() const override {
        std::lock_guard<std::mutex> lock(mutex_);
        return transferred_;
    }
    const uint8_t* sense() const override { return sense_; }

private:
    void run(std::vector<uint8_t> block, CdBuffer buffer) {
        uint8_t sense[kCdSenseBytes] = {};
        sg_io_hdr_t io{};
        io.interface_id = 'S';
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.cmd_len = static_cast<unsigned char>(block.size());
        io.cmdp = block.data();
        io.dxferp = buffer->data();
        io.dxfer_len = static_cast<unsigned>(buffer->size());
        io.mx_sb_len = sizeof sense;
        io.sbp = sense;
        io.timeout = kCdCommandTimeoutMs;
        const bool sent = ::ioctl(fd_, SG_IO, &io) == 0;
        const bool ok = sent && io.status == 0 && io.host_status == 0 && io.driver_status == 0 && io.sb_len_wr == 0;
        std::lock_guard<std::mutex> lock(mutex_);
        std::memcpy(sense_, sense, sizeof sense);
        const int resid = std::clamp(io.resid, 0, static_cast<int>(buffer->size()));
        transferred_ = sent ? buffer->size() - static_cast<size_t>(resid) : 0;
        state_ = ok ? CdCommandState::Done : CdCommandState::Failed;
        changed_.notify_all();
    }

    void finishThread() {
        if (worker_.joinable()) worker_.join();
    }

    int fd_;
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    CdCommandState state_ = CdCommandState::Failed;
    uint8_t sense_[kCdSenseBytes] = {};
    size_t transferred_ = 0;
};

}  // namespace

std::vector<std::string> systemCdDevices() {
    std::vector<int> numbers;
    if (DIR* dir = ::opendir("/dev")) {
        while (const dirent* entry = ::readdir(dir))
            if (const int n = srNumber(entry->d_name); n >= 0) numbers.push_back(n);
        ::closedir(dir);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> devices;
    for (int n : numbers) {
        const std::string path = "/dev/sr" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        ::close(fd);
        devices.push_back(path);
    }
    return devices;
}

std::unique_ptr<CdDrive> openSystemCdDrive(const std::string& devicePath) {
    const int fd = ::open(devicePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<LinuxCdDrive>(fd);
}

}  // namespace sondel
