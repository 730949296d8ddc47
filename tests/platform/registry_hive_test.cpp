/*
 * Checks the text form of a registry hive and the registry calls that store it in a file. HiveText
 * is tried in memory, with parse, find, set and serialize, while registryRead and registryWrite go
 * through real files, the user's one chosen by the SONDEL_USER_HIVE environment variable. A test
 * of the user's hive therefore sets that variable before its calls, and can switch hives by
 * setting it again. The file cases cover damaged content, writers in several processes, file
 * modes, links and files that cannot be taken in whole.
 */
#include "platform/registry_hive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "shell/registry.h"
#include "test_support.h"

namespace sondel {
namespace {

using platform::HiveText;

TEST(RegistryHive, ParsesEscapesAndCrlfAndKeepsMalformedLines) {
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Veltmark\\Sondel\\Settings]\r\n"
        "\"Path\"=\"C:\\\\dir \\\"q\\\"\"\r\nthis line is not a value\r\n\"Other\"=\"1\"\r\n";
    HiveText hive = HiveText::parse(text);
    std::string value;
    // Key and name are given in lower case to show that lookup ignores case.
    ASSERT_TRUE(hive.find("hkey_current_user\\software\\veltmark\\sondel\\settings", "path", value));
    EXPECT_EQ(value, "C:\\dir \"q\"");
    hive.set("HKEY_CURRENT_USER\\Software\\Veltmark\\Sondel\\Settings", "New", "x\\y");
    const std::string out = hive.serialize();
    // Lines that are not values survive, and the CRLF ending comes out as a plain line feed.
    EXPECT_NE(out.find("this line is not a value\n"), std::string::npos);
    EXPECT_NE(out.find("\"New\"=\"x\\\\y\"\n"), std::string::npos);
    HiveText again = HiveText::parse(out);
    ASSERT_TRUE(again.find("HKEY_CURRENT_USER\\Software\\Veltmark\\Sondel\\Settings", "Path", value));
    EXPECT_EQ(value, "C:\\dir \"q\"");
}

TEST(RegistryHive, MissingOrGarbageFilesReadAsEmpty) {
    const std::string path = (test::freshDir("hive") / "garbage.reg").string();
    setenv("SONDEL_USER_HIVE", path.c_str(), 1);
    std::string value;
    EXPECT_FALSE(registryRead(Hive::CurrentUser, "Software\\X", "A", value));
    test::writeBytes(path, {0, 1, 2, '[', 0xFF, '\n', '"', 'A', '"', '='});
    EXPECT_FALSE(registryRead(Hive::CurrentUser, "Software\\X", "A", value));
    ASSERT_TRUE(registryWrite(Hive::CurrentUser, "Software\\X", "A", "1"));
    ASSERT_TRUE(registryRead(Hive::CurrentUser, "Software\\X", "A", value));
    EXPECT_EQ(value, "1");
    const std::string text = test::readText(path);
    // rfind with position 0 can match only at the start, so this is a prefix test. The length 6 is
    // given because the text begins with a NUL, where a C string would end.
    EXPECT_EQ(text.rfind(std::string("\0\1\2[\xFF\n", 6), 0), 0u) << "the garbage it held is kept";
}

TEST(RegistryHive, ClassesRootLivesInTheMachineHive) {
    ASSERT_TRUE(registryWrite(Hive::ClassesRoot, ".sdpr", "", "Sondel.Project"));
    std::string value;
    ASSERT_TRUE(registryRead(Hive::LocalMachine, "Software\\Classes\\.sdpr", "", value));
    EXPECT_EQ(value, "Sondel.Project");
}

TEST(RegistryHive, ConcurrentWritersNeverLoseEachOthersValues) {
    const std::string path = (test::freshDir("hive") / "shared.reg").string();
    setenv("SONDEL_USER_HIVE", path.c_str(), 1);
    constexpr int kWriters = 4, kValues = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        // Processes rather than threads, so a lock held inside one process could not save them. A
        // writer that rewrote the file from an old copy would drop values added meanwhile; all 4 *
        // 25 = 100 must be there at the end.
        pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < kValues; ++i)
                registryWrite(Hive::CurrentUser, "Software\\Race", "w" + std::to_string(w) + "_" + std::to_string(i),
                              "v");
            // _exit skips the exit handlers and buffered output that the child copied from the
            // test runner.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) waitpid(pid, nullptr, 0);
    std::string value;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kValues; ++i)
            EXPECT_TRUE(registryRead(Hive::CurrentUser, "Software\\Race",
                                     "w" + std::to_string(w) + "_" + std::to_string(i), value));
}

