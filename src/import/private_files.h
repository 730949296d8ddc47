// The private per-user folder for temporary files and the lock files that reserve names in it.
// Declared here, provided by the platform layer.
#pragma once

#include <memory>
#include <string>

namespace sondel {

// The user's private temporary folder ($XDG_RUNTIME_DIR/sondel, else /tmp/sondel-UID), created with
// mode 0700 when missing, as is every missing folder above it; when a folder there is not the user's own,
// a numbered one beside it, and /tmp/sondel-UID when nothing can be made in the runtime folder. Empty when
// none can be made.
std::string privateTempFolder();

// A lock file created anew and held exclusively; deleted when released.
class HeldLockFile {
public:
    virtual ~HeldLockFile() = default;
};

enum class LockResult { Held, Busy, Failed };

// Creates path (create-always) and holds it exclusively: Busy when another holder has it, Failed when it
// cannot be created at all.
LockResult holdLockFile(const std::string& path, std::unique_ptr<HeldLockFile>& held);

// True when the file is open through another handle, in this or another process, so that opening it
// without sharing would fail.
bool fileOpenElsewhere(const std::string& path);

}  // namespace sondel
