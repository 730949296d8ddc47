#include "shell/components.h"

#include "shell/registry.h"

namespace sondel {

std::string componentKey(const std::string& component) { return "Software\\Veltmark\\Components\\" + component; }

bool findComponentPath(const std::string& component, std::string& path) {
    const std::string key = componentKey(component);
    std::string value;
    const bool found = (registryRead(Hive::LocalMachine, key, "Path", value) && !value.empty()) ||
                       (registryRead(Hive::CurrentUser, key, "Path", value) && !value.empty());
    if (!found || value.find('"') != std::string::npos) return false;
    path = value;
    return true;
}

}  // namespace sondel
