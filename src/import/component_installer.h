// Installing a missing install-on-demand component. The setup part of the program downloads and starts
// the component's installer; it provides that through setComponentInstaller.
#pragma once

#include <functional>
#include <string>

#include "shell/progress.h"

namespace sondel {

// 0 installer started, 1 cancelled, 2 failed.
using ComponentInstaller = std::function<JobResult(Progress& progress, const std::string& component)>;
void setComponentInstaller(ComponentInstaller replacement);
// Runs the installer that was set; without one every install fails (2).
JobResult installComponent(Progress& progress, const std::string& component);

}  // namespace sondel
