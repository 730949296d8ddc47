// A program started as a separate process from an argument vector, never through a shell.
// Declared here, provided by the platform layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sondel {

class ChildProcess {
public:
    virtual ~ChildProcess() = default;  // a process still running keeps running on its own
    // Waits up to ms milliseconds; true once the process has ended.
    virtual bool waitFor(int ms) = 0;
    // Ends the process at once.
    virtual void terminate() = 0;
};

// Starts argv[0] with the arguments argv[1...], standard input and output on the null device;
// nullptr when it cannot be started.
std::unique_ptr<ChildProcess> startChildProcess(const std::vector<std::string>& argv);

}  // namespace sondel
