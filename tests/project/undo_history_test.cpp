#include "project/undo_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "project/clip_store.h"
#include "test_support.h"

namespace sondel {
namespace {

namespace fs = std::filesystem;

class UndoHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = test::freshDir("undo-store");
        initClipStore(store_.string());
    }

    // Three frames of mono audio in a new store file, each sample equal to value.
    static ClipAudio audioOf(int32_t value) {
        ClipAudio audio;
        AudioSinkPtr sink = createClipAudioWriter(audio, 8000, 1);
        const int32_t frames[3] = {value, value, value};
        sink->write(frames, 3);
        return audio;
    }

    static std::vector<int32_t> samplesOf(const ClipAudio& audio) {
        AudioSourcePtr reader = openClipAudioReader(audio);
        std::vector<int32_t> out(static_cast<size_t>(reader->length()) * audio.channels);
        reader->read(out.data(), reader->length());
        return out;
    }

    Clip& addClip(const std::string& name, int track, int32_t start, ClipAudio audio) {
        auto clip = std::make_unique<Clip>();
        clip->name = name;
        clip->start = start;
        clip->audio = std::move(audio);
        return project_.insertClip(std::move(clip), track);
    }

    std::vector<std::string> clipNames() const {
        std::vector<std::string> names;
        for (const auto& c : project_.clips) names.push_back(c->name);
        return names;
    }

    size_t storeFileCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(store_), fs::directory_iterator()));
    }

    fs::path store_;
    Project project_;
};

TEST_F(UndoHistoryTest, RightAfterTheStartUpSnapshotUndoAndRedoDoNothing) {
    UndoHistory history(project_);
    history.undo();  // before any snapshot
    EXPECT_EQ(history.current(), 0);
    for (int i = 0; i < 6; ++i) project_.addTrack();
    addClip("kept", 0, 0, audioOf(1));
    history.takeSnapshot();
    EXPECT_FALSE(history.canUndoRedo());
    history.undo();
    history.redo();
    EXPECT_EQ(history.current(), 1);
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"kept"}));
}

TEST_F(UndoHistoryTest, UndoAndRedoOfALoadAndOfADeletion) {
    UndoHistory history(project_);
    project_.addTrack();
    history.takeSnapshot();  // start-up
    addClip("loaded", 0, 100, audioOf(7));
    history.takeSnapshot();  // after loading
    EXPECT_TRUE(history.canUndoRedo());

    history.undo();
    EXPECT_TRUE(project_.clips.empty());
    history.redo();
    ASSERT_EQ(clipNames(), (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(samplesOf(project_.clips[0]->audio), (std::vector<int32_t>{7, 7, 7}));

    history.takeSnapshot();  // before deleting
    project_.removeClip(*project_.clips[0]);
    history.undo();
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"loaded"}));
    history.redo();  // the deletion itself is not redone
    EXPECT_EQ(clipNames(), (std::vector<std::string>{"loaded"}));
    history.redo();  // past the newest snapshot
    EXPECT_EQ(history.current(), 3);
}

TEST_F(UndoHistoryTest, TheThirtiethSnapshotWrapsTheRingAndUndoCyclesWithoutEnd) {
    UndoHistory history(project_);
    project_.addTrack();
    // Before snapshot k the project holds k - 1 clips.
    for (int k = 1; k <= 30; ++k) {
        history.takeSnapshot();
        addClip("c" + std::to_string(k), 0, k, ClipAudio{});
    }
    EXPECT_EQ(history.current(), 1);
    EXPECT_TRUE(history.wrapped());
    EXPECT_EQ(history.newest(), UndoHistory::kCapacity + 1);
    history.undo();  // index 29 holds snapshot 29
    EXPECT_EQ(history.current(), 29);
    EXPECT_EQ(project_.clipCount(), 28);
    history.redo();  // index 1 now holds snapshot 30, not the start-up one
    EXPECT_EQ(project_.clipCount(), 29);
    history.redo();
    EXPECT_EQ(history.current(), 2);
    EXPECT_EQ(project_.clipCount(), 1);
    for (int i = 0; i < 29; ++i) history.undo();
    EXPECT_EQ(history.current(), 2);
    EXPECT_EQ(project_.clipCount(), 1);
}

