// The texts the main window shows: time displays, title and status bar.
#pragma once
#include "shell/product.h"

#include <cstdint>
#include <string>

namespace sondel {

// "%ld:%.2ld:%.2ld.%.2ld": hours, minutes, seconds and hundredths (the milliseconds rounded by adding 5
// first), with a leading "-" for negative times. The position and "File Length" displays.
std::string hundredthsText(int32_t ms);
// "%ld:%.2ld:%.2ld.%.3ld": the same with the milliseconds unrounded. The selection displays.
std::string millisecondsText(int32_t ms);

// "Sondel" for a project without a path, else "Sondel - " and the file name without folder and extension.
std::string windowTitle(const std::string& projectPath);
std::string trackCountText(int tracks);
std::string clipCountText(int clips);

}  // namespace sondel
