/*
 * Runs playback, scrubbing, held cues and recording over one Player and one Take per armed track
 * that started. Playback makes a fresh mix of the project, seeks it to the timeline cursor and
 * hands it to the player, whose notifications move the cursor and refresh the view. record() holds
 * playback back while a device is still opening; stop() ends the recorders and places their audio
 * as clips or punch-ins. A take that ends by itself just posts settle_, and settleTakes() acts on
 * it later.
 */
#include "commands/transport_commands.h"

#include <algorithm>
#include <climits>

#include "commands/punch_in.h"
#include "devices/cue_filter.h"
#include "devices/output_volume.h"
#include "devices/sound_devices.h"
#include "mix/project_mix.h"
#include "project/clip_store.h"
#include "shell/settings_store.h"

namespace sondel {

namespace {

constexpr int32_t kRecordRate = 44100;
constexpr int kRecordChannels = 2;
constexpr int kVolumeStep = 1424;
constexpr int kVolumeFloorDb = -36;
constexpr int kNoStoredVolume = INT_MIN;

// Sets the output device's volume on both channels for a master volume of dB.
void applyMasterVolume(int dB) {
    // Each dB above the floor is one step: 0 dB gives 36 * 1424 = 51264 and 10 dB gives 65504. 11
    // dB would give 66928, which is cut to the 16-bit limit 65535.
    const uint32_t word =
        dB <= kVolumeFloorDb ? 0 : static_cast<uint32_t>(std::min(65535, (dB - kVolumeFloorDb) * kVolumeStep));
    setWaveOutVolume(playbackDevice(), word | word << 16);
}

}  // namespace

// One armed track's recording: the audio it fills, its recorder, and what ended it when it ended by itself.
struct TransportCommands::Take final : RecorderListener {
    enum Ending { kRunning, kWriteFailed, kDeviceLost, kOpenFailed };

    Take(TransportCommands& owner, int trackIndex) : owner(owner), track(trackIndex), recorder(owner.notifier_) {}

    void onRecording(int c) override {
        forward([&](RecorderListener& l) { l.onRecording(c); });
    }
    void onWaiting(int c) override {
        forward([&](RecorderListener& l) { l.onWaiting(c); });
        owner.settle_.post();  // a device slow to open has opened
    }
    void onRecordStopped(int c) override {
        forward([&](RecorderListener& l) { l.onRecordStopped(c); });
    }
    void onRecordPosition(int32_t ms, int c) override {
        forward([&](RecorderListener& l) { l.onRecordPosition(ms, c); });
    }
    void onRecordLevels(const Levels& v, int c) override {
        forward([&](RecorderListener& l) { l.onRecordLevels(v, c); });
    }
    void onRecordWriteFailed(int) override { end(kWriteFailed); }
    void onRecordDeviceLost(int) override { end(kDeviceLost); }
    void onRecordOpenFailed(int) override { end(kOpenFailed); }

    template <class Call>
    void forward(Call call) {
        if (RecorderListener* header = owner.view_.recorderListener(track)) call(*header);
    }
    // Called from the recorder's dispatch, so the take is settled later, outside it.
    void end(Ending why) {
        ending = why;
        owner.settle_.post();
    }
    bool opening() const { return recorder.state() != Recorder::kIdle && !recorder.deviceOpened(); }

