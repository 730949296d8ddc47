#include "commands/new_track.h"

#include <gtest/gtest.h>

#include "devices/sound_devices.h"

namespace sondel {
namespace {

// Remembers the record input a new track had when the listener heard of it.
struct InputListener : ProjectListener {
    std::vector<RecordInput> added;
    void trackAdded(Track& t) override { added.push_back(t.recordInput); }
    void trackRemoved(int) override {}
    void clipInserted(Clip&, bool) override {}
    void clipRemoved(Clip&) override {}
    void setMixLength(int32_t) override {}
};

// The machine's list holds no device of the preferred name (the test devices are ALSA's and the virtual
// ones), so the track records from the default device, and the listener already sees that input.
TEST(NewTrack, WithoutThePreferredDeviceRecordsFromTheDefaultOne) {
    ASSERT_EQ(findInputDevice(kPreferredRecordDevice), 0);
    Project p;
    InputListener listener;
    p.listener = &listener;
    p.addTrack().recordInput.deviceNumber = 5;
    Track& added = addTrackWithPreferredDevice(p);
    ASSERT_EQ(p.trackCount(), 2);
    EXPECT_EQ(&added, p.tracks[1].get());
    EXPECT_EQ(added.recordInput.deviceNumber, 0);
    EXPECT_EQ(added.recordInput.inputChannel, 0);
    ASSERT_EQ(listener.added.size(), 2u);
    EXPECT_EQ(listener.added[1].deviceNumber, 0);
}

}  // namespace
}  // namespace sondel
