// The product's own name and version, as its titles, boxes and version texts show them.
#pragma once

#include "version.h"

namespace sondel {

inline constexpr const char* kProductName = "Sondel";
inline constexpr const char* kProductVersion = SONDEL_VERSION_TEXT;  // the build's version, 1.03

}  // namespace sondel
