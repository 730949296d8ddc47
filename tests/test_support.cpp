#include "test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "formats/wav_codec_file.h"

extern char** environ;

namespace sondel::test {

namespace fs = std::filesystem;

const fs::path& sandbox() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "sondel-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        return fs::path(pattern);
    }();
    return dir;
}

void enterSandbox() {
    const fs::path& box = sandbox();
    for (const char* sub : {"home", "config", "data", "runtime", "etc"}) fs::create_directories(box / sub);
    fs::permissions(box / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (box / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (box / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (box / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (box / "runtime").c_str(), 1);
    setenv("SONDEL_USER_HIVE", (box / "config" / "user.reg").c_str(), 1);
    setenv("SONDEL_MACHINE_HIVE", (box / "etc" / "system.reg").c_str(), 1);
    setenv("SONDEL_VIRTUAL_CLOCK", "fast", 1);
}

void SandboxCleanup::TearDown() {
    std::error_code ignored;
    fs::remove_all(sandbox(), ignored);
}

void SettingsRestorer::OnTestStart(const ::testing::TestInfo&) {
    saved_.clear();
    for (const fs::path& path : {fs::path(std::getenv("SONDEL_USER_HIVE")),
                                 fs::path(std::getenv("SONDEL_MACHINE_HIVE")), fs::path(wavCodecFilePath())}) {
        const bool existed = fs::exists(path);
        saved_.push_back({path, existed, existed ? readBytes(path) : std::vector<uint8_t>()});
    }
}

void SettingsRestorer::OnTestEnd(const ::testing::TestInfo&) {
    for (const SavedFile& file : saved_) {
        if (file.existed) {
            writeBytes(file.path, file.bytes);
        } else {
            std::error_code ignored;
            fs::remove(file.path, ignored);
        }
    }
}

void prepareTestProcess() {
    enterSandbox();
    ::testing::AddGlobalTestEnvironment(new SandboxCleanup);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SettingsRestorer);
}

fs::path freshDir(const std::string& name) {
    static int counter = 0;
    fs::path dir = sandbox() / "work" / (name + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    return dir;
}

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

CommandResult run(const std::vector<std::string>& argv) {
    fs::path outFile = sandbox() / ("cmd-out-" + std::to_string(getpid()));
    fs::path errFile = sandbox() / ("cmd-err-" + std::to_string(getpid()));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return {127, "", "cannot start " + argv[0]};
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    CommandResult result{WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus), readText(outFile),
                         readText(errFile)};
    return result;
}

bool synthWav(const std::string& path, int rate, int channels, const std::vector<std::string>& synth) {
    std::vector<std::string> argv{"sox", "-n", "-r",   std::to_string(rate), "-c", std::to_string(channels), "-b",
                                  "16",  path, "synth"};
    argv.insert(argv.end(), synth.begin(), synth.end());
    return run(argv).exitCode == 0;
}

CommandResult sondelctl(const std::vector<std::string>& args) {
    std::vector<std::string> argv{SONDELCTL_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv);
}

bool haveProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

fs::path sourceDir() { return SONDEL_SOURCE_DIR; }

}  // namespace sondel::test
