#include "project/project_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "devices/sound_devices.h"
#include "mix/project_mix.h"
#include "project/clip_store.h"
#include "project/effect_slot.h"
#include "project/parameter_bag.h"
#include "project/project_file_records.h"
#include "recording_hosts.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::RecordingPrompts;

// Records what a job shows; cancels at pump number cancelAt (0: never), optionally pausing at each pump.
struct RecordingProgress : Progress {
    std::vector<std::string> details;
    std::vector<double> fractions;
    int pumps = 0;
    int cancelAt = 0;
    std::chrono::microseconds pause{0};
    void setLine(int line, const std::string& text) override {
        if (line == 1) details.push_back(text);
    }
    void setFraction(double f) override { fractions.push_back(f); }
    bool pumpMessages() override {
        std::this_thread::sleep_for(pause);
        return ++pumps == cancelAt;
    }
    bool waitPumping(int) override { return false; }
};

// The bytes of a String as the format writes it, stated independently of the writer.
Bytes stringBytes(const std::string& text) {
    Bytes out;
    if (text.size() < 255) {
        out.push_back(static_cast<uint8_t>(text.size()));
    } else {
        out.push_back(0xFF);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(text.size() >> (8 * i)));
    }
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes le32(int32_t v) {
    Bytes out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::freshDir("projfile");
        store_ = test::freshDir("projfile-store");
        initClipStore(store_.string());
    }

    fs::path path(const std::string& name) const { return dir_ / name; }

    std::set<std::string> storeFiles() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(store_)) names.insert(e.path().filename().string());
        return names;
    }

    std::set<std::string> folderFiles() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }

    static ClipAudio audioOf(const std::vector<int32_t>& samples, int channels, int32_t rate) {
        ClipAudio audio;
        AudioSinkPtr sink = createClipAudioWriter(audio, rate, channels);
        const int frames = static_cast<int>(samples.size()) / channels;
        for (int done = 0; done < frames; done += kBlockFrames)
            sink->write(samples.data() + static_cast<size_t>(done) * channels, std::min(kBlockFrames, frames - done));
        return audio;
    }

    static std::vector<int32_t> samplesOf(const ClipAudio& audio) {
        AudioSourcePtr reader = openClipAudioReader(audio);
        std::vector<int32_t> out(static_cast<size_t>(reader->length()) * audio.channels);
        for (int done = 0; done < reader->length(); done += kBlockFrames)
            reader->read(out.data() + static_cast<size_t>(done) * audio.channels,
                         std::min(kBlockFrames, reader->length() - done));
        return out;
    }

    static Clip& addClip(Project& p, const std::string& name, int track, int32_t start, ClipAudio audio) {
        auto clip = std::make_unique<Clip>();
        clip->name = name;
        clip->start = start;
        clip->audio = std::move(audio);
        return p.insertClip(std::move(clip), track);
    }

    int save(Project& p, const fs::path& to) { return saveProject(p, to.string(), progress_, prompts_); }
    int load(Project& p, const fs::path& from) { return loadProject(p, from.string(), progress_, prompts_); }

    // The project of the byte-exact test: one track with one effect, one clip with one fade point.
    static void buildSmallProject(Project& p) {
        Track& t = p.addTrack();
        t.name = "T";
        t.mute = true;
        t.levelLeft = -3;
        t.levelRight = 5;
        t.recordLevel = -10;
        t.recordInput.inputChannel = 2;
        t.number = 7;
        EffectSlot slot;
        slot.params.set("type", "Echo");
        slot.params.set("V", "a&b=c d");
        slot.slotId = 42;
        t.effects.push_back(slot);
        Clip& c = addClip(p, "C", 0, 1500, audioOf({1, -2, 0x7FFFF, -524288}, 2, 8000));
        c.locked = true;
        c.offset = 20;
        c.fadePoints.push_back({FadePoint::kVolume, 100, -127, 0});
    }

    static Bytes smallProjectBytes() {
        const Bytes track = stringBytes("T") + Bytes{1, 0, 0xFD, 5, 0xF6} + stringBytes("[Default Sound In]") +
                            le32(2) + le32(7) + Bytes{1} + stringBytes("V=a%26b%3Dc%20d&type=Echo") + le32(42);
        const Bytes clip =
            stringBytes("C") + Bytes{1, 0} + le32(1500) + le32(20) + Bytes{1} + le32(100) + Bytes{0x81, 0};
        const Bytes audio = le32(8000) + Bytes{2} + le32(2) + le32(1) + le32(-2) + le32(0x7FFFF) + le32(-524288);
        return Bytes{1, 1} + track + Bytes{1} + clip + audio;
    }

    fs::path dir_, store_;
    RecordingProgress progress_;
    RecordingPrompts prompts_;
};

