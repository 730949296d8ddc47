#include "import/dictation_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dictation_builder.h"
#include "recording_host.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using test::DictationLayout;

// A real WAV file made by sox: 0.25 s of a 440 Hz tone, 8000 Hz mono 16-bit.
const std::vector<uint8_t>& toneWav() {
    static const std::vector<uint8_t> bytes = [] {
        const fs::path wav = test::freshDir("dct-tone") / "tone.wav";
        test::run({"sox", "-n", "-r", "8000", "-c", "1", "-b", "16", wav.string(), "synth", "0.25", "sine", "440"});
        return test::readBytes(wav);
    }();
    return bytes;
}

struct Loaded {
    int result;
    std::vector<uint8_t> target;
    test::DecliningPrompts prompts;
    test::RecordingProgress progress;
};

Loaded load(const std::vector<uint8_t>& container, int cancelAtPump = 0) {
    const fs::path dir = test::freshDir("dct");
    test::writeBytes(dir / "memo.dct", container);
    Loaded loaded{0, {}, {}, test::RecordingProgress(cancelAtPump)};
    loaded.result =
        loadDictationFile(loaded.progress, loaded.prompts, (dir / "memo.dct").string(), (dir / "Temp1.wav").string());
    loaded.target = test::readBytes(dir / "Temp1.wav");
    return loaded;
}

DictationLayout withTone() {
    DictationLayout layout;
    layout.audio = toneWav();
    return layout;
}

TEST(DictationLoader, CopiesTheEmbeddedWavFileOfEveryVersion) {
    ASSERT_GT(toneWav().size(), 4000u);
    for (uint16_t version : {0, 1, 2, 3}) {
        DictationLayout layout = withTone();
        layout.version = version;
        layout.extraBlock = {1, 2, 3};
        layout.flags = 0x4;
        layout.attachments = {{"photo.jpg", std::vector<uint8_t>(300, 0xEE)}, {"", {}}};
        Loaded loaded = load(test::buildDictation(layout));
        EXPECT_EQ(loaded.result, 0) << "version " << version;
        EXPECT_EQ(loaded.target, toneWav()) << "version " << version;
        EXPECT_TRUE(loaded.prompts.shown.empty());
        EXPECT_EQ(loaded.progress.lines0.at(0), "Loading DCT File");
        EXPECT_EQ(loaded.progress.lines1.at(0), "memo.dct");
        ASSERT_GE(loaded.progress.fractions.size(), 4u);
        EXPECT_EQ(loaded.progress.fractions[0], 0.0);
        EXPECT_EQ(loaded.progress.fractions[1], 0.03);
        EXPECT_EQ(loaded.progress.fractions[2], 0.06);
        EXPECT_EQ(loaded.progress.fractions.back(), 1.0);
    }
}

TEST(DictationLoader, StatedAudioLengthLimitsTheCopyFromVersionOneOn) {
    DictationLayout layout = withTone();
    layout.audio.insert(layout.audio.end(), 100, 0x55);  // trailing bytes after the stated audio
    layout.audioLength = static_cast<int64_t>(toneWav().size());
    EXPECT_EQ(load(test::buildDictation(layout)).target, toneWav());
    layout.version = 0;  // no channel byte, no length: the audio runs to the end of the file
    EXPECT_EQ(load(test::buildDictation(layout)).target, layout.audio);
}

struct CheckCase {
    std::string name;
    DictationLayout layout;
    std::string messageStart;
};

std::vector<CheckCase> checkCases() {
    std::vector<CheckCase> rows;
    auto row = [&rows](std::string name, auto change, std::string message) {
        DictationLayout layout = withTone();
        change(layout);
        rows.push_back({std::move(name), layout, std::move(message)});
    };
    row(
        "version 4", [](DictationLayout& s) { s.version = 4; }, "DCT File load error");
    row(
        "size one byte more", [](DictationLayout& s) { s.sizeDelta = 1; }, "DCT File is corrupt");
    row(
        "size one byte less", [](DictationLayout& s) { s.sizeDelta = -1; }, "DCT File is corrupt");
    row(
        "extra block as long as the file", [](DictationLayout& s) { s.version = 3, s.extraLength = 1 << 20; },
        "DCT File is corrupt");
    row(
        "notes longer than the file", [](DictationLayout& s) { s.notesLength = 1 << 24; },
        "Unable to load dct file because of file corruption (notes error).");
    row(
        "attachment larger than the file",
        [](DictationLayout& s) {
            s.flags = 0x4, s.attachments = {{"big", {}, 1 << 24}};
        },
        "Unable to load dct file because of file corruption (attachment too large).");
    row(
        "zero channels", [](DictationLayout& s) { s.channels = 0; },
        "Unable to load dct file because of file corruption (zero channels error). Please ask the dictator to "
        "send it again.");
    row(
        "encrypted version 2", [](DictationLayout& s) { s.version = 2, s.flags = 0x2; },
        "You cannot load encrypted files with this software.");
    row(
        "encrypted version 3", [](DictationLayout& s) { s.version = 3, s.flags = 0x6; },
        "You cannot load encrypted files with this software.");
    return rows;
}

TEST(DictationLoader, EveryFailedCheckShowsItsMessageAndGivesTwo) {
    for (const CheckCase& row : checkCases()) {
        Loaded loaded = load(test::buildDictation(row.layout));
        EXPECT_EQ(loaded.result, 2) << row.name;
        ASSERT_EQ(loaded.prompts.shown.size(), 1u) << row.name;
        EXPECT_EQ(loaded.prompts.shown[0].text.rfind(row.messageStart, 0), 0u)
            << row.name << ": " << loaded.prompts.shown[0].text;
        EXPECT_TRUE(loaded.target.empty()) << row.name;
    }
}

TEST(DictationLoader, EncryptionFlagOfVersionOneIsNotLookedAt) {
    DictationLayout layout = withTone();
    layout.flags = 0x2;
    Loaded loaded = load(test::buildDictation(layout));
    EXPECT_EQ(loaded.result, 0);
    EXPECT_EQ(loaded.target, toneWav());
}

TEST(DictationLoader, TruncatedContainersAreCorruptAtEveryCut) {
    DictationLayout layout = withTone();
    layout.version = 3;
    layout.flags = 0x4;
    layout.attachments = {{"a", {1, 2, 3}}};
    const std::vector<uint8_t> whole = test::buildDictation(layout);
    const size_t audioStart = whole.size() - toneWav().size();
    for (size_t cut = 0; cut < audioStart; cut += 7) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        for (int i = 0; i < 4 && part.size() >= 6; ++i) part[2 + i] = static_cast<uint8_t>(cut >> (8 * i));
        Loaded loaded = load(part);
        EXPECT_EQ(loaded.result, 2) << "cut at " << cut;
        ASSERT_EQ(loaded.prompts.shown.size(), 1u) << "cut at " << cut;
    }
}

TEST(DictationLoader, CancelBetweenPiecesGivesOne) {
    DictationLayout layout;
    layout.audio.assign(200000, 0x11);
    Loaded loaded = load(test::buildDictation(layout), 2);
    EXPECT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.target.size(), 32768u) << "one piece was copied before the cancel";
}

TEST(DictationLoader, MissingSourceGivesTwoWithoutMessage) {
    test::RecordingProgress progress;
    test::DecliningPrompts prompts;
    EXPECT_EQ(loadDictationFile(progress, prompts, "/nonexistent/a.dct", (test::freshDir("x") / "T.wav").string()), 2);
    EXPECT_TRUE(prompts.shown.empty());
}

}  // namespace
}  // namespace sondel
