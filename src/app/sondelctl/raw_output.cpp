#include "app/sondelctl/raw_output.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace sondel::ctl {

int writeRawS32(AudioSource& source, const std::string& path, Progress& progress) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::fprintf(stderr, "sondelctl: cannot create %s\n", path.c_str());
        return kJobFailed;
    }
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * source.channels);
    std::vector<uint8_t> bytes(block.size() * 4);
    const int total = source.length() - source.position();
    int result = kJobDone;
    for (int done = 0; done < total; done += kBlockFrames) {
        const int n = std::min(kBlockFrames, total - done);
        source.read(block.data(), n);
        const size_t samples = static_cast<size_t>(n) * source.channels;
        for (size_t i = 0; i < samples; ++i)
            for (int b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(block[i]) >> (8 * b));
        std::fwrite(bytes.data(), 1, samples * 4, out);
        progress.setFraction(static_cast<double>(done + n) / total);
        if (progress.pumpMessages()) {
            result = kJobCancelled;
            break;
        }
    }
    return std::fclose(out) == 0 ? result : kJobFailed;
}

}  // namespace sondel::ctl