// A hive file of its own for each test, pointed at through the environment while the test runs.
class HiveFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv may not survive the setenv in
        // use().
        if (const char* old = std::getenv("SONDEL_USER_HIVE")) old_ = old;
        dir_ = test::freshDir("hive-file");
        use(dir_ / "user.reg");
    }
    void TearDown() override { setenv("SONDEL_USER_HIVE", old_.c_str(), 1); }

    void use(const std::filesystem::path& hive) { setenv("SONDEL_USER_HIVE", hive.c_str(), 1); }

    std::filesystem::path dir_;
    std::string old_;
};

TEST_F(HiveFile, NamesAndValuesWithLineBreaksQuotesAndBackslashesRoundTrip) {
    // Each text serves once as a name and once as a value. A line feed and a literal backslash
    // followed by n must stay apart, so the backslash itself needs escaping in the file.
    const std::vector<std::string> texts = {
        "two\nlines", "crlf\r\nend", "\"quoted\"", "back\\slash", "literal \\n", "ends in \\", "\n", "", "[not a key]",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(registryWrite(Hive::CurrentUser, "Software\\Odd", texts[i], "value " + std::to_string(i)));
        ASSERT_TRUE(registryWrite(Hive::CurrentUser, "Software\\Odd", "name " + std::to_string(i), texts[i]));
    }
    std::string value;
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_TRUE(registryRead(Hive::CurrentUser, "Software\\Odd", texts[i], value)) << i;
        EXPECT_EQ(value, "value " + std::to_string(i));
        ASSERT_TRUE(registryRead(Hive::CurrentUser, "Software\\Odd", "name " + std::to_string(i), value)) << i;
        EXPECT_EQ(value, texts[i]);
    }
    // One line per value after the signature, the blank line and the key.
    const std::string text = test::readText(dir_ / "user.reg");
    // Nine texts give 18 values, so 3 + 18 = 21 line feeds; a raw one inside a name or value would
    // raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(3 + 2 * texts.size())) << text;
    EXPECT_FALSE(registryWrite(Hive::CurrentUser, "Software\\Two\nLines", "A", "1")) << "a key is one line";
}

TEST_F(HiveFile, ARewriteKeepsTheModeAndGoesThroughALink) {
    for (const mode_t mode : {0600, 0640, 0644}) {
        // to_string writes the mode in decimal, so 0600 gives mode384.reg.
        const std::filesystem::path hive = dir_ / ("mode" + std::to_string(mode) + ".reg");
        test::writeText(hive, "REGEDIT4\n\n");
        ASSERT_EQ(chmod(hive.c_str(), mode), 0);
        use(hive);
        ASSERT_TRUE(registryWrite(Hive::CurrentUser, "Software\\X", "A", "1"));
        struct stat st {};
        ASSERT_EQ(stat(hive.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    std::filesystem::create_directory(dir_ / "real");
    test::writeText(dir_ / "real" / "target.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\X]\n\"Old\"=\"kept\"\n");
    // The relative target counts from the link's own folder, dir_, not from the working directory.
    std::filesystem::create_symlink("real/target.reg", dir_ / "link.reg");
    use(dir_ / "link.reg");
    ASSERT_TRUE(registryWrite(Hive::CurrentUser, "Software\\X", "New", "2"));
    // Replacing the file by renaming a new one onto link.reg would have destroyed the link.
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.reg"));
    const std::string target = test::readText(dir_ / "real" / "target.reg");
    EXPECT_NE(target.find("\"Old\"=\"kept\""), std::string::npos);
    EXPECT_NE(target.find("\"New\"=\"2\""), std::string::npos);
}

TEST_F(HiveFile, AHiveThatCannotBeReadWhollyIsNeitherReadNorReplaced) {
    // 9 MiB of comment lines before a value.
    const std::filesystem::path large = dir_ / "large.reg";
    const std::string value = "[HKEY_CURRENT_USER\\Software\\X]\n\"A\"=\"1\"\n";
    test::writeText(large, "REGEDIT4\n" + std::string(9 << 20, ';') + "\n" + value);
    const auto size = std::filesystem::file_size(large);
    // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so the
    // registry calls must not open it that way.
    ASSERT_EQ(mkfifo((dir_ / "fifo.reg").c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "folder.reg");
    for (const char* name : {"large.reg", "fifo.reg", "folder.reg"}) {
        use(dir_ / name);
        std::string read;
        EXPECT_FALSE(registryRead(Hive::CurrentUser, "Software\\X", "A", read)) << name;
        EXPECT_FALSE(registryWrite(Hive::CurrentUser, "Software\\X", "B", "2")) << name;
    }
    // The refused write must not have put a shortened hive in its place.
    EXPECT_EQ(std::filesystem::file_size(large), size);
    // The same value in a hive of ordinary size is found.
    test::writeText(dir_ / "small.reg", "REGEDIT4\n" + value);
    use(dir_ / "small.reg");
    std::string read;
    EXPECT_TRUE(registryRead(Hive::CurrentUser, "Software\\X", "A", read));
}

}  // namespace
}  // namespace sondel
