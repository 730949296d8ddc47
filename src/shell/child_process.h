// A program started as a separate process from an argument vector, never through a shell, in a process
// group of its own. Declared here, provided by the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sondel {

class ChildProcess {
public:
    virtual ~ChildProcess() = default;  // a process still running keeps running on its own
    // Waits up to ms milliseconds; true once the process has ended.
    virtual bool waitFor(int ms) = 0;
    // True when the process has ended with exit status 0.
    virtual bool exitedSuccessfully() const = 0;
    // Ends the process and everything it started in its group at once.
    virtual void terminate() = 0;
    // Writes every byte into the process's standard input pipe, blocking while the pipe is full; false
    // without a pipe or once the child no longer reads (the write never raises a signal).
    virtual bool writeInput(const uint8_t* data, size_t size) = 0;
    // Closes this process's end of the input pipe: the child sees the end of its input.
    virtual void closeInput() = 0;
};

// Starts argv[0] with the arguments argv[1...], standard input, output and error on the null device. A
// bare program name is looked up on PATH. nullptr when it cannot be started.
std::unique_ptr<ChildProcess> startChildProcess(const std::vector<std::string>& argv);

// Starts argv[0] (a path; PATH is not searched) with a pipe of pipeBytes on its standard input and this
// process's standard output and error. Only this process's write end stays open. nullptr when it cannot
// be started.
std::unique_ptr<ChildProcess> startPipedProcess(const std::vector<std::string>& argv, int pipeBytes);

}  // namespace sondel
