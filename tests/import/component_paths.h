// Registering decoder components for a test: the real ones of components/ or recording stand-ins.
#pragma once

#include <filesystem>
#include <string>

#include "shell/components.h"
#include "shell/registry.h"
#include "test_support.h"

namespace sondel::test {

inline void registerComponent(const std::string& name, const std::string& path, Hive hive = Hive::CurrentUser) {
    registryWrite(hive, componentKey(name), "Path", path);
}

inline void unregisterComponent(const std::string& name) {
    for (Hive hive : {Hive::CurrentUser, Hive::LocalMachine}) registryWrite(hive, componentKey(name), "Path", "");
}

inline void registerRealComponent(const std::string& name) {
    registerComponent(name, (sourceDir() / "components" / name).string());
}

// A stand-in decoder that writes its arguments, one per line, to the file "args" beside it.
inline std::filesystem::path recordingDecoder(const std::filesystem::path& dir) {
    const std::filesystem::path script = dir / "recording decoder";
    writeText(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args\"\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

}  // namespace sondel::test