TEST_F(ProjectFile, EmptyProjectIsThreeBytesAndLoadsBack) {
    Project p;
    ASSERT_EQ(save(p, path("empty.sdpr")), kJobDone);
    EXPECT_EQ(test::readBytes(path("empty.sdpr")), (Bytes{1, 0, 0}));
    Project back;
    EXPECT_EQ(load(back, path("empty.sdpr")), kJobDone);
    EXPECT_EQ(back.trackCount() + back.clipCount(), 0);
    EXPECT_TRUE(prompts_.shown.empty());
}

TEST_F(ProjectFile, SmallProjectIsExactBytesAndReadsBackEveryStoredField) {
    Project p;
    buildSmallProject(p);
    ASSERT_EQ(save(p, path("small.sdpr")), kJobDone);
    EXPECT_EQ(test::readBytes(path("small.sdpr")), smallProjectBytes());

    Project back;
    ASSERT_EQ(load(back, path("small.sdpr")), kJobDone);
    ASSERT_EQ(back.trackCount(), 1);
    const Track& t = *back.tracks[0];
    EXPECT_EQ(t.name, "T");
    EXPECT_TRUE(t.mute);
    EXPECT_FALSE(t.solo);
    EXPECT_EQ(t.levelLeft, -3);
    EXPECT_EQ(t.levelRight, 5);
    EXPECT_EQ(t.recordLevel, -10);
    EXPECT_EQ(t.recordDeviceName, "[Default Sound In]");
    EXPECT_EQ(t.savedInputChannel, 2);
    // The device is found again by its name, with the line it recorded from.
    EXPECT_EQ(t.recordInput.deviceNumber, findInputDevice("[Default Sound In]"));
    EXPECT_EQ(t.recordInput.inputChannel, 2);
    EXPECT_EQ(t.number, 7);
    ASSERT_EQ(t.effects.size(), 1u);
    EXPECT_EQ(t.effects[0].params.get("V"), "a&b=c d");
    EXPECT_EQ(t.effects[0].params.get("type"), "Echo");
    EXPECT_EQ(t.effects[0].slotId, 42);
    EXPECT_TRUE(t.effects[0].enabled);

    ASSERT_EQ(back.clipCount(), 1);
    const Clip& c = *back.clips[0];
    EXPECT_EQ(c.name, "C");
    EXPECT_TRUE(c.locked);
    EXPECT_EQ(c.trackNumber, 0);
    EXPECT_EQ(c.start, 1500);
    EXPECT_EQ(c.offset, 20);
    EXPECT_EQ(c.fadePoints, (std::vector<FadePoint>{{FadePoint::kVolume, 100, -127, 0}}));
    EXPECT_EQ(c.audio.sampleRate, 8000);
    EXPECT_EQ(c.audio.channels, 2);
    ASSERT_EQ(c.audio.segments.size(), 1u);
    EXPECT_EQ(samplesOf(c.audio), (std::vector<int32_t>{1, -2, 0x7FFFF, -524288}));
    const Bytes file = smallProjectBytes();
    EXPECT_EQ(test::readBytes(audioFilePath(c.audio.segments[0].storeId())), Bytes(file.end() - 16, file.end()));
}

struct StringCase {
    std::string name;    // in memory
    std::string stored;  // the text the String holds
};

TEST_F(ProjectFile, StringsTakeTheirFormCutAtCharacterBoundariesAndReadBack) {
    const std::string e = "\xC3\xA9";  // é
    const std::vector<StringCase> cases = {
        {"", ""},
        {std::string(254, 'a'), std::string(254, 'a')},
        {std::string(255, 'a'), std::string(255, 'a')},
        {std::string(259, 'a'), std::string(259, 'a')},
        {std::string(300, 'a'), std::string(259, 'a')},
        {std::string(258, 'a') + e, std::string(258, 'a')},
        {"Gr" + e + "\xE2\x82\xAC", "Gr" + e + "\xE2\x82\xAC"},
        {"bad\xFFtext", "bad\xEF\xBF\xBDtext"},
        {std::string("cut\0here", 8), "cut"},
    };
    for (const StringCase& row : cases) {
        Project p;
        p.addTrack().name = row.name;
        ASSERT_EQ(save(p, path("s.sdpr")), kJobDone);
        const Bytes file = test::readBytes(path("s.sdpr"));
        const Bytes expected = stringBytes(row.stored);
        ASSERT_GE(file.size(), 2 + expected.size());
        EXPECT_EQ(Bytes(file.begin() + 2, file.begin() + 2 + static_cast<long>(expected.size())), expected)
            << row.name.size();
        Project back;
        ASSERT_EQ(load(back, path("s.sdpr")), kJobDone);
        EXPECT_EQ(back.tracks[0]->name, row.stored);
    }
}

