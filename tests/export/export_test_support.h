// Helpers of the export tests: a fixture with empty hives, recorded prompts, progress hosts, fake
// encoder programs and a test tone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_sink.h"
#include "recording_hosts.h"
#include "shell/components.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "shell/registry.h"
#include "test_support.h"

namespace sondel::test {

// Each test starts without stored settings or registered components.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        std::filesystem::remove(std::getenv("SONDEL_USER_HIVE"), ec);
        std::filesystem::remove(std::getenv("SONDEL_MACHINE_HIVE"), ec);
    }
};

// A host whose user cancels at the first chance.
struct CancellingProgress : SilentProgress {
    bool pumpMessages() override { return true; }
};

inline void registerComponent(const std::string& name, const std::string& path) {
    ASSERT_TRUE(registryWrite(Hive::CurrentUser, componentKey(name), "Path", path));
}

// A program that stores its standard input in the file named by its last argument.
inline std::string writeCopyingEncoder(const std::filesystem::path& dir) {
    const std::filesystem::path script = dir / "copying-encoder";
    writeText(script, "#!/bin/sh\nfor last; do :; done\nexec cat > \"$last\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script.string();
}

// Registers the component programs built beside sondelctl.
inline void registerBuiltComponents() {
    const CommandResult r = sondelctl({"components", "register"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// A 440 Hz tone at half scale, written in blocks of at most 8192 frames.
inline void writeTone(AudioSink& sink, int frames) {
    std::vector<int32_t> block(static_cast<size_t>(8192) * sink.channels);
    for (int done = 0; done < frames;) {
        const int n = std::min(8192, frames - done);
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(done + i) / sink.sampleRate;
            for (int c = 0; c < sink.channels; ++c)
                block[static_cast<size_t>(i) * sink.channels + c] =
                    static_cast<int32_t>(std::lround(0x3FFF0 * std::sin(2 * M_PI * 440 * t)));
        }
        sink.write(block.data(), n);
        done += n;
    }
}

// "codec_name,sample_rate,channels" of the first audio stream as ffprobe reads it.
inline std::string probeStream(const std::filesystem::path& file) {
    const CommandResult r = run({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                 "stream=codec_name,sample_rate,channels", "-of", "csv=p=0", file.string()});
    std::string out = r.out;
    while (!out.empty() && (out.back() == '\n' || out.back() == ',')) out.pop_back();
    return out;
}

}  // namespace sondel::test
