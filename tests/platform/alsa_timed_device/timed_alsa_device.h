// The timed ALSA test device as a test uses it: an ALSA configuration in the test's folder that defines
// the PCM "sondeltimed" over the plug-in built with the tests, listed as kTimedDeviceName. The device plays
// in real time from the buffer the program asks for, into a file that holds what has been heard so far.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "test_support.h"

namespace sondel::test {

inline constexpr const char* kTimedDeviceName = "Sondel Timed Output";

// The plug-in, or "" where ALSA's plug-in headers were missing at build time.
inline std::string timedPcmPlugin() {
#ifdef SONDEL_TIMED_PCM_PLUGIN
    return SONDEL_TIMED_PCM_PLUGIN;
#else
    return "";
#endif
}

class TimedAlsaDevice {
public:
    explicit TimedAlsaDevice(const std::string& name) : dir_(freshDir(name)) {
        writeText(config(), "pcm_type.sondeltimed { lib \"" + timedPcmPlugin() +
                                "\" }\n"
                                "pcm.sondeltimed {\n    type sondeltimed\n    file \"" +
                                played() +
                                "\"\n"
                                "    hint { show on description \"" +
                                kTimedDeviceName + "\" }\n}\n");
    }
    TimedAlsaDevice(const TimedAlsaDevice&) = delete;
    TimedAlsaDevice& operator=(const TimedAlsaDevice&) = delete;
    ~TimedAlsaDevice() {
        if (inThisProcess_) unsetenv("ALSA_CONFIG_PATH");
    }

    // ALSA in this process sees the device (and only it) while this object lives.
    void useInThisProcess() {
        setenv("ALSA_CONFIG_PATH", config().c_str(), 1);
        inThisProcess_ = true;
    }
    // The same for a child process, as an `env` argument.
    std::string environment() const { return "ALSA_CONFIG_PATH=" + config(); }

    std::string config() const { return (dir_ / "asound.conf").string(); }
    std::string played() const { return (dir_ / "played.raw").string(); }
    // The device's own count of the frames it has played.
    int64_t framesPlayed(int bytesPerFrame) const {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(played(), error);
        return error ? 0 : static_cast<int64_t>(bytes) / bytesPerFrame;
    }

private:
    std::filesystem::path dir_;
    bool inThisProcess_ = false;
};

}  // namespace sondel::test
