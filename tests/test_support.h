// Shared helpers of the test suite: a private folder per test process, files and commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sondel::test {

// The private folder of this test process (HOME, hives and XDG folders point inside it).
const std::filesystem::path& sandbox();
// A fresh, empty folder inside the sandbox.
std::filesystem::path freshDir(const std::string& name);
// Points HOME, the hives and the XDG folders into the sandbox (called once by each test main).
void enterSandbox();
// Removes the sandbox when the test process ends.
class SandboxCleanup : public ::testing::Environment {
public:
    void TearDown() override;
};
// Puts the settings files (both hives and "WavCodec.wff") back as they were before each test, so that no
// test leaves settings behind.
class SettingsRestorer : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    struct SavedFile {
        std::filesystem::path path;
        bool existed;
        std::vector<uint8_t> bytes;
    };
    std::vector<SavedFile> saved_;
};
// Sandbox, its removal at the end and the settings restorer for a test main.
void prepareTestProcess();

std::vector<uint8_t> readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

struct CommandResult {
    int exitCode;
    std::string out;  // standard output
    std::string err;  // standard error
};
// Runs an argument vector (no shell) and collects its output.
CommandResult run(const std::vector<std::string>& argv);
// Runs sondelctl with the given arguments.
CommandResult sondelctl(const std::vector<std::string>& args);
// A 16-bit WAV made by sox: `sox -n -r RATE -c CHANNELS -b 16 PATH synth SYNTH...`; true when sox made it.
bool synthWav(const std::string& path, int rate, int channels, const std::vector<std::string>& synth);
// True when a program is on PATH.
bool haveProgram(const std::string& name);

std::filesystem::path sourceDir();

}  // namespace sondel::test
