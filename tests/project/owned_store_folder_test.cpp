#include "project/owned_store_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "project/clip_store.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// A working folder chosen in the settings may not exist yet, nor the folders above it.
TEST(OwnedStoreFolder, IsMadeInAMissingWorkingFolderAndGoesWithItsFiles) {
    const fs::path working = test::freshDir("owned-store") / "not" / "there";
    const fs::path gone = working.parent_path() / "store-4194999-1.x";  // beside, not inside: kept
    fs::create_directories(gone);
    std::string folder;
    {
        OwnedStoreFolder store(working.string(), "store-");
        ASSERT_TRUE(store.valid());
        folder = store.folder();
        EXPECT_EQ(fs::path(folder).parent_path(), working);
        EXPECT_EQ(storeFolder(), folder);
        ClipAudio audio;
        const int32_t samples[4] = {1, 2, 3, 4};
        createClipAudioWriter(audio, 8000, 1)->write(samples, 4);
        EXPECT_TRUE(fs::exists(fs::path(folder) / "0.aud"));
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(working));
    EXPECT_TRUE(fs::exists(gone));
}

}  // namespace
}  // namespace sondel
