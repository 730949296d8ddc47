// sondelctl project build and dump, with sound files made by sox and fingerprints from sha256sum.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Tests write a description, build out.sdpr from it and look at the dump or the error text.
// Expected audio is worked out separately with sox and sha256sum, so a mistake in sondelctl's own
// import or hashing can't hide in the expected values.
class ProjectCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp also keeps the test body from running, so no test gets as far as
        // using a missing program.
        if (!test::haveProgram("sox") || !test::haveProgram("sha256sum")) GTEST_SKIP() << "needs sox and sha256sum";
        dir_ = test::freshDir("project-command");
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    // A failed ASSERT returns from this helper only. The calling test is marked as failed but goes
    // on with its next line.
    void sox(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"sox"};
        argv.insert(argv.end(), args.begin(), args.end());
        ASSERT_EQ(test::run(argv).exitCode, 0);
    }

    // The file's frames as internal samples (16-bit s as s * 16), read back by sox as raw 16-bit.
    std::vector<int32_t> internalSamples(const std::string& wav) const {
        const fs::path raw = path(wav + ".raw");
        EXPECT_EQ(
            test::run({"sox", path(wav).string(), "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", raw.string()})
                .exitCode,
            0);
        const std::vector<uint8_t> bytes = test::readBytes(raw);
        std::vector<int32_t> samples;
        // The cast to int16_t must come before the multiplication to keep the sign: bytes FF FF
        // are -1 and become -16, not 65535 * 16. Channels stay interleaved, so a stereo frame
        // takes two entries.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)) * 16);
        return samples;
    }

    // sha256sum over the samples as 32-bit little-endian integers.
    std::string fingerprint(const std::vector<int32_t>& samples) const {
        std::vector<uint8_t> bytes;
        // Shifting an unsigned copy fixes the byte order whatever the host uses. For example, -16
        // is written as F0 FF FF FF.
        for (int32_t s : samples)
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(s) >> (8 * i)));
        test::writeBytes(path("samples.bin"), bytes);
        const test::CommandResult r = test::run({"sha256sum", path("samples.bin").string()});
        EXPECT_EQ(r.exitCode, 0);
        // sha256sum prints 64 hex digits followed by the file name, and only the digits are
        // wanted.
        return r.out.substr(0, 64);
    }

    // Writes the description beside the sound files and builds from it, so clips can use bare file
    // names. The input and output names are the same on each call: a later build replaces
    // project.json and aims at the same out.sdpr.
    test::CommandResult build(const json& description) const {
        test::writeText(path("project.json"), description.dump());
        return test::sondelctl({"project", "build", path("project.json").string(), path("out.sdpr").string()});
    }

    fs::path dir_;
};