// A file of one track whose name String is given as raw bytes.
Bytes fileWithTrackName(const Bytes& nameString) {
    return Bytes{1, 1} + nameString + Bytes{0, 0, 0, 0, 0} + stringBytes("") + le32(0) + le32(0) + Bytes{0, 0};
}

TEST_F(ProjectFile, LongStringsAreTakenUpTo519BytesAndTheRestSkipped) {
    struct Row {
        std::string text;
        std::string name;  // as read
    };
    const std::string e = "\xC3\xA9";
    const std::vector<Row> rows = {
        {std::string(600, 'x'), std::string(259, 'x')},
        {std::string(518, 'x') + e + "tail", std::string(259, 'x')},  // the 519-byte cut splits é
        {std::string(258, 'x') + e + "y", std::string(258, 'x')},     // é would end at byte 260
    };
    for (const Row& row : rows) {
        test::writeBytes(path("long.sdpr"), fileWithTrackName(stringBytes(row.text)));
        Project back;
        ASSERT_EQ(load(back, path("long.sdpr")), kJobDone) << row.text.size();
        EXPECT_EQ(back.tracks[0]->name, row.name);
    }
}

// A file of one track whose effects are given as their parameter texts (slot ids 1, 2, ...).
Bytes fileWithEffects(const std::vector<std::string>& params) {
    Bytes track = stringBytes("T") + Bytes{0, 0, 0, 0, 0} + stringBytes("") + le32(0) + le32(0) +
                  Bytes{static_cast<uint8_t>(params.size())};
    for (size_t i = 0; i < params.size(); ++i)
        track = track + stringBytes(params[i]) + le32(static_cast<int32_t>(i + 1));
    return Bytes{1, 1} + track + Bytes{0};
}

// Whatever opens can be saved again: parameters that the writer could not hold are not cut (that would
// change a value) but left out, with one message for all of them.
TEST_F(ProjectFile, EffectParametersAreKeptWholeOrLeftOutWithOneMessage) {
    const std::string escapedA = [] {
        std::string text;
        for (int i = 0; i < 96; ++i) text += "%41";  // 288 bytes that decode to 96 letters
        return text;
    }();
    const std::vector<std::string> params = {
        "type=Echo&Gain=50",
        "type=Echo&Text=" + std::string(250, '+'),        // 250 spaces, written as 750 bytes
        "type=Chorus&Text=" + escapedA,                   // longer than 259 in the file, short when written
        "type=Reverb&Text=" + std::string(600, 'x'),      // longer than the 519 bytes a reader takes
        "type=Flanger&Text=" + std::string(100, '\xFF'),  // raw bytes above 127, escaped when written
    };
    test::writeBytes(path("grown.sdpr"), fileWithEffects(params));
    Project loaded;
    ASSERT_EQ(load(loaded, path("grown.sdpr")), kJobDone);
    const std::vector<EffectSlot>& chain = loaded.tracks.at(0)->effects;
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0].params.get("Gain"), "50");
    EXPECT_EQ(chain[0].slotId, 1);
    EXPECT_EQ(chain[1].params.get("type"), "Chorus");
    EXPECT_EQ(chain[1].params.get("Text"), std::string(96, 'A'));
    EXPECT_EQ(chain[1].slotId, 3);
    ASSERT_EQ(prompts_.shown.size(), 1u);
    EXPECT_EQ(prompts_.shown[0].text,
              "3 effects of this project had parameters longer than a project file holds and were left out.");
    EXPECT_EQ(prompts_.shown[0].icon, PromptIcon::Warning);

    prompts_.shown.clear();
    ASSERT_EQ(save(loaded, path("saved.sdpr")), kJobDone);
    EXPECT_TRUE(prompts_.shown.empty());
    Project again;
    ASSERT_EQ(load(again, path("saved.sdpr")), kJobDone);
    ASSERT_EQ(again.tracks.at(0)->effects.size(), 2u);
    EXPECT_EQ(again.tracks[0]->effects[1].params.get("Text"), std::string(96, 'A'));
    EXPECT_TRUE(prompts_.shown.empty());
}