    TransportCommands& owner;
    int track;
    ClipAudio audio;
    Recorder recorder;
    Ending ending = kRunning;
};

TransportCommands::TransportCommands(Project& project, ProjectChanges& changes, TimelineControl& timeline,
                                     Prompts& prompts, UiNotifier& notifier, TransportView& view)
    : project_(project),
      changes_(changes),
      timeline_(timeline),
      prompts_(prompts),
      notifier_(notifier),
      view_(view),
      player_(notifier),
      settle_(notifier, [this] { settleTakes(); }) {
    player_.setListener(this, 0);
    const int stored = SettingsStore::getInt(settings::kSection, settings::kMasterVolume, kNoStoredVolume);
    if (stored != kNoStoredVolume) applyMasterVolume(stored);
}

TransportCommands::~TransportCommands() {
    // The listener goes first so that closing the player does not call back into an object being
    // destroyed. The takes are declared after settle_ and so destroyed before it, which leaves
    // their recorders a relay to post to while they shut down.
    player_.setListener(nullptr, 0);
    player_.close();
}

bool TransportCommands::startPlayer(AudioSourcePtr mix) {
    if (player_.open(mix, playbackDevice())) return true;
    prompts_.message(kCannotOpenForPlaying, kProductName, PromptIcon::Information);
    return false;
}

void TransportCommands::play() {
    // A scrubbing player already has its mix and is resumed; otherwise the player is closed and a
    // new mix is made, which is how edits become audible.
    if (player_.isScrubbing()) return player_.resume();
    player_.close();
    AudioSourcePtr mix = makeProjectMix(project_);
    if (mix->status != kStatusOk) return;
    // A selected range moves the cursor to its start, and a cursor past the end of the mix goes
    // back to 0. The seek comes after both, and before the player takes the mix.
    if (timeline_.selectionStart() < timeline_.selectionEnd()) timeline_.setCursor(timeline_.selectionStart());
    if (msToFrames(timeline_.cursor(), mix->sampleRate) > mix->length()) timeline_.setCursor(0);
    if (timeline_.cursor() > 0) mix->seek(msToFrames(timeline_.cursor(), mix->sampleRate));
    startPlayer(mix);
}

void TransportCommands::scrub() {
    if (!player_.isOpen()) play();
    player_.startScrub();
}

void TransportCommands::stop() {
    // Cleared first so that a settle_ still to come does not start playback after Stop.
    playWhenOpened_ = false;
    player_.close();
    if (takes_.empty()) return;
    changes_.apply(Change::RecordingPlaced, [this] {
        // All recorders stop before the first take is placed, because placing changes clips and
        // can show a message box while the others would go on recording.
        for (const std::unique_ptr<Take>& take : takes_) take->recorder.stopRecording();
        for (const std::unique_ptr<Take>& take : takes_) placeRecording(*take);
        takes_.clear();
        return true;
    });
}

void TransportCommands::placeRecording(Take& take) {
    if (take.audio.totalFrames() == 0) return;
    if (!punchClips(take.track, take.audio))
        project_.addClipFromAudio(take.audio, kUntitledClip, recordStart_, take.track);
}

// Replaces the marked range of every clip of the track that has both marks by the same range of the
// recording; false when the track has no such clip. The clips' waveforms show the new audio.
bool TransportCommands::punchClips(int track, const ClipAudio& recording) {
    bool punched = false;
    for (const std::unique_ptr<Clip>& clip : project_.clips) {
        if (clip->trackNumber != track || !clip->punchInSet || !clip->punchOutSet) continue;
        punched = true;
        if (punchIn(*clip, recording, recordStart_) == PunchResult::CannotWrite)
            prompts_.message(kCannotWritePunchIn, kProductName, PromptIcon::Warning);
    }
    if (punched) timeline_.repaintClips();
    return punched;
}

void TransportCommands::record() {
    if (recording()) return;  // a second press would start a second take on every armed track
    recordStart_ = timeline_.cursor();
    std::vector<int> armed;
    for (int n = 0; n < project_.trackCount(); ++n)
        if (project_.tracks[static_cast<size_t>(n)]->recordArmed) armed.push_back(n);
    if (armed.empty()) return prompts_.message(kPressRecButtons, kSelectRecordTracks, PromptIcon::Information);
    for (const int n : armed) {
        Track& track = *project_.tracks[static_cast<size_t>(n)];
        track.number = n;
        // The take lives on the heap because the listener and the sink are given its address or
        // its audio; moving the unique_ptr into takes_ leaves both where they are. A take that
        // does not start is destroyed at the end of its pass.
        auto take = std::make_unique<Take>(*this, n);
        take->recorder.setListener(take.get(), n);
        take->recorder.setDevice(track.recordInput.deviceNumber, track.recordInput.inputChannel);
        AudioSinkPtr sink = createClipAudioWriter(take->audio, kRecordRate, kRecordChannels);
        if (take->recorder.startRecording(kTrackRecordLimitMs, kTrackRecordThreshold, kTrackRecordLimitMs, sink))
            takes_.push_back(std::move(take));
        else
            prompts_.message(aboutTrack(kCannotOpenForRecording, n), kProductName, PromptIcon::Information);
    }
    refreshTransport(player_.isOpen());
    if (takeStillOpening())
        playWhenOpened_ = true;
    else
        play();
}

bool TransportCommands::takeStillOpening() const {
    return std::any_of(takes_.begin(), takes_.end(), [](const std::unique_ptr<Take>& take) { return take->opening(); });
}

// The message, then the track it is about by its number and its name.
std::string TransportCommands::aboutTrack(const char* text, int track) const {
    const std::string& name = project_.tracks[static_cast<size_t>(track)]->name;
    // Tracks count from 0 in the project and from 1 for the user: index 2 with the name "Bass"
    // ends in "Track 3: Bass".
    return std::string(text) + "\n\nTrack " + std::to_string(track + 1) + (name.empty() ? "" : ": " + name);
}

// A take whose device failed, or whose sink could not be written, ends the recording of every track as
// Stop does, keeping what was recorded; a take whose device could not be opened after all is dropped.
// Playback that waited for devices slow to open starts once none is opening any more.
void TransportCommands::settleTakes() {
    // Messages are collected while the takes still exist and shown after the stop or the play, so
    // an open box delays neither.
    std::vector<std::pair<std::string, PromptIcon>> messages;
    bool stopAll = false;
    for (const std::unique_ptr<Take>& take : takes_) {
        if (take->ending == Take::kOpenFailed)
            messages.emplace_back(aboutTrack(kCannotOpenForRecording, take->track), PromptIcon::Information);
        if (take->ending == Take::kDeviceLost)
            messages.emplace_back(aboutTrack(kDeviceStoppedRecording, take->track), PromptIcon::Warning);
        // stopAll is set below this test, so three takes that fail to write give one message, not
        // three.
        if (take->ending == Take::kWriteFailed && !stopAll)
            messages.emplace_back(kCannotWriteRecording, PromptIcon::Warning);
        stopAll = stopAll || take->ending == Take::kDeviceLost || take->ending == Take::kWriteFailed;
    }
    std::erase_if(takes_, [](const std::unique_ptr<Take>& take) { return take->ending == Take::kOpenFailed; });
    if (stopAll) {
        stop();
    } else if (playWhenOpened_ && !takeStillOpening()) {
        playWhenOpened_ = false;
        play();
    }
    for (const auto& [text, icon] : messages) prompts_.message(text, kProductName, icon);
}

void TransportCommands::hearChange() {
    if (cueing_ || !player_.isOpen()) return;
    if (!player_.isScrubbing()) return play();
    // Closing first makes scrub() go through play() and so make a new mix; on a scrubbing player
    // play() would just resume the old one.
    player_.close();
    scrub();
}

void TransportCommands::goToStart() {
    if (player_.isOpen()) return player_.seekTo(0);
    timeline_.setCursor(0);
    view_.refreshPosition();
}

void TransportCommands::goToEnd() {
    if (!player_.isOpen()) {
        timeline_.setCursor(timeline_.mixLength());
        return view_.refreshPosition();
    }
    const int length = player_.sourceLength();
    // During playback the target is one second before the end: 441000 frames at a rate of 44100
    // give 396900. A mix shorter than a second goes to 0, and a scrub goes to the end itself.
    player_.seekTo(player_.isScrubbing() ? length : std::max(length - player_.sampleRate(), 0));
}

void TransportCommands::cuePress(bool forward) {
    if (cueing_) player_.close();
    // The state to return to is read before the player closes, and not again while cueing: a
    // repeated press would otherwise take the cue itself for playback.
    if (!cueing_) cueResume_ = player_.isScrubbing() ? kResumeScrub : player_.isOpen() ? kResumePlay : kResumeNothing;
    const bool scrubbing = cueResume_ == kResumeScrub;
    player_.close();
    AudioSourcePtr mix = makeProjectMix(project_);
    if (mix->status != kStatusOk) return;
    const int32_t rate = mix->sampleRate;
    // A press jumps a fifth of a second, or a tenth when it came from a scrub: at 44100 that is
    // 8820 or 4410 frames. Rewind from 100 ms gives 4410 - 8820 = -4410, which the clamp turns
    // into 0.
    const int32_t step = (scrubbing ? rate / 10 : rate / 5) * (forward ? 1 : -1);
    const int32_t start =
        std::clamp(msToFrames(timeline_.cursor(), rate) + step, 0, msToFrames(timeline_.mixLength(), rate));
    timeline_.setCursor(framesToMs(start, rate));
    view_.refreshPosition();
    mix->seek(start);
    const double sign = forward ? 1.0 : -1.0;
    CueTransform cue(sign * (scrubbing ? 0.1 : 0.5), sign * (scrubbing ? 3.0 : 7.0), kCueRampMs);
    cueing_ = startPlayer(cue.apply(mix));
}

void TransportCommands::cueRelease() {
    if (!cueing_) return;
    cueing_ = false;
    // The cue's source is closed first, since scrub() keeps an open player and would go on with
    // the cue.
    player_.close();
    if (cueResume_ == kResumeScrub) scrub();
    if (cueResume_ == kResumePlay) play();
    cueResume_ = kResumeNothing;
}

int TransportCommands::masterVolume() const {
    // Undoes applyMasterVolume from the low channel: 51264 / 1424 - 36 = 0 dB. The division drops
    // the remainder, so the capped 65535 reads as 10 dB.
    return static_cast<int>(waveOutVolume(playbackDevice()) & 0xFFFF) / kVolumeStep + kVolumeFloorDb;
}

void TransportCommands::setMasterVolume(int dB) {
    applyMasterVolume(dB);
    SettingsStore::setInt(settings::kSection, settings::kMasterVolume, dB);
}

void TransportCommands::refreshTransport(bool playing) {
    view_.showTransport(player_.isOpen() && !player_.isScrubbing(), player_.isScrubbing(), playing);
}

void TransportCommands::onStarted(int) { refreshTransport(true); }

void TransportCommands::onStopped(int) {
    refreshTransport(false);
    Levels silence;
    silence.count = 1;
    silence.db[0] = kSilentDb;
    view_.showLevels(silence);
}

void TransportCommands::onScrubStarted(int) { refreshTransport(true); }

void TransportCommands::onDeviceLost(int) {
    prompts_.message(kDeviceStoppedPlaying, kProductName, PromptIcon::Information);
}

void TransportCommands::onPosition(int32_t ms, int) {
    // With a range selected, playback ends once the position reaches the range's end; this closes
    // the player alone, and recorders go on until Stop. Without a range, the empty selection moves
    // along with the position.
    if (timeline_.selectionStart() < timeline_.selectionEnd() && ms >= timeline_.selectionEnd()) {
        player_.close();
    } else if (timeline_.selectionStart() == timeline_.selectionEnd()) {
        timeline_.setSelection(ms, ms);
    }
    timeline_.setCursor(std::max(ms, 0));
    view_.refreshPosition();
}

void TransportCommands::onLevels(const Levels& levels, int) {
    if (player_.isOpen()) view_.showLevels(levels);
}

}  // namespace sondel
