// Turning a track's mute and solo over: the other switch never stays on with it, and the solo rule
// holds over the whole project at once.
#include "commands/track_switches.h"

#include <gtest/gtest.h>

namespace sondel {
namespace {

// A track's three flags. mutedBySolo marks a mute that came from another track's solo, as opposed
// to one the user set.
struct Switches {
    bool mute, solo, mutedBySolo;
};

enum class Press { Mute, Solo };

struct SwitchCase {
    const char* name;
    Switches before;
    Press press;
    Switches after;
    // Tells which switches changed, mute first and then solo, not their new state: "MuteOff"
    // reports {true, false} although mute ends up off.
    SwitchChanges reported;
};

class TrackSwitchToggle : public ::testing::TestWithParam<SwitchCase> {};

// Uses the overloads that take a single track, so no other track's solo has a say in the outcome.
TEST_P(TrackSwitchToggle, TurnsTheSwitchOverAndTheOtherOff) {
    const SwitchCase& c = GetParam();
    Track track;
    track.mute = c.before.mute;
    track.solo = c.before.solo;
    track.mutedBySolo = c.before.mutedBySolo;
    const SwitchChanges changes = c.press == Press::Mute ? toggleMute(track) : toggleSolo(track);
    EXPECT_EQ(track.mute, c.after.mute);
    EXPECT_EQ(track.solo, c.after.solo);
    EXPECT_EQ(track.mutedBySolo, c.after.mutedBySolo);
    EXPECT_EQ(changes, c.reported);
}

// Soloing a track muted by solo clears both mute flags and reports both switches. Pressing Mute on
// such a track also clears both flags, because here no project is given that could impose the mute
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackSwitchToggle,
    ::testing::Values(
        SwitchCase{"MuteOn", {false, false, false}, Press::Mute, {true, false, false}, {true, false}},
        SwitchCase{"MuteOff", {true, false, false}, Press::Mute, {false, false, false}, {true, false}},
        SwitchCase{"MuteOnASoloedTrack", {false, true, false}, Press::Mute, {true, false, false}, {true, true}},
        SwitchCase{"SoloOn", {false, false, false}, Press::Solo, {false, true, false}, {false, true}},
        SwitchCase{"SoloOff", {false, true, false}, Press::Solo, {false, false, false}, {false, true}},
        SwitchCase{"SoloOnAMutedTrack", {true, false, false}, Press::Solo, {false, true, false}, {true, true}},
        SwitchCase{"SoloOnATrackMutedBySolo", {true, false, true}, Press::Solo, {false, true, false}, {true, true}},
        SwitchCase{"MuteOwnedByTheUser", {true, false, true}, Press::Mute, {false, false, false}, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackSwitches, TheSoloRuleHoldsAfterEveryToggle) {
    Project project;
    for (int i = 0; i < 3; ++i) project.addTrack();
    // The references are taken once all three tracks have been added.
    Track &a = *project.tracks[0], &b = *project.tracks[1], &c = *project.tracks[2];
    // The user's mute on c comes before the solo on a. The solo then finds c muted already and
    // leaves it unmarked, while b is muted and marked.
    toggleMute(project, c);
    toggleSolo(project, a);
    EXPECT_TRUE(b.mute && b.mutedBySolo);
    EXPECT_TRUE(c.mute);
    EXPECT_FALSE(c.mutedBySolo);  // the user's own mute
    // While a solo holds, a track muted by it cannot be unmuted alone.
    toggleMute(project, b);
    EXPECT_TRUE(b.mute && b.mutedBySolo);
    // Ending the only solo lifts just the marked mute: b sounds again and c stays muted.
    toggleSolo(project, a);
    EXPECT_FALSE(b.mute);
    EXPECT_TRUE(c.mute);
}

}  // namespace
}  // namespace sondel
