// A 2 MB tmpfs mounted on a fresh folder of the sandbox for the life of the object, for tests of full disks.
#pragma once

#include <sys/mount.h>

#include <filesystem>
#include <string>

#include "test_support.h"

namespace sondel::test {

class SmallDisk {
public:
    explicit SmallDisk(const std::string& name) : dir_(freshDir(name)) {
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=2m,mode=0700") == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }

    // False where mounting is not permitted; the test then skips.
    bool mounted() const { return mounted_; }
    const std::filesystem::path& dir() const { return dir_; }
    // The names in the disk's top folder.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::filesystem::path dir_;
    bool mounted_ = false;
};

}  // namespace sondel::test
