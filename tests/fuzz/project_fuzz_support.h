// What the project fuzz targets share: quiet prompts, a private work folder with the clip store, and a
// short mix of what was loaded, at its start and at its end, so that arithmetic on far clips is reached.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mix/project_mix.h"
#include "project/clip_store.h"
#include "shell/prompts.h"

namespace fuzz {

namespace fs = std::filesystem;

struct QuietPrompts : sondel::Prompts {
    void message(const std::string&, const std::string&, sondel::PromptIcon) override {}
    bool askYesNo(const std::string&, const std::string&) override { return true; }
    sondel::PromptAnswer askYesNoCancel(const std::string&, const std::string&) override {
        return sondel::PromptAnswer::Yes;
    }
    bool askWithCheck(const std::string&, const std::string&, const std::string&, bool&) override { return true; }
};

// A private folder for the target's files, with the clip store in "store"; removed at exit.
struct WorkFolder {
    fs::path path;
    explicit WorkFolder(const std::string& name) {
        std::string pattern = (fs::temp_directory_path() / ("sondel-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) abort();
        path = pattern;
        fs::create_directory(path / "store");
        sondel::initClipStore((path / "store").string());
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    ~WorkFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

inline bool storeIsEmpty(const fs::path& work) { return fs::is_empty(work / "store"); }

inline void writeFile(const fs::path& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
    if (std::fclose(file) != 0) abort();
}

// Two blocks from the start of the project's mix and the two blocks before its end.
inline void mixStartAndEnd(sondel::Project& project) {
    constexpr int kBlocks = 2;
    sondel::AudioSourcePtr mix = sondel::makeProjectMix(project);
    std::vector<int32_t> block(static_cast<size_t>(sondel::kBlockFrames) * mix->channels);
    const auto readBlocks = [&] {
        for (int b = 0; b < kBlocks; ++b) mix->read(block.data(), sondel::kBlockFrames);
    };
    readBlocks();
    mix->seek(static_cast<int>(std::max<int64_t>(0, int64_t{mix->length()} - kBlocks * sondel::kBlockFrames)));
    readBlocks();
}

}  // namespace fuzz
