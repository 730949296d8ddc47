// The system version of this platform: 6.0, or the test value of SONDEL_SYSTEM_VERSION.
#include <cstdio>
#include <cstdlib>

#include "shell/system_version.h"

namespace sondel {

SystemVersion systemVersion() {
    SystemVersion version{6, 0};
    const char* text = std::getenv("SONDEL_SYSTEM_VERSION");
    int major = 0, minor = 0;
    if (text && std::sscanf(text, "%d.%d", &major, &minor) >= 1) version = {major, minor};
    return version;
}

}  // namespace sondel
