// The document: ordered tracks and the clips that lie on them, with their envelopes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/clip_audio.h"
#include "project/effect_slot.h"
#include "project/level.h"

namespace sondel {

inline constexpr const char* kUntitledTrack = "Untitled Track";
inline constexpr const char* kUntitledClip = "Untitled Clip";

struct FadePoint {
    enum Kind : int32_t { kVolume = 0, kPan = 1 };
    int32_t kind = kVolume;
    int32_t time = 0;  // ms from the clip's start on the timeline
    Level levelLeft = 0;
    Level levelRight = 0;
    bool operator==(const FadePoint&) const = default;
};

struct RecordInput {
    int32_t deviceNumber = 0;  // the device list's index: 0 = "[Default Sound In]", n = input device n - 1
    int32_t inputChannel = 0;  // 0 = leave the mixer alone, n = source line n - 1
};

struct Track {
    Level levelLeft = 0;
    Level levelRight = 0;
    bool recordArmed = false;
    bool mute = false;
    bool solo = false;
    bool mutedBySolo = false;
    std::string name;
    Level recordLevel = 0;
    RecordInput recordInput;
    std::string recordDeviceName;
    int32_t savedInputChannel = 0;
    std::vector<EffectSlot> effects;
    int32_t number = 0;
};

struct ClipColor {
    const char* label;
    uint32_t color;  // 0x00BBGGRR
};

// The display colours of a new clip.
inline constexpr std::array<ClipColor, 5> kDefaultClipColors{{{"Not Selected Wave", 0x78F078},
                                                              {"Selected Wave", 0x73EB73},
                                                              {"Not Selected Background", 0xDC6432},
                                                              {"Selected Background", 0xB45A28},
                                                              {"Cursor", 0x11FFFF}}};

struct Clip {
    std::vector<FadePoint> fadePoints;
    std::array<ClipColor, 5> colors = kDefaultClipColors;
    uint8_t trackNumber = 0;
    std::string name;
    bool locked = false;
    bool punchOutSet = false;
    bool punchInSet = false;
    ClipAudio audio;
    int32_t start = 0;   // ms on the timeline
    int32_t offset = 0;  // ms of the audio's head hidden by trimming
    int32_t punchIn = 0;
    int32_t punchOut = 0;

    // How many channels the clip needs: its audio's, or two when a fade point is panned.
    int channelNeed() const;
};

// The clip's length in ms: its audio less the trimmed head.
int32_t clipLength(const Clip& clip);

// What the timeline (or a test) hears of structural changes to the project.
class ProjectListener {
public:
    virtual ~ProjectListener() = default;
    virtual void trackAdded(Track& track) = 0;
    // Heard once the track is gone and the clips behind it are renumbered.
    virtual void trackRemoved(int number) = 0;
    virtual void clipInserted(Clip& clip, bool trackMuted) = 0;
    virtual void clipRemoved(Clip& clip) = 0;
    virtual void setMixLength(int32_t ms) = 0;
};

class Project {
public:
    std::vector<std::unique_ptr<Clip>> clips;  // ordered by start
    std::vector<std::unique_ptr<Track>> tracks;
    std::string path;
    bool modified = false;
    ProjectListener* listener = nullptr;

    // Appends a new track, "Untitled Track", that records from recordInput; the listener hears of it with
    // its name and input set.
    Track& addTrack(const RecordInput& recordInput = {});
    void removeTrack(int number);
    Clip& insertClip(std::unique_ptr<Clip> clip, int trackNumber);
    void removeClip(const Clip& clip);
    Clip& addClipFromAudio(const ClipAudio& audio, const std::string& name, int32_t start, int trackNumber);
    void clear();

    int trackCount() const { return static_cast<int>(tracks.size()); }
    int clipCount() const { return static_cast<int>(clips.size()); }
    Track* trackAt(int number) const;

    int32_t mixRate() const;
    int channelNeed() const;
    int32_t mixLengthMs() const;
    // The latest start + clipLength over the clips, in ms (INT32_MIN without clips).
    int32_t latestClipEnd() const;

    // Sorts the clips by start, keeping equal starts in their order.
    void sortClips();

private:
    std::vector<std::unique_ptr<Clip>>::iterator insertionPoint(int32_t start);
};

// Sorts fade points by time, keeping equal times in their order.
void sortFadePoints(std::vector<FadePoint>& points);
// Inserts a point after every point whose time is less than or equal to its own.
void insertFadePoint(std::vector<FadePoint>& points, const FadePoint& point);

}  // namespace sondel
