// The optional "--device NAME" at the end of a sondelctl command's arguments.
#pragma once

#include "app/sondelctl/command.h"

namespace sondel::ctl {

// Reads args[from...]: nothing (the default device; for output the one of "SoundOutDevice") or
// "--device NAME" (the device of that name, the default one when none has it). False for anything else.
bool deviceArgument(const Args& args, size_t from, bool input, int& device);

}  // namespace sondel::ctl