TEST_F(ProjectCommand, BuildThenDumpGivesTheDescriptionWithEveryClipsAudio) {
    // 0.25 seconds at 8000 Hz gives 2000 stereo frames. The channels carry different tones, so
    // swapping them would change the fingerprint.
    sox({"-n", "-r", "8000", "-c", "2", "-b", "16", path("tone.wav").string(), "synth", "0.25", "sine", "440", "sine",
         "660"});
    sox({"-n", "-r", "22050", "-c", "1", "-b", "16", path("low.wav").string(), "synth", "0.1", "sine", "300", "gain",
         "-6"});
    // In nlohmann::json, a braced list made up of pairs that begin with a string becomes an
    // object, and other lists become arrays. The second track is written as json::object() because
    // empty braces would not give one. It and the second clip leave out most fields to exercise
    // the defaults, and the clips name their files once relatively and once by full path.
    const json description = {
        {"tracks",
         {{{"name", "Voice"},
           {"levelLeft", -3},
           {"levelRight", 0},
           {"mute", true},
           {"recordLevel", -12},
           {"effects", {{{"params", "type=Echo&Gain=20&Delay=180"}, {"enabled", false}}, {{"params", "type=Reverb"}}}}},
          json::object()}},
        {"clips",
         {{{"file", "tone.wav"},
           {"track", 1},
           {"start", 900},
           {"offset", 30},
           {"locked", true},
           {"fadePoints", {{{"time", 200}, {"levelLeft", -127}}, {{"time", 100}, {"levelRight", -6}, {"kind", 1}}}},
           {"deleteRanges", {{0, 100}, {500, 600}}}},
          {{"file", path("low.wav").string()}, {"name", "Low"}}}}};
    const test::CommandResult built = build(description);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const test::CommandResult dumped = test::sondelctl({"project", "dump", path("out.sdpr").string()});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;

    std::vector<int32_t> tone = internalSamples("tone.wav");
    // Delete ranges count frames and are applied one after another, each to what the previous one
    // left. Erasing 200 entries removes 100 stereo frames. The second range then starts at entry
    // 1000, which is frame 500 of the remainder and frame 600 of the original. That leaves 2000 -
    // 100 - 100 = 1800 frames.
    tone.erase(tone.begin(), tone.begin() + 200);          // frames [0, 100)
    tone.erase(tone.begin() + 1000, tone.begin() + 1200);  // then frames [500, 600) of what is left
    const std::vector<int32_t> low = internalSamples("low.wav");
    // The dump is not an echo of the input. Left-out fields appear with defaults, a clip without a
    // name takes its file's name without the extension, fade points are in time order, and the
    // clip on track 0 precedes the one on track 1. The effect built with enabled false is expected
    // as true, and the fade point built with kind 1 as 0.
    const json expected = {
        {"tracks",
         {{{"name", "Voice"},
           {"levelLeft", -3},
           {"levelRight", 0},
           {"mute", true},
           {"solo", false},
           {"recordLevel", -12},
           // decoded once when built and once when loaded, the pairs are back in their first order
           {"effects",
            {{{"params", "type=Echo&Gain=20&Delay=180"}, {"enabled", true}},
             {{"params", "type=Reverb"}, {"enabled", true}}}}},
          {{"name", "Untitled Track"},
           {"levelLeft", 0},
           {"levelRight", 0},
           {"mute", false},
           {"solo", false},
           {"recordLevel", 0},
           {"effects", json::array()}}}},
        {"clips",
         {{{"name", "Low"},
           {"track", 0},
           {"start", 0},
           {"offset", 0},
           {"locked", false},
           {"fadePoints", json::array()},
           {"audio", {{"sampleRate", 22050}, {"channels", 1}, {"frames", low.size()}, {"sha256", fingerprint(low)}}}},
          {{"name", "tone"},
           {"track", 1},
           {"start", 900},
           {"offset", 30},
           {"locked", true},
           {"fadePoints",
            {{{"time", 100}, {"levelLeft", 0}, {"levelRight", -6}, {"kind", 0}},
             {{"time", 200}, {"levelLeft", -127}, {"levelRight", 0}, {"kind", 0}}}},
           {"audio", {{"sampleRate", 8000}, {"channels", 2}, {"frames", 1800}, {"sha256", fingerprint(tone)}}}}}}};
    // Comparing parsed values makes key order and spacing in the output irrelevant, while array
    // order still counts.
    EXPECT_EQ(json::parse(dumped.out), expected) << dumped.out;
}

