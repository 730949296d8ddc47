#include "import/component_installer.h"

namespace sondel {

namespace {

ComponentInstaller& installer() {
    static ComponentInstaller current;
    return current;
}

}  // namespace

void setComponentInstaller(ComponentInstaller replacement) { installer() = std::move(replacement); }

JobResult installComponent(Progress& progress, const std::string& component) {
    return installer() ? installer()(progress, component) : kJobFailed;
}

}  // namespace sondel
