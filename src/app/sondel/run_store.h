// The desktop program's clip store for one run: a folder of its own inside the working folder, removed
// with its files when the run ends; a later start removes what a killed or crashed run left.
#pragma once

#include <memory>

#include "project/owned_store_folder.h"

namespace sondel::app {

// Sweeps the working folder of what gone runs left (their stores with the save temporaries they noted,
// and the numbered store files that earlier versions kept in the working folder itself), then makes this
// run's store and fixes it as the store folder. When no store can be made, the working folder itself is
// the store folder, so that a write into it fails with its message.
std::unique_ptr<OwnedStoreFolder> openRunStore();

}  // namespace sondel::app
