// An owning handle of a std::FILE: the file is closed when the handle goes.
#pragma once

#include <cstdio>
#include <memory>

namespace sondel {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace sondel
