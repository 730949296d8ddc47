// The transport commands of the main window over the project, the timeline and the player: Play, Scrub,
// Stop (placing recordings, with punch-in replacement), Record, Go To Start and End, held Rewind and Fast
// Forward, the master volume, and the window's reactions to the player's notifications.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/project_changes.h"
#include "commands/timeline_control.h"
#include "devices/player.h"
#include "devices/recorder.h"
#include "project/project.h"
#include "shell/product.h"
#include "shell/prompts.h"

namespace sondel {

inline constexpr const char* kCannotOpenForPlaying = "Cannot open sound device for playing.";
inline constexpr const char* kDeviceStoppedPlaying = "The sound device stopped playing.";
inline constexpr const char* kCannotOpenForRecording = "Cannot open sound device for recording.";
inline constexpr const char* kDeviceStoppedRecording =
    "The sound device stopped recording. What was recorded before it stopped is kept.";
inline constexpr const char* kPressRecButtons =
    "Please press the Rec button(s) of the track(s) you want to record and try again.";
inline constexpr const char* kSelectRecordTracks = "Select Record Track(s)";
inline constexpr const char* kCannotWriteRecording =
    "The recording could not be written (the disk may be full). What was recorded before is kept.";
inline constexpr const char* kCannotWritePunchIn =
    "The recording could not be written into the punched clip (the disk may be full). The clip keeps its audio.";
inline constexpr int32_t kCueRampMs = 8000;

// What the transport shows in the main window.
class TransportView {
public:
    virtual ~TransportView() = default;
    // Play (111) pressed while the player is open and not scrubbing, Scrub (112) while scrubbing; playing
    // says whether Play shows bitmap 7 and Stop "StopBitmap" (else Play shows "PlayBitmap").
    virtual void showTransport(bool playPressed, bool scrubPressed, bool playing) = 0;
    // The level display (101); one channel at -127 is silence.
    virtual void showLevels(const Levels& levels) = 0;
    // The position and selection displays after the cursor moved.
    virtual void refreshPosition() = 0;
    // The track header that hears track n's recorder, or null.
    virtual RecorderListener* recorderListener(int track) = 0;
};

class TransportCommands final : private PlayerListener {
public:
    // Recordings are placed into the project through changes.
    TransportCommands(Project& project, ProjectChanges& changes, TimelineControl& timeline, Prompts& prompts,
                      UiNotifier& notifier, TransportView& view);
    ~TransportCommands() override;

    void play();
    void scrub();
    // Stops the player and places what the recorders hold (Esc, the Stop button and menu item).
    void stop();
    void record();
    void goToStart();
    void goToEnd();
    void cuePress(bool forward);
    void cueRelease();
    // The master volume edit (102): its first value (the device's volume, which the constructor set to the
    // value last chosen), and a change of it.
    int masterVolume() const;
    void setMasterVolume(int dB);
    // The project changed: a running playback or scrub goes on from the cursor over a fresh mix (a
    // held cue makes its fresh mix when it is let go).
    void hearChange();

    Player& player() { return player_; }
    bool recording() const { return !takes_.empty(); }
    // The player is open and not scrubbing.
    bool playing() const { return player_.isOpen() && !player_.isScrubbing(); }

private:
    struct Take;
    enum Resume { kResumeNothing = 0, kResumeScrub = 1, kResumePlay = 2 };

    bool startPlayer(AudioSourcePtr mix);
    void placeRecording(Take& take);
    void settleTakes();
    bool takeStillOpening() const;
    std::string aboutTrack(const char* text, int track) const;
    bool punchClips(int track, const ClipAudio& recording);
    void refreshTransport(bool playing);

    void onStarted(int) override;
    void onStopped(int) override;
    void onScrubStarted(int) override;
    void onDeviceLost(int) override;
    void onPosition(int32_t ms, int) override;
    void onLevels(const Levels& levels, int) override;

    Project& project_;
    ProjectChanges& changes_;
    TimelineControl& timeline_;
    Prompts& prompts_;
    UiNotifier& notifier_;
    TransportView& view_;
    Player player_;
    // A take's recorder told of its opening or its end: the takes are settled on the owner's thread.
    NotifyRelay settle_;
    std::vector<std::unique_ptr<Take>> takes_;
    // Record waits for a device slow to open before it starts playback, so that what the take holds
    // lines up with what was heard from the record start.
    bool playWhenOpened_ = false;
    int32_t recordStart_ = 0;
    Resume cueResume_ = kResumeNothing;
    bool cueing_ = false;
};

}  // namespace sondel
