// A new file written beside a target file that takes the target's place only once it is complete, so a
// cancelled, failed or killed save leaves the target exactly as it was.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "shell/owned_files.h"

namespace sondel {

class ReplacementFile {
public:
    explicit ReplacementFile(const std::string& target);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the new file unless it was committed.
    ~ReplacementFile();

    // Removes what killed saves onto the target left, then creates the new file, marked with this process,
    // held while it lives and noted in the run's store folder (so that the next run removes it should this
    // run be killed); false when the target could not be written in place (it is not a writable
    // file) or nothing can be created in its folder.
    bool open();
    std::FILE* handle() const { return file_; }
    // Puts the new file on the disk, closes it and moves it over the target; false when any step fails.
    bool commit();

private:
    void closeFile();

    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<OwnerHold> hold_;
    std::unique_ptr<OwnedNote> note_;
    bool committed_ = false;
};

}  // namespace sondel