TEST_F(ProjectCommand, DescriptionsTheModelCannotHoldFailWithAClearMessage) {
    // The file lasts 100 ms, so the offset of 101 used below is the first whole millisecond beyond
    // its end.
    sox({"-n", "-r", "8000", "-c", "1", "-b", "16", path("short.wav").string(), "synth", "0.1", "sine", "440"});
    struct Row {
        json description;
        std::string message;  // part of the error
    };
    // json::array makes it certain that this is a list holding one empty object, whatever the
    // brace rules would make of it.
    const json oneTrack = json::array({json::object()});
    // Several rows sit one step outside a limit: level 128 against 127, a 260-byte name against
    // 259, 256 tracks against 255, start -1 against 0. If a limit changes, both the value and the
    // message in its row have to follow. The project.json row works because build() has just
    // written that file: it exists but holds no audio, so its error differs from that of gone.wav.
    const std::vector<Row> rows = {
        {{{"track", json::array()}}, "the description: unknown field \"track\""},
        {{{"tracks", {{{"nmae", "x"}}}}}, "tracks[0]: unknown field \"nmae\""},
        {{{"tracks", {{{"levelLeft", 128}}}}}, "tracks[0]: \"levelLeft\" must be an integer from -127 to 127"},
        {{{"tracks", {{{"mute", 1}}}}}, "tracks[0]: \"mute\" must be true or false"},
        {{{"tracks", {{{"effects", {{{"params", 5}}}}}}}}, "tracks[0].effects[0]: \"params\" must be a string"},
        {{{"tracks", {{{"name", std::string(260, 'n')}}}}}, "\"name\" is longer than 259 bytes"},
        {{{"clips", {json::object()}}}, "clips[0]: track 0 does not exist (there are 0 tracks)"},
        {{{"tracks", oneTrack}, {"clips", {{{"track", 1}}}}}, "clips[0]: track 1 does not exist (there are 1 tracks)"},
        {{{"tracks", oneTrack}, {"clips", {{{"start", -1}}}}},
         "clips[0]: \"start\" must be an integer from 0 to 2147483647"},
        {{{"tracks", oneTrack}, {"clips", {{{"start", 1.5}}}}}, "clips[0]: \"start\" must be an integer"},
        {{{"tracks", oneTrack}, {"clips", {{{"file", "short.wav"}, {"offset", 101}}}}},
         "lies beyond the end of the clip's audio"},
        {{{"tracks", oneTrack}, {"clips", {{{"fadePoints", {{{"time", -5}}}}}}}}, "clips[0].fadePoints[0]: \"time\""},
        {{{"tracks", oneTrack}, {"clips", {{{"fadePoints", {{{"kind", 2}}}}}}}},
         "\"kind\" must be an integer from 0 to 1"},
        {{{"tracks", oneTrack}, {"clips", {{{"deleteRanges", {{5, 2}}}}}}}, "clips[0].deleteRanges[0]: must be [a, b]"},
        {{{"tracks", oneTrack}, {"clips", {{{"deleteRanges", {{-1, 2}}}}}}},
         "clips[0].deleteRanges[0]: must be [a, b]"},
        {{{"tracks", oneTrack}, {"clips", {{{"file", "gone.wav"}}}}}, "gone.wav\" does not exist"},
        {{{"tracks", oneTrack}, {"clips", {{{"file", "project.json"}}}}}, "project.json\" cannot be imported"},
        {json::array(), "the description: must be an object"},
        {{{"tracks", json(std::vector<json>(256, json::object()))}},
         "the description: 256 tracks, and a project holds at most 255"},
    };
    for (const Row& row : rows) {
        const test::CommandResult r = build(row.description);
        EXPECT_EQ(r.exitCode, 2) << row.description.dump();
        EXPECT_NE(r.err.find(row.message), std::string::npos) << r.err;
        // The folder is fresh for this test and no build in it succeeds, so an out.sdpr here could
        // only come from a build that failed.
        EXPECT_FALSE(fs::exists(path("out.sdpr"))) << row.description.dump();
    }
    // build() takes a parsed json value and can't produce malformed text, so this file is written
    // directly.
    test::writeText(path("broken.json"), "{\"tracks\": [");
    const test::CommandResult broken =
        test::sondelctl({"project", "build", path("broken.json").string(), path("out.sdpr").string()});
    EXPECT_EQ(broken.exitCode, 2);
    EXPECT_NE(broken.err.find("is not valid JSON"), std::string::npos);
}

TEST_F(ProjectCommand, DumpReportsFilesItCannotReadAndUsageErrors) {
    test::writeBytes(path("bad.sdpr"), {1, 3});
    const test::CommandResult bad = test::sondelctl({"project", "dump", path("bad.sdpr").string()});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("File Error: This file does not have the same version"), std::string::npos) << bad.err;
    // Standard output stays empty on failure, so a caller that parses it never sees half a dump.
    EXPECT_EQ(bad.out, "");
    const test::CommandResult missing = test::sondelctl({"project", "dump", path("none.sdpr").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Error: Cannot open the file"), std::string::npos);
    // Wrong usage gives the same exit code as an unreadable file, so only the message tells them
    // apart. Here the last argument of each command is left out.
    EXPECT_EQ(test::sondelctl({"project", "dump"}).exitCode, 2);
    EXPECT_EQ(test::sondelctl({"project", "build", "x.json"}).exitCode, 2);
}

}  // namespace
}  // namespace sondel
