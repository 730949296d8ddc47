// The private folder of a fuzz process: made once under the temporary folder, removed when it exits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace sondel::fuzz {

class WorkFolder {
public:
    explicit WorkFolder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("sondel-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The folder of this process, named after the target on first use.
inline const std::filesystem::path& workFolder(const std::string& name) {
    static const WorkFolder folder(name);
    return folder.path();
}

// Writes the input into file; a write that fails stops the run, since the target would test nothing.
inline void writeInputFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    const bool written = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !written) std::abort();
}

}  // namespace sondel::fuzz