TEST_F(UndoHistoryTest, UndoingATrackDeletionBringsBackItsClipsAndAnEmptyTrack) {
    UndoHistory history(project_);
    for (const char* name : {"A", "B", "C"}) project_.addTrack().name = name;
    project_.tracks[1]->effects.resize(2);
    addClip("on A", 0, 0, audioOf(1));
    addClip("on B", 1, 10, audioOf(2));
    addClip("on C", 2, 20, audioOf(3));
    history.takeSnapshot();  // after loading the clips
    history.takeSnapshot();  // before deleting track B
    project_.removeTrack(1);
    ASSERT_EQ(project_.trackCount(), 2);

    history.undo();
    ASSERT_EQ(project_.trackCount(), 3);
    EXPECT_EQ(project_.tracks[1]->name, "C");  // settings stay with the track now at that position
    EXPECT_EQ(project_.tracks[2]->name, kUntitledTrack);
    ASSERT_EQ(clipNames(), (std::vector<std::string>{"on A", "on B", "on C"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(project_.clips[i]->trackNumber, i);
        EXPECT_EQ(samplesOf(project_.clips[i]->audio), (std::vector<int32_t>(3, i + 1)));
    }
}

// What a restored project must look like: each clip's name, place and samples, and the track count.
struct ProjectState {
    std::vector<std::tuple<std::string, int32_t, int, std::vector<int32_t>>> clips;
    int tracks;
    bool operator==(const ProjectState&) const = default;
};

TEST_F(UndoHistoryTest, ALongRandomSequenceNeverLeaksNorLosesAStoreFile) {
    std::set<int32_t> idsSeen;
    {
        UndoHistory history(project_);
        std::map<int, ProjectState> taken;  // by snapshot index
        auto state = [&] {
            ProjectState s{{}, project_.trackCount()};
            for (const auto& c : project_.clips)
                s.clips.emplace_back(c->name, c->start, c->trackNumber, samplesOf(c->audio));
            return s;
        };
        std::mt19937 random(20240611);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        project_.addTrack();
        project_.addTrack();
        int made = 0;
        int restores = 0;
        for (int step = 0; step < 3000; ++step) {
            const int op = pick(9);
            const int clips = project_.clipCount();
            const size_t filesBefore = storeFileCount();
            const int before = history.current();
            if (op == 0 || clips == 0) {
                ++made;
                addClip("n" + std::to_string(made), pick(project_.trackCount()), pick(1000), audioOf(made));
            } else if (op == 1) {
                const Clip& source = *project_.clips[static_cast<size_t>(pick(clips))];
                addClip(source.name + "'", source.trackNumber, pick(1000), source.audio);
            } else if (op == 2) {
                project_.removeClip(*project_.clips[static_cast<size_t>(pick(clips))]);
            } else if (op == 3) {
                deleteRange(project_.clips[static_cast<size_t>(pick(clips))]->audio, 0, 1);
            } else if (op == 4) {
                if (project_.trackCount() < 4)
                    project_.addTrack();
                else
                    project_.removeTrack(pick(4));
            } else if (op == 5 || op == 6) {
                history.takeSnapshot();
                taken[history.current()] = state();
                EXPECT_LE(storeFileCount(), filesBefore) << "a snapshot never copies audio";
            } else {
                op == 7 ? history.undo() : history.redo();
                if (history.current() != before) {
                    const ProjectState expected = taken.at(history.current());
                    ProjectState now = state();
                    EXPECT_GE(now.tracks, expected.tracks);
                    now.tracks = expected.tracks;
                    ASSERT_EQ(now, expected) << "step " << step;
                    ++restores;
                }
                EXPECT_LE(storeFileCount(), filesBefore) << "a restore never copies audio";
            }
            for (const auto& c : project_.clips)
                for (const AudioSegment& s : c->audio.segments) {
                    if (s.isSilence()) continue;
                    idsSeen.insert(s.storeId());
                    ASSERT_TRUE(fs::exists(audioFilePath(s.storeId()))) << "step " << step;
                    ASSERT_GE(referenceCount(s.storeId()), 1);
                }
        }
        EXPECT_GT(restores, 300) << "the sequence restores often";
        project_.clear();
        EXPECT_GT(storeFileCount(), 0u) << "the history still holds audio";
    }
    EXPECT_EQ(storeFileCount(), 0u);
    for (int32_t id : idsSeen) EXPECT_EQ(referenceCount(id), 0) << id;
}

}  // namespace
}  // namespace sondel
