#include "project/project.h"

#include <gtest/gtest.h>

namespace sondel {
namespace {

struct RecordingListener : ProjectListener {
    std::vector<std::string> events;
    void trackAdded(Track& t) override {
        t.name = kUntitledTrack;
        events.push_back("track+");
    }
    void trackRemoved(int n) override { events.push_back("track-" + std::to_string(n)); }
    void clipInserted(Clip& c, bool muted) override { events.push_back("clip+" + c.name + (muted ? "(muted)" : "")); }
    void clipRemoved(Clip& c) override { events.push_back("clip-" + c.name); }
    void setMixLength(int32_t ms) override { events.push_back("length " + std::to_string(ms)); }
};

std::unique_ptr<Clip> clipAt(const std::string& name, int32_t start, int32_t rate = 44100, int32_t frames = 0) {
    auto c = std::make_unique<Clip>();
    c->name = name;
    c->start = start;
    c->audio.sampleRate = rate;
    if (frames) c->audio.segments.push_back(AudioSegment::silence(frames));
    return c;
}

std::vector<std::string> clipNames(const Project& p) {
    std::vector<std::string> names;
    for (const auto& c : p.clips) names.push_back(c->name);
    return names;
}

TEST(Project, NewRecordsHaveTheirDefaults) {
    Clip clip;
    EXPECT_EQ(clip.audio.sampleRate, 44100);
    EXPECT_EQ(clip.audio.channels, 1);
    EXPECT_EQ(clip.colors[4].color, 0x11FFFFu);
    EXPECT_STREQ(clip.colors[0].label, "Not Selected Wave");
    Track track;
    EXPECT_EQ(track.levelLeft, 0);
    EXPECT_TRUE(track.name.empty());
    EXPECT_EQ(track.recordInput.inputChannel, 0);
}

TEST(Project, InsertClipKeepsStartOrderAndPutsTiesAfter) {
    Project p;
    RecordingListener listener;
    p.listener = &listener;
    p.addTrack();
    p.addTrack().mute = true;
    p.insertClip(clipAt("b", 1000), 0);
    p.insertClip(clipAt("a", 0), 0);
    p.insertClip(clipAt("b2", 1000), 1);
    p.insertClip(clipAt("c", 5000, 44100, 44100 * 3), 0);
    EXPECT_EQ(clipNames(p), (std::vector<std::string>{"a", "b", "b2", "c"}));
    EXPECT_EQ(listener.events, (std::vector<std::string>{"track+", "track+", "clip+b", "clip+a", "clip+b2(muted)",
                                                         "length 13000", "clip+c"}));
    EXPECT_EQ(p.tracks[0]->name, kUntitledTrack);
}

TEST(Project, InsertClipIntoAnUnsortedListGoesAfterTheLastEarlierClip) {
    Project p;
    p.addTrack();
    p.insertClip(clipAt("x", 5), 0);
    p.insertClip(clipAt("y", 9), 0);
    p.clips[1]->start = 1;  // moved without re-sorting
    p.insertClip(clipAt("z", 7), 0);
    EXPECT_EQ(clipNames(p), (std::vector<std::string>{"x", "y", "z"}));
    p.insertClip(clipAt("w", 3), 0);  // earlier than the first clip: the head
    EXPECT_EQ(clipNames(p), (std::vector<std::string>{"w", "x", "y", "z"}));
    p.sortClips();
    EXPECT_EQ(clipNames(p), (std::vector<std::string>{"y", "w", "x", "z"}));
}

TEST(Project, RemovingATrackRemovesItsClipsAndRenumbersTheRest) {
    Project p;
    for (int i = 0; i < 3; ++i) p.addTrack();
    for (int t = 0; t < 3; ++t) p.insertClip(clipAt("t" + std::to_string(t), t * 10), t);
    p.removeTrack(0);
    ASSERT_EQ(p.clipCount(), 2);
    EXPECT_EQ(p.clips[0]->name, "t1");
    EXPECT_EQ(p.clips[0]->trackNumber, 0);
    EXPECT_EQ(p.clips[1]->trackNumber, 1);
    EXPECT_EQ(p.trackCount(), 2);
}

TEST(Project, MixRateLengthAndChannelNeed) {
    Project empty;
    EXPECT_EQ(empty.mixRate(), 8000);
    EXPECT_EQ(empty.mixLengthMs(), 0);
    EXPECT_EQ(empty.channelNeed(), 1);

    Project p;
    p.addTrack();
    p.insertClip(clipAt("low", 0, 8000, 8000), 0);
    p.insertClip(clipAt("high", 250, 44100, 44100), 0);
    EXPECT_EQ(p.mixRate(), 44100);
    EXPECT_EQ(p.mixLengthMs(), 1250);
    p.clips[0]->offset = 100;
    EXPECT_EQ(clipLength(*p.clips[0]), 900);
    EXPECT_EQ(p.channelNeed(), 1);
    p.clips[0]->fadePoints.push_back({FadePoint::kPan, 10, 0, -3});
    EXPECT_EQ(p.clips[0]->channelNeed(), 2);
    EXPECT_EQ(p.channelNeed(), 2);
    p.clips[0]->fadePoints.clear();
    p.tracks[0]->levelRight = -1;
    EXPECT_EQ(p.channelNeed(), 2);
}

TEST(Project, FadePointsInsertAfterEqualTimesAndSortStably) {
    std::vector<FadePoint> points;
    insertFadePoint(points, {0, 100, 1, 1});
    insertFadePoint(points, {0, 50, 2, 2});
    insertFadePoint(points, {1, 100, 3, 3});
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].levelLeft, 2);
    EXPECT_EQ(points[2].levelLeft, 3);
    points[0].time = 200;
    sortFadePoints(points);
    EXPECT_EQ(points[0].levelLeft, 1);
    EXPECT_EQ(points[1].levelLeft, 3);
    EXPECT_EQ(points[2].levelLeft, 2);
}

}  // namespace
}  // namespace sondel
