// The version of the operating system as the program's version gate reads it. Declared here, provided by
// the platform layer.
#pragma once

namespace sondel {

struct SystemVersion {
    int major = 0;
    int minor = 0;
};

// The version this platform reports (6.0); the environment value SONDEL_SYSTEM_VERSION ("major.minor")
// stands in for it when set.
SystemVersion systemVersion();

}  // namespace sondel
