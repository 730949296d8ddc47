// sondelctl record: records seconds of an input device through the recorder, as a track recording does,
// and writes the first that many seconds to a 16-bit WAV file.
#include <algorithm>
#include <filesystem>

#include "app/sondelctl/command.h"
#include "app/sondelctl/device_argument.h"
#include "app/sondelctl/failure_reasons.h"
#include "app/sondelctl/private_clip_store.h"
#include "commands/transport_commands.h"
#include "devices/queued_ui_notifier.h"
#include "devices/recorder.h"
#include "formats/wav_writer.h"
#include "mix/render_job.h"
#include "project/clip_store.h"
#include "shell/settings_store.h"

namespace sondel::ctl {

namespace {

constexpr const char* kUsage = "record OUT.wav --seconds N [--device NAME]";
constexpr int kDrainMs = 100;
constexpr int32_t kRate = 44100;
constexpr int kChannels = 2;
constexpr int kLongestSeconds = 216000;
constexpr uint64_t kWavHeaderBytes = 44;

struct RecordingEnd final : RecorderListener {
    void onRecordWriteFailed(int) override { failed = true; }
    void onRecordDeviceLost(int) override { lost = true; }
    void onRecordOpenFailed(int) override { notOpened = true; }
    bool failed = false, lost = false, notOpened = false;
};

// The 16-bit WAV file of the take; false, with the reason said, when it cannot be written whole.
int writeTake(const std::string& path, const ClipAudio& take, Progress& progress) {
    AudioSinkPtr writer = createPcmWavWriter(path, kRate, kChannels, 16);
    const int result = renderJob(kPleaseWait, openClipAudioReader(take), writer, progress);
    if (result == kJobCancelled) return result;
    writer = AudioSinkPtr();  // closes the file: the last of its writes
    if (result == kJobDone && std::filesystem::is_regular_file(path)) return result;
    sayFailure(path,
               unwritableReason(path, kWavHeaderBytes + static_cast<uint64_t>(take.totalFrames()) * kChannels * 2));
    return static_cast<int>(kJobFailed);
}

int recordCommand(const Args& args) {
    int device = 0;
    if (args.size() < 3 || args[1] != "--seconds" || !deviceArgument(args, 3, true, device)) return usageError(kUsage);
    const int seconds = SettingsStore::parseDecimal(args[2]);
    if (seconds < 1 || seconds > kLongestSeconds) return usageError(kUsage);
    return runWithPrivateStore([&](Project&, Progress& progress, Prompts& prompts) {
        QueuedUiNotifier notifier;
        Recorder recorder(notifier);
        RecordingEnd end;
        recorder.setListener(&end, 0);
        recorder.setDevice(device, 0);
        ClipAudio audio;
        const bool started = recorder.startRecording(seconds * 1000, kTrackRecordThreshold, kTrackRecordLimitMs,
                                                     createClipAudioWriter(audio, kRate, kChannels));
        while (started && recorder.state() != Recorder::kIdle) notifier.drain(kDrainMs);
        if (!started || end.notOpened) {
            prompts.message(kCannotOpenForRecording, kProductName, PromptIcon::Information);
            return static_cast<int>(kJobFailed);
        }
        if (end.failed) {
            sayFailure(storeFolder(), "cannot hold the recording: " + unwritableReason(storeFolder(), 0));
            return static_cast<int>(kJobFailed);
        }
        // A device that stopped leaves a shorter take: it is written, and the run fails.
        const int32_t frames = std::min(msToFrames(seconds * 1000, kRate), audio.totalFrames());
        const std::optional<ClipAudio> take = copyRange(audio, 0, frames);
        const int written = take ? writeTake(args[0], *take, progress) : static_cast<int>(kJobFailed);
        if (!end.lost) return written;
        prompts.message(kDeviceStoppedRecording, kProductName, PromptIcon::Warning);
        return static_cast<int>(kJobFailed);
    });
}

const CommandRegistration registration({"record", kUsage, recordCommand});

}  // namespace

}  // namespace sondel::ctl
