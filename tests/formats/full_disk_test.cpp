// Writing onto a full disk: every writer reports the failure, the export says so and exits 2, and no
// partial file is left behind.
#include <gtest/gtest.h>

#include "formats/output_file.h"
#include "formats/wav_codec_file.h"
#include "import/wav_byte_writer.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// A 2 MB tmpfs filled up to its last few pages (mounting needs root: the tests skip without it).
class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        mountPoint_ = test::freshDir("full-disk") / "mnt";
        fs::create_directory(mountPoint_);
        if (test::run({"mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", mountPoint_.string()}).exitCode != 0)
            GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        mounted_ = true;
        test::writeBytes(mountPoint_ / "filler", std::vector<uint8_t>(2 * 1024 * 1024 - 16 * 1024, 0x55));
    }
    void TearDown() override {
        if (mounted_) test::run({"umount", mountPoint_.string()});
    }
    fs::path full(const std::string& name) const { return mountPoint_ / name; }

private:
    fs::path mountPoint_;
    bool mounted_ = false;
};

struct FullDiskExport {
    const char* name;
    std::vector<std::string> wavFormat;  // arguments of "wavformat set" before the export, if any
};

void PrintTo(const FullDiskExport& e, std::ostream* os) { *os << e.name; }

class FullDiskExports : public FullDisk, public ::testing::WithParamInterface<FullDiskExport> {};

TEST_P(FullDiskExports, ExitWithTheMessageAndLeaveNoFile) {
    if (!test::haveProgram("sox")) GTEST_SKIP() << "sox is not installed";
    const FullDiskExport& e = GetParam();
    const fs::path in = test::freshDir(std::string("full-disk-input-") + e.name) / "in.wav";
    test::mustRun({"sox", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", in.string(), "synth", "30", "sine", "440"});
    if (!e.wavFormat.empty()) {
        std::vector<std::string> args{"wavformat", "set"};
        args.insert(args.end(), e.wavFormat.begin(), e.wavFormat.end());
        ASSERT_EQ(test::sondelctl(args).exitCode, 0);
    }
    const fs::path out = full(e.name);
    const test::CommandResult r = test::sondelctl({"convert", in.string(), out.string()});
    fs::remove(wavCodecFilePath());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Cannot save the file \"" + out.string() + "\". Please try again."), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out));
}

const FullDiskExport kFullDiskExports[] = {
    {"pcm.wav", {}},  {"ima.wav", {"17", "8000", "1", "4"}},
    {"out.aiff", {}}, {"out.au", {}},
    {"out.raw", {}},  {"out.gsm", {}},
    {"out.vox", {}},  {"out.wma", {}},
};

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskExports, ::testing::ValuesIn(kFullDiskExports), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST_F(FullDisk, TheTemporaryWavOfAnImportFailsAndGoes) {
    const fs::path path = full("Temp1.wav");
    WavByteWriter writer(path.string(), AudioFormat::pcm(44100, 2, 16), {}, 0xFFFFFFFF, 0xFFFFFFFF);
    ASSERT_TRUE(writer.ok());
    const std::vector<uint8_t> block(65536, 1);
    for (int i = 0; i < 4; ++i) writer.append(block.data(), block.size());
    EXPECT_FALSE(writer.ok());
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(fs::exists(path));
}

// /dev/full takes the open but no byte: the failure shows, and the device itself is never removed.
TEST(OutputFile, ADeviceThatRefusesWritesFailsAndStays) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    OutputFile file("/dev/full", false);
    ASSERT_TRUE(file.isOpen());
    const uint8_t bytes[4] = {1, 2, 3, 4};
    EXPECT_FALSE(file.write(bytes, sizeof bytes));
    EXPECT_FALSE(file.close());
    EXPECT_TRUE(fs::exists("/dev/full"));
}

}  // namespace
}  // namespace sondel
