#include "platform/registry_hive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "shell/registry.h"

namespace sondel::platform {

namespace fs = std::filesystem;

namespace {

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Line breaks inside names and values are written as \n and \r; any other escaped character stands
// for itself (\\ and \").
char unescaped(char c) { return c == 'n' ? '\n' : c == 'r' ? '\r' : c; }

// Reads a quoted string starting at text[pos] == '"'; pos ends after the closing quote.
bool readQuoted(const std::string& text, size_t& pos, std::string& out) {
    if (pos >= text.size() || text[pos] != '"') return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        char c = text[pos];
        if (c == '\\' && pos + 1 < text.size()) {
            out += unescaped(text[++pos]);
        } else if (c == '"') {
            ++pos;
            return true;
        } else {
            out += c;
        }
    }
    return false;
}

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\\' || c == '"')
            out += {'\\', c};
        else
            out += c;
    }
    return out + "\"";
}

bool parseValueLine(const std::string& line, HiveLine& parsed) {
    size_t pos = 0;
    std::string name, value;
    if (!readQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    if (!readQuoted(line, pos, value) || pos != line.size()) return false;
    parsed = {true, name, value, line};
    return true;
}

}  // namespace

HiveText HiveText::parse(const std::string& text) {
    HiveText hive;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            hive.sections_.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        HiveLine parsed;
        if (!parseValueLine(line, parsed)) parsed = {false, "", "", line};
        if (hive.sections_.empty())
            hive.preamble_.push_back(line);
        else
            hive.sections_.back().lines.push_back(parsed);
    }
    return hive;
}

std::string HiveText::serialize() const {
    std::string out;
    if (preamble_.empty()) out = "REGEDIT4\n\n";
    for (const auto& l : preamble_) out += l + "\n";
    for (const auto& section : sections_) {
        out += "[" + section.header + "]\n";
        for (const auto& l : section.lines) out += (l.isValue ? quote(l.name) + "=" + quote(l.value) : l.raw) + "\n";
    }
    return out;
}

bool HiveText::find(const std::string& keyPath, const std::string& name, std::string& value) const {
    for (const auto& section : sections_) {
        if (!sameName(section.header, keyPath)) continue;
        for (const auto& l : section.lines)
            if (l.isValue && sameName(l.name, name)) {
                value = l.value;
                return true;
            }
    }
    return false;
}

void HiveText::set(const std::string& keyPath, const std::string& name, const std::string& value) {
    HiveSection* target = nullptr;
    for (auto& section : sections_) {
        if (!sameName(section.header, keyPath)) continue;
        for (auto& l : section.lines)
            if (l.isValue && sameName(l.name, name)) {
                l.value = value;
                return;
            }
        target = &section;
    }
    if (!target) {
        sections_.push_back({keyPath, {}});
        target = &sections_.back();
    }
    // Keep a section's trailing blank line after its values.
    auto at = target->lines.end();
    while (at != target->lines.begin() && !std::prev(at)->isValue && std::prev(at)->raw.empty()) --at;
    target->lines.insert(at, HiveLine{true, name, value, ""});
}

static std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string userHivePath() {
    std::string config = envOr("XDG_CONFIG_HOME", envOr("HOME", "/tmp") + "/.config");
    return envOr("SONDEL_USER_HIVE", config + "/veltmark/user.reg");
}

std::string machineHivePath() { return envOr("SONDEL_MACHINE_HIVE", "/etc/veltmark/system.reg"); }

namespace {

// A hive is a few kilobytes; one beyond this is not read into memory.
constexpr off_t kMaxHiveBytes = 8 << 20;
constexpr mode_t kNewHiveMode = 0644;

struct HiveFile {
    std::string text;
    std::optional<mode_t> mode;  // an existing file's, kept when it is rewritten
};

// Reads up to size bytes into out: how many came before the end of the file, or -1 when a read fails.
ssize_t readUpTo(int fd, char* out, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// The hive's text, an empty text for a hive that does not exist yet, or nothing when it cannot be read
// (not a regular file, too large, unreadable): such a hive must not be replaced.
std::optional<HiveFile> readHive(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<HiveFile>(HiveFile{}) : std::nullopt;
    struct stat st {};
    std::optional<HiveFile> hive;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxHiveBytes) {
        // No more than the size seen is read; a file that shrank meanwhile is taken as it now is.
        std::string text(static_cast<size_t>(st.st_size), '\0');
        const ssize_t got = readUpTo(fd, text.data(), text.size());
        if (got >= 0) {
            text.resize(static_cast<size_t>(got));
            hive = HiveFile{std::move(text), st.st_mode & 07777};
        }
    }
    ::close(fd);
    return hive;
}

// The file a hive path names: the target of a link, so the link stays a link.
std::string hiveTarget(const std::string& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec)) return path;
    const fs::path resolved = fs::weakly_canonical(path, ec);
    return ec ? path : resolved.string();
}

// Holds an exclusive lock on the hive's companion lock file for the lifetime of the object.
class HiveLock {
public:
    explicit HiveLock(const std::string& hivePath) {
        fd_ = ::open((hivePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~HiveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A new hive gets 0644 less the umask; a rewritten one keeps its mode, whatever the umask.
bool writeAtomically(const std::string& path, const std::string& text, std::optional<mode_t> mode) {
    std::string temp = path + ".new-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode.value_or(kNewHiveMode));
    if (fd < 0) return false;
    bool ok = !mode || ::fchmod(fd, *mode) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

struct Location {
    std::string file;
    std::string keyPath;
};

Location locate(Hive hive, const std::string& key) {
    switch (hive) {
        case Hive::CurrentUser: return {userHivePath(), "HKEY_CURRENT_USER\\" + key};
        case Hive::LocalMachine: return {machineHivePath(), "HKEY_LOCAL_MACHINE\\" + key};
        case Hive::ClassesRoot: break;
    }
    return {machineHivePath(), "HKEY_LOCAL_MACHINE\\Software\\Classes\\" + key};
}

}  // namespace

}  // namespace sondel::platform

namespace sondel {

bool registryRead(Hive hive, const std::string& key, const std::string& name, std::string& value) {
    const platform::Location where = platform::locate(hive, key);
    const std::optional<platform::HiveFile> file = platform::readHive(where.file);
    return file && platform::HiveText::parse(file->text).find(where.keyPath, name, value);
}

// A key path cannot hold a line break: its header is one line, and its backslashes are separators.
bool registryWrite(Hive hive, const std::string& key, const std::string& name, const std::string& value) {
    if (key.find_first_of("\r\n") != std::string::npos) return false;
    platform::Location where = platform::locate(hive, key);
    where.file = platform::hiveTarget(where.file);
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(where.file).parent_path(), ignored);
    platform::HiveLock lock(where.file);
    if (!lock.held()) return false;
    std::optional<platform::HiveFile> file = platform::readHive(where.file);
    if (!file) return false;
    platform::HiveText text = platform::HiveText::parse(file->text);
    text.set(where.keyPath, name, value);
    return platform::writeAtomically(where.file, text.serialize(), file->mode);
}

}  // namespace sondel
