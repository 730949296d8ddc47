// The mixer: the main window with its placement, the instance channel's server, the window's own
// command line, and the event loop.
#pragma once

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "shell/start_lock.h"

namespace sondel::app {

// Runs the mixer until its window is closed; the start-up lock is released once the window exists and
// has handled its own command line.
int runMixer(QApplication& application, const std::vector<std::string>& arguments, std::unique_ptr<StartLock> lock);

}  // namespace sondel::app
