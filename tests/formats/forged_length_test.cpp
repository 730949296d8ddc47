// Files whose headers claim far more sound than they hold, and files that never end: every reader's
// length stays within what the file holds, and sondelctl reads and converts them as the files they are.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "audio/byte_order.h"
#include "formats/format_factories.h"
#include "formats/gsm/gsm_file.h"
#include "formats/mp3/mpeg_file_reader.h"
#include "formats/raw_audio_settings.h"
#include "sound_file_fixture.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

// Writes a 32-bit size of 2^31 - 16 bytes (or frames) at the field that a patch finds in the file.
using Patch = std::function<void(std::vector<uint8_t>&)>;

size_t offsetOf(const std::vector<uint8_t>& bytes, const char* id) {
    const auto at = std::search(bytes.begin(), bytes.end(), id, id + 4);
    EXPECT_NE(at, bytes.end()) << id;
    return static_cast<size_t>(at - bytes.begin());
}

constexpr uint32_t kForged = 0x7FFFFFF0;

void forgeWavData(std::vector<uint8_t>& b) { putLe32(&b[offsetOf(b, "data") + 4], kForged); }
void forgeAiffSound(std::vector<uint8_t>& b) { putBe32(&b[offsetOf(b, "SSND") + 4], kForged); }
void forgeAuData(std::vector<uint8_t>& b) { putBe32(&b[8], kForged); }
// lame's Info frame turned into a Xing frame with a frame count.
void forgeXingCount(std::vector<uint8_t>& b) {
    const size_t tag = offsetOf(b, "Info");
    std::memcpy(&b[tag], "Xing", 4);
    putBe32(&b[tag + 4], 1);
    putBe32(&b[tag + 8], kForged);
}

struct ForgedCase {
    const char* name;
    std::vector<std::string> maker;  // the command that makes the file; "OUT" stands for its path
    const char* extension;
    Patch patch;
    int slack;       // frames a length estimated from a bitrate may pass the file's own count by
    bool soxCounts;  // soxi counts the frames as the reader does
};

void PrintTo(const ForgedCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> sox(std::vector<std::string> encoding) {
    std::vector<std::string> argv{"sox", "-R", "-n", "-r", "8000", "-c", "1"};
    argv.insert(argv.end(), encoding.begin(), encoding.end());
    argv.insert(argv.end(), {"OUT", "synth", "0.2", "sine", "440"});
    return argv;
}

const ForgedCase kForgedCases[] = {
    {"pcm_wav", sox({"-b", "16"}), ".wav", forgeWavData, 0, true},
    {"ima_wav", sox({"-e", "ima-adpcm"}), ".wav", forgeWavData, 0, false},
    {"gsm_wav", sox({"-e", "gsm-full-rate"}), ".wav", forgeWavData, 0, true},
    {"aiff", sox({"-b", "16"}), ".aiff", forgeAiffSound, 0, true},
    {"au", sox({"-b", "16", "-e", "signed"}), ".au", forgeAuData, 0, true},
    {"mp3_xing", {"lame", "--quiet", "-b", "128", "WAV", "OUT"}, ".mp3", forgeXingCount, 1152, false},
};

class ForgedLength : public ::testing::TestWithParam<ForgedCase> {
protected:
    // Makes the file with its tool; "WAV" in the command stands for a one-second 44100 Hz tone.
    fs::path make(const fs::path& dir) {
        const ForgedCase& c = GetParam();
        const fs::path out = dir / (std::string("real") + c.extension);
        std::vector<std::string> argv = c.maker;
        for (std::string& arg : argv) {
            if (arg == "OUT") arg = out.string();
            if (arg == "WAV") {
                arg = (dir / "tone.wav").string();
                test::mustRun(
                    {"sox", "-R", "-n", "-r", "44100", "-c", "2", "-b", "16", arg, "synth", "1", "sine", "440"});
            }
        }
        test::mustRun(argv);
        return out;
    }

    static int64_t infoLength(const fs::path& file) {
        const test::CommandResult r = test::sondelctl({"info", file.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return nlohmann::json::parse(r.out).at("length").get<int64_t>();
    }

    static uintmax_t convertedBytes(const fs::path& file) {
        const fs::path out = file.string() + ".raw";
        const test::CommandResult r = test::sondelctl({"convert", file.string(), out.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return fs::file_size(out);
    }
};

TEST_P(ForgedLength, ReadsAndConvertsAsTheFileItHolds) {
    if (!test::haveProgram("sox") || !test::haveProgram("lame")) GTEST_SKIP() << "sox or lame is not installed";
    const ForgedCase& c = GetParam();
    const fs::path dir = test::freshDir(std::string("forged-") + c.name);
    const fs::path real = make(dir);
    std::vector<uint8_t> bytes = test::readBytes(real);
    c.patch(bytes);
    const fs::path forged = dir / (std::string("forged") + c.extension);
    test::writeBytes(forged, bytes);

    const int64_t realLength = infoLength(real);
    if (c.soxCounts) {
        EXPECT_EQ(std::to_string(realLength), test::soxi("-s", real));
    }
    const int64_t forgedLength = infoLength(forged);
    EXPECT_GE(forgedLength, realLength);
    EXPECT_LE(forgedLength, realLength + c.slack);
    // RawAudio's defaults: 44100 Hz mono 16-bit, 2 bytes a frame.
    const uintmax_t realBytes = convertedBytes(real);
    const uintmax_t forgedBytes = convertedBytes(forged);
    EXPECT_GE(forgedBytes, realBytes);
    EXPECT_LE(forgedBytes, realBytes + 2u * static_cast<uintmax_t>(c.slack));  // the MP3 file is at 44100 Hz
}

INSTANTIATE_TEST_SUITE_P(Files, ForgedLength, ::testing::ValuesIn(kForgedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO would block the reader until a writer comes and a device would never end: both are refused.
TEST(NeverEndingFiles, FifosAndDevicesAreRefused) {
    if (!test::haveProgram("mkfifo")) GTEST_SKIP() << "mkfifo is not installed";
    const fs::path dir = test::freshDir("never-ending");
    const std::vector<std::function<AudioSourcePtr(const std::string&)>> readers = {
        openWavFile,
        openAiffFile,
        openAuFile,
        openGsmFile,
        openMpegFile,
        [](const std::string& path) {
            return openRawFile(path, {44100, 1, kRawPcm16Le});
        },
        [](const std::string& path) {
            return openRawFile(path, {8000, 1, kRawDialogicAdpcm});
        }};
    for (const char* name : {"fifo.wav", "zero.wav", "zero.mp3", "zero.raw"}) {
        const fs::path path = dir / name;
        if (std::string(name) == "fifo.wav")
            test::mustRun({"mkfifo", path.string()});
        else
            fs::create_symlink("/dev/zero", path);
        for (const auto& open : readers) EXPECT_EQ(open(path.string())->status, kStatusCannotOpen) << name;
        EXPECT_EQ(test::sondelctl({"info", path.string()}).exitCode, 2) << name;
        EXPECT_EQ(test::sondelctl({"convert", path.string(), (dir / "out.wav").string()}).exitCode, 2) << name;
        EXPECT_FALSE(fs::exists(dir / "out.wav")) << name;
    }
}

}  // namespace
}  // namespace sondel
