// The clip-store folder of one run: a folder of its own inside a working folder, marked with the process
// and held while it lives, so that what a killed or crashed run left is found and removed by a later run.
#pragma once

#include <memory>
#include <string>

#include "shell/owned_files.h"

namespace sondel {

class OwnedStoreFolder {
public:
    // Creates parent with the folders above it that are missing, removes the stores (named prefix and a
    // mark) that gone runs left there with the save temporaries they noted, then makes this run's store
    // and fixes it as the store folder. valid() is false when it cannot be made.
    OwnedStoreFolder(const std::string& parent, const std::string& prefix);
    OwnedStoreFolder(const OwnedStoreFolder&) = delete;
    OwnedStoreFolder& operator=(const OwnedStoreFolder&) = delete;
    // Deletes the store files and the folder.
    ~OwnedStoreFolder();

    bool valid() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::unique_ptr<OwnerHold> hold_;
};

}  // namespace sondel