// The virtual input device is always the last of the list; a number past the list names no device.
TEST_F(ProjectFile, SavingRefreshesTheRecordDeviceName) {
    struct Row {
        int32_t deviceNumber;
        std::string name;
    };
    const int32_t virtualIn = static_cast<int32_t>(inputDeviceNames().size());
    const std::vector<Row> rows = {
        {0, "[Default Sound In]"}, {-3, "[Default Sound In]"}, {virtualIn, "Virtual Sound In"}, {virtualIn + 1, ""}};
    for (const Row& row : rows) {
        Project p;
        Track& t = p.addTrack();
        t.recordDeviceName = "stale";
        t.recordInput.deviceNumber = row.deviceNumber;
        ASSERT_EQ(save(p, path("d.sdpr")), kJobDone);
        EXPECT_EQ(t.recordDeviceName, row.name);
        Project back;
        ASSERT_EQ(load(back, path("d.sdpr")), kJobDone);
        EXPECT_EQ(back.tracks[0]->recordDeviceName, row.name);
    }
}

TEST_F(ProjectFile, RoundTripKeepsChainsSolosTrimsAndTheWholeAudioWithGainsAndSilence) {
    Project p;
    Track& voice = p.addTrack();
    voice.solo = true;
    voice.effects.push_back({decodeBag("type=Echo&Gain=20"), false, 3});
    voice.effects.push_back({decodeBag("type=Reverb&Level=30"), true, 9});
    Track& music = p.addTrack();
    music.mute = music.mutedBySolo = true;

    std::vector<int32_t> ramp(20000 * 2);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int32_t>(i * 13) - 200000;
    ClipAudio edited = audioOf(ramp, 2, 44100);
    const int32_t id = edited.segments[0].storeId();
    // Frames 0..9 at half gain, 5 frames of silence, then frames 100..19999 at unity.
    edited.segments = {AudioSegment(id, 10, kUnityGain / 2, 0), AudioSegment::silence(5),
                       AudioSegment(id, 19900, kUnityGain, 100)};
    std::vector<int32_t> expected;
    for (size_t i = 0; i < 20; ++i)
        expected.push_back(static_cast<int32_t>((static_cast<int64_t>(ramp[i]) * 256) >> 9));
    expected.insert(expected.end(), 10, 0);
    expected.insert(expected.end(), ramp.begin() + 200, ramp.end());

    Clip& trimmed = addClip(p, "trimmed", 0, 250, edited);
    trimmed.offset = 100;
    trimmed.fadePoints = {{FadePoint::kPan, 0, 0, -127}, {FadePoint::kVolume, 50, -6, -6}};
    addClip(p, "mono", 1, 0, audioOf({5, 6, 7}, 1, 196000));
    ASSERT_EQ(save(p, path("r.sdpr")), kJobDone);

    Project back;
    ASSERT_EQ(load(back, path("r.sdpr")), kJobDone);
    ASSERT_EQ(back.trackCount(), 2);
    EXPECT_TRUE(back.tracks[0]->solo);
    EXPECT_TRUE(back.tracks[1]->mute);
    EXPECT_FALSE(back.tracks[1]->mutedBySolo);
    ASSERT_EQ(back.tracks[0]->effects.size(), 2u);
    EXPECT_EQ(back.tracks[0]->effects[0].params.get("type"), "Echo");
    EXPECT_TRUE(back.tracks[0]->effects[0].enabled);  // not stored: a loaded slot is enabled
    EXPECT_EQ(back.tracks[0]->effects[0].slotId, 3);
    EXPECT_EQ(back.tracks[0]->effects[1].params.get("type"), "Reverb");
    EXPECT_EQ(back.tracks[0]->effects[1].params.get("Level"), "30");
    ASSERT_EQ(back.clipCount(), 2);
    EXPECT_EQ(back.clips[0]->name, "mono");
    EXPECT_EQ(samplesOf(back.clips[0]->audio), (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(back.clips[0]->audio.sampleRate, 196000);
    const Clip& t = *back.clips[1];
    EXPECT_EQ(t.offset, 100);
    EXPECT_EQ(clipLength(t), clipLength(trimmed));
    EXPECT_EQ(t.fadePoints,
              (std::vector<FadePoint>{{FadePoint::kVolume, 0, 0, -127}, {FadePoint::kVolume, 50, -6, -6}}));
    EXPECT_EQ(t.audio.totalFrames(), 19915);
    EXPECT_EQ(samplesOf(t.audio), expected);
    EXPECT_NE(t.audio.segments[0].storeId(), id);
}

std::vector<int32_t> mixOf(Project& project) {
    AudioSourcePtr mix = makeProjectMix(project);
    std::vector<int32_t> out(static_cast<size_t>(mix->length()) * mix->channels);
    for (int done = 0; done < mix->length(); done += kBlockFrames)
        mix->read(out.data() + static_cast<size_t>(done) * mix->channels, std::min(kBlockFrames, mix->length() - done));
    return out;
}

// Ids far above what the suite has handed out so far, so that only the load can move the counter past them.
TEST_F(ProjectFile, SlotsMadeAfterALoadNeverRepeatALoadedId) {
    const int32_t base = nextSlotId() + 1000;
    Project p;
    Track& t = p.addTrack();
    for (int32_t id : {base + 1, base + 3, base + 2}) t.effects.push_back({decodeBag("type=Echo"), true, id});
    ASSERT_EQ(save(p, path("ids.sdpr")), kJobDone);

    Project back;
    ASSERT_EQ(load(back, path("ids.sdpr")), kJobDone);
    // The next slot made, by the chain dialog or anyone, is numbered past every loaded one.
    EXPECT_GT(nextSlotId(), base + 3);
}

TEST_F(ProjectFile, ALoadedProjectMixesDownExactlyAsTheSavedOne) {
    Project p;
    Track& left = p.addTrack();
    left.levelRight = -6;
    left.effects.push_back({decodeBag("type=Echo&Gain=40&Delay=30"), true, 1});
    p.addTrack().effects.push_back({decodeBag("type=Reverb&Level=30&Delay=20"), true, 2});
    std::vector<int32_t> wave(3000 * 2);
    for (size_t i = 0; i < wave.size(); ++i) wave[i] = static_cast<int32_t>((i * 7919) % 200000) - 100000;
    Clip& stereo = addClip(p, "stereo", 0, 40, audioOf(wave, 2, 22050));
    stereo.offset = 10;
    stereo.fadePoints = {{FadePoint::kVolume, 0, -20, 0}, {FadePoint::kPan, 60, 0, -127}};
    addClip(p, "mono", 1, 0, audioOf(std::vector<int32_t>(wave.begin(), wave.begin() + 900), 1, 8000));
    const std::vector<int32_t> before = mixOf(p);
    ASSERT_GT(before.size(), 1000u);
    ASSERT_EQ(save(p, path("mix.sdpr")), kJobDone);
    Project back;
    ASSERT_EQ(load(back, path("mix.sdpr")), kJobDone);
    EXPECT_EQ(mixOf(back), before);
}

TEST_F(ProjectFile, JobsShowTheirDetailLinesStepsAndPumpAfterEveryBlock) {
    Project p;
    p.addTrack();
    p.addTrack();
    addClip(p, "a", 0, 0, audioOf(std::vector<int32_t>(kBlockFrames * 2 + 1), 1, 8000));
    addClip(p, "b", 1, 0, audioOf({1}, 1, 8000));
    ASSERT_EQ(save(p, path("j.sdpr")), kJobDone);
    EXPECT_EQ(progress_.details, (std::vector<std::string>{"Saving Tracks", "Saving Clips"}));
    EXPECT_EQ(progress_.fractions, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(progress_.pumps, 4);

    progress_ = {};
    Project back;
    ASSERT_EQ(load(back, path("j.sdpr")), kJobDone);
    EXPECT_EQ(progress_.details, (std::vector<std::string>{"Loading tracks"}));
    EXPECT_EQ(progress_.fractions, (std::vector<double>{0.5, 1.0, 0.0, 0.5, 1.0}));
    EXPECT_EQ(progress_.pumps, 4);
}

TEST_F(ProjectFile, CancelledSaveLeavesTheOldFileAndCancelledLoadAnEmptyProject) {
    Project p;
    buildSmallProject(p);
    addClip(p, "long", 0, 0, audioOf(std::vector<int32_t>(kBlockFrames * 3), 1, 8000));
    test::writeBytes(path("old.sdpr"), {1, 0, 0});
    progress_.cancelAt = 2;
    EXPECT_EQ(save(p, path("old.sdpr")), kJobFailed);
    EXPECT_EQ(test::readBytes(path("old.sdpr")), (Bytes{1, 0, 0}));
    EXPECT_EQ(folderFiles(), (std::set<std::string>{"old.sdpr"}));
    EXPECT_TRUE(prompts_.shown.empty());

    progress_ = {};
    ASSERT_EQ(save(p, path("full.sdpr")), kJobDone);
    const std::set<std::string> before = storeFiles();
    for (int cancelAt : {1, 2, 4}) {
        progress_ = {};
        progress_.cancelAt = cancelAt;
        Project back;
        EXPECT_EQ(load(back, path("full.sdpr")), kJobFailed);
        EXPECT_EQ(back.trackCount() + back.clipCount(), 0);
        EXPECT_EQ(storeFiles(), before);
    }
    EXPECT_TRUE(prompts_.shown.empty());
}

TEST_F(ProjectFile, ProjectsTheFormatCannotHoldAreRefusedBeforeAnythingIsWritten) {
    using Setup = void (*)(Project&);
    const std::vector<Setup> rows = {
        [](Project& p) {
            for (int i = 0; i < 256; ++i) p.addTrack();
        },
        [](Project& p) {
            for (int i = 0; i < 256; ++i) addClip(p, "c", 0, i, ClipAudio{});
        },
        [](Project& p) { p.tracks[0]->effects.resize(128); },
        [](Project& p) {
            p.tracks[0]->effects.push_back({decodeBag("type=Echo&Text=" + std::string(250, 'x')), true, 0});
        },
        [](Project& p) { addClip(p, "c", 0, 0, ClipAudio{}).fadePoints.resize(256); },
        [](Project& p) {
            addClip(p, "c", 0, 0, ClipAudio{196001, 1, {}});
        },
        [](Project& p) {
            addClip(p, "c", 0, 0, ClipAudio{8000, 3, {}});
        },
        [](Project& p) {  // placed directly: the model's own length arithmetic would overflow
            auto far = std::make_unique<Clip>();
            far->start = INT32_MAX;
            far->audio = ClipAudio{8000, 1, {AudioSegment::silence(8000)}};
            p.clips.push_back(std::move(far));
        },
    };
    test::writeBytes(path("keep.sdpr"), {1, 0, 0});
    {
        Project p;
        for (int i = 0; i < 256; ++i) p.addTrack();
        save(p, path("keep.sdpr"));
        EXPECT_EQ(prompts_.shown.at(0).text,
                  "The project cannot be saved: it has 256 tracks, and a project file holds at most 255.");
    }
    for (const Setup& setup : rows) {
        Project p;
        p.addTrack();
        setup(p);
        prompts_.shown.clear();
        EXPECT_EQ(save(p, path("keep.sdpr")), kJobFailed);
        ASSERT_EQ(prompts_.shown.size(), 1u);
        EXPECT_EQ(prompts_.shown[0].text.rfind("The project cannot be saved: ", 0), 0u) << prompts_.shown[0].text;
        EXPECT_EQ(prompts_.shown[0].title, "Error");
        EXPECT_EQ(test::readBytes(path("keep.sdpr")), (Bytes{1, 0, 0}));
        EXPECT_EQ(folderFiles(), (std::set<std::string>{"keep.sdpr"}));
    }
    // The limits themselves are storable.
    Project most;
    most.addTrack().effects.resize(127);
    addClip(most, "c", 0, 0, ClipAudio{1, 2, {}}).fadePoints.resize(255);
    EXPECT_EQ(save(most, path("most.sdpr")), kJobDone);
    Project back;
    EXPECT_EQ(load(back, path("most.sdpr")), kJobDone);
    EXPECT_EQ(back.tracks[0]->effects.size(), 127u);
    EXPECT_EQ(back.clips[0]->fadePoints.size(), 255u);
}

TEST_F(ProjectFile, FilesThatCannotBeOpenedGiveTheirMessages) {
    Project p;
    EXPECT_EQ(save(p, dir_ / "missing" / "x.sdpr"), kJobFailed);
    fs::create_directory(path("folder.sdpr"));
    EXPECT_EQ(save(p, path("folder.sdpr")), kJobFailed);
    EXPECT_EQ(load(p, path("none.sdpr")), kJobFailed);
    EXPECT_EQ(load(p, path("folder.sdpr")), kJobFailed);
    ASSERT_EQ(prompts_.shown.size(), 4u);
    EXPECT_EQ(prompts_.shown[0].text,
              "Cannot open the file \"" + (dir_ / "missing" / "x.sdpr").string() + "\" for writing.");
    EXPECT_EQ(prompts_.shown[1].text, "Cannot open the file \"" + path("folder.sdpr").string() + "\" for writing.");
    EXPECT_EQ(prompts_.shown[2].text, "Cannot open the file \"" + path("none.sdpr").string() + "\" for reading.");
    for (const test::Shown& m : prompts_.shown) {
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, PromptIcon::Warning);
    }
}

TEST_F(ProjectFile, SavingReplacesTheFileBehindALinkAndKeepsItsPermissions) {
    Project p;
    test::writeBytes(path("real.sdpr"), {9});
    fs::permissions(path("real.sdpr"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.sdpr", path("link.sdpr"));
    ASSERT_EQ(save(p, path("link.sdpr")), kJobDone);
    EXPECT_TRUE(fs::is_symlink(path("link.sdpr")));
    EXPECT_EQ(test::readBytes(path("real.sdpr")), (Bytes{1, 0, 0}));
    EXPECT_EQ(fs::status(path("real.sdpr")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A valid file with one track (one effect) and two clips, the second on track 0 with stereo audio.
Bytes referenceFile() {
    const Bytes track = stringBytes("T") + Bytes{0, 0, 0, 0, 0} + stringBytes("") + le32(0) + le32(0) + Bytes{1} +
                        stringBytes("type=Echo") + le32(1);
    const Bytes clip1 = stringBytes("A") + Bytes{0, 0} + le32(0) + le32(0) + Bytes{0} + le32(8000) + Bytes{1} +
                        le32(2) + le32(10) + le32(20);
    const Bytes clip2 = stringBytes("B") + Bytes{0, 0} + le32(5) + le32(0) + Bytes{1} + le32(0) + Bytes{0, 0} +
                        le32(8000) + Bytes{2} + le32(1) + le32(-1) + le32(1);
    return Bytes{1, 1} + track + Bytes{2} + clip1 + clip2;
}

TEST_F(ProjectFile, CorruptFilesFailWithTheFileErrorAndLeaveNothingBehind) {
    const Bytes good = referenceFile();
    {
        test::writeBytes(path("good.sdpr"), good);
        Project p;
        ASSERT_EQ(load(p, path("good.sdpr")), kJobDone);
        ASSERT_EQ(p.clipCount(), 2);
    }
    const size_t clip1 = 2 + 2 + 5 + 1 + 8 + 1 + 10 + 4 + 1;  // offset of the first clip's name
    const size_t audio1 = clip1 + 2 + 2 + 8 + 1;              // its ClipAudioRecord
    struct Row {
        const char* what;
        Bytes bytes;
    };
    auto patchedFrom = [](Bytes b, size_t at, const Bytes& with) {
        std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    auto patched = [&](size_t at, const Bytes& with) { return patchedFrom(good, at, with); };
    std::vector<Row> rows = {
        {"empty", {}},
        {"version 2", patched(0, {2})},
        {"version 0", patched(0, {0})},
        {"huge long string", patched(2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"string past the end", patched(2, {200})},
        {"two tracks declared", patched(1, {2})},
        {"three clips declared", patched(clip1 - 1, {3})},
        {"128 effects", patched(2 + 2 + 5 + 1 + 8, {0x80})},
        {"rate 0", patched(audio1, le32(0))},
        {"rate 196001", patched(audio1, le32(196001))},
        {"rate negative", patched(audio1, le32(-8000))},
        {"0 channels", patched(audio1 + 4, {0})},
        {"3 channels", patched(audio1 + 4, {3})},
        {"negative frames", patched(audio1 + 5, le32(-1))},
        {"huge frames", patched(audio1 + 5, le32(INT32_MAX))},
        {"frames past the end", patched(audio1 + 5, le32(12))},
        {"offset below the times", patched(clip1 + 8, le32(INT32_MIN))},
        {"end beyond the times", patchedFrom(patched(audio1, le32(1)), clip1 + 4, le32(INT32_MAX - 1000))},
    };
    for (size_t cut = 1; cut < good.size(); ++cut)
        rows.push_back({"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
    const std::set<std::string> before = storeFiles();
    for (const Row& row : rows) {
        test::writeBytes(path("bad.sdpr"), row.bytes);
        Project p;
        prompts_.shown.clear();
        EXPECT_EQ(load(p, path("bad.sdpr")), kJobFailed) << row.what << " " << row.bytes.size();
        EXPECT_EQ(p.trackCount() + p.clipCount(), 0) << row.what;
        ASSERT_EQ(prompts_.shown.size(), 1u) << row.what;
        EXPECT_EQ(prompts_.shown[0].text, kFileCorrupted);
        EXPECT_EQ(prompts_.shown[0].title, "File Error");
        EXPECT_EQ(prompts_.shown[0].icon, PromptIcon::Error);
        EXPECT_EQ(storeFiles(), before) << row.what;
    }
}

TEST_F(ProjectFile, TextThatIsNotUtf8LoadsWithEachBadByteReplaced) {
    const std::string bad = "\xEF\xBF\xBD";
    struct Row {
        Bytes nameString;
        std::string name;
    };
    const std::vector<Row> rows = {
        {{1, 0xFF}, bad},
        {{3, 'a', 0xFF, 'b'}, "a" + bad + "b"},
        {{3, 0xED, 0xA0, 0x80}, bad + bad + bad},  // a surrogate
        {{2, 0xC0, 0x80}, bad + bad},              // an overlong zero
        {{1, 0xC3}, bad},                          // a character cut short
        {{3, 0xC3, 0xA9, 0x80}, "\xC3\xA9" + bad},
    };
    for (const Row& row : rows) {
        test::writeBytes(path("text.sdpr"), fileWithTrackName(row.nameString));
        Project back;
        ASSERT_EQ(load(back, path("text.sdpr")), kJobDone);
        EXPECT_EQ(back.tracks.at(0)->name, row.name);
    }
}

// The reference file with its only track plain (levels 0/0, no effect) and the first clip on track
// clipTrack, so a clip on a missing track can be compared with the same clip on a track at 0/0.
Bytes plainTrackFile(uint8_t clipTrack) {
    const Bytes track =
        stringBytes("T") + Bytes{0, 0, 0, 0, 0} + stringBytes("[Default Sound In]") + le32(0) + le32(0) + Bytes{0};
    constexpr int kFrames = 160;  // 20 ms
    Bytes clip =
        stringBytes("A") + Bytes{0, clipTrack} + le32(0) + le32(0) + Bytes{0} + le32(8000) + Bytes{1} + le32(kFrames);
    for (int f = 0; f < kFrames; ++f) clip = clip + le32((f % 16 - 8) * 20000);
    return Bytes{1, 1} + track + Bytes{1} + clip;
}

TEST_F(ProjectFile, AClipOnAMissingTrackLoadsMixesAtLevelsZeroAndSavesAsLoaded) {
    test::writeBytes(path("missing.sdpr"), plainTrackFile(1));
    test::writeBytes(path("present.sdpr"), plainTrackFile(0));
    Project missing, present;
    ASSERT_EQ(load(missing, path("missing.sdpr")), kJobDone);
    ASSERT_EQ(load(present, path("present.sdpr")), kJobDone);
    ASSERT_EQ(missing.clipCount(), 1);
    EXPECT_EQ(missing.clips[0]->trackNumber, 1);
    const std::vector<int32_t> mixed = mixOf(missing);
    EXPECT_EQ(mixed, mixOf(present));
    EXPECT_NE(mixed, std::vector<int32_t>(mixed.size(), 0));
    ASSERT_EQ(save(missing, path("again.sdpr")), kJobDone);
    EXPECT_EQ(test::readBytes(path("again.sdpr")), plainTrackFile(1));
}

TEST_F(ProjectFile, BytesAfterTheLastClipAreIgnored) {
    test::writeBytes(path("trailing.sdpr"), referenceFile() + Bytes{0, 7, 0xFF, 1});
    Project back;
    ASSERT_EQ(load(back, path("trailing.sdpr")), kJobDone);
    EXPECT_EQ(back.clipCount(), 2);
    EXPECT_EQ(samplesOf(back.clips[1]->audio), (std::vector<int32_t>{-1, 1}));
}

TEST_F(ProjectFile, KillingASaveNeverDamagesThePreviousFile) {
    Project p;
    p.addTrack();
    addClip(p, "big", 0, 0, audioOf(std::vector<int32_t>(4 << 20, 7), 2, 44100));
    Project small;
    buildSmallProject(small);
    ASSERT_EQ(save(small, path("song.sdpr")), kJobDone);
    const Bytes old = test::readBytes(path("song.sdpr"));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RecordingProgress slow;
        slow.pause = std::chrono::milliseconds(2);
        RecordingPrompts quiet;
        _exit(saveProject(p, path("song.sdpr").string(), slow, quiet));
    }
    // Wait until the new file beside the old one has grown, then kill the saving process.
    bool growing = false;
    for (int i = 0; i < 5000 && !growing; ++i) {
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().extension() == ".saving" && fs::file_size(e.path()) > (1u << 20)) growing = true;
        if (!growing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(growing);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(test::readBytes(path("song.sdpr")), old);
    Project back;
    EXPECT_EQ(load(back, path("song.sdpr")), kJobDone);
    EXPECT_EQ(back.clipCount(), 1);
    // The next save onto the file removes what the killed one left beside it.
    ASSERT_EQ(folderFiles().size(), 2u);
    ASSERT_EQ(save(small, path("song.sdpr")), kJobDone);
    EXPECT_EQ(folderFiles(), (std::set<std::string>{"song.sdpr"}));
}

}  // namespace
}  // namespace sondel
