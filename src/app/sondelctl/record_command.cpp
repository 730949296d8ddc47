// sondelctl record: records seconds of an input device through the recorder, as a track recording does,
// and writes the first that many seconds to a 16-bit WAV file.
#include <cstdio>

#include "app/sondelctl/command.h"
#include "app/sondelctl/device_argument.h"
#include "app/sondelctl/private_clip_store.h"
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

struct RecordingEnd final : RecorderListener {
    void onRecordWriteFailed(int) override { failed = true; }
    bool failed = false;
};

int recordCommand(const Args& args) {
    int device = 0;
    if (args.size() < 3 || args[1] != "--seconds" || !deviceArgument(args, 3, true, device)) return usageError(kUsage);
    const int seconds = SettingsStore::parseDecimal(args[2]);
    if (seconds < 1 || seconds > kLongestSeconds) return usageError(kUsage);
    return runWithPrivateStore([&](Project&, Progress& progress, Prompts&) {
        QueuedUiNotifier notifier;
        Recorder recorder(notifier);
        RecordingEnd end;
        recorder.setListener(&end, 0);
        recorder.setDevice(device, 0);
        ClipAudio audio;
        if (!recorder.startRecording(seconds * 1000, kTrackRecordThreshold, kTrackRecordLimitMs,
                                     createClipAudioWriter(audio, kRate, kChannels))) {
            std::fprintf(stderr, "sondelctl: cannot open the sound device for recording\n");
            return static_cast<int>(kJobFailed);
        }
        while (recorder.state() != Recorder::kIdle) notifier.drain(kDrainMs);
        const std::optional<ClipAudio> take = copyRange(audio, 0, msToFrames(seconds * 1000, kRate));
        if (end.failed || !take) {
            std::fprintf(stderr, "sondelctl: the recording could not be written\n");
            return static_cast<int>(kJobFailed);
        }
        AudioSinkPtr writer = createPcmWavWriter(args[0], kRate, kChannels, 16);
        const int result = renderJob(kPleaseWait, openClipAudioReader(*take), writer, progress);
        if (result == kJobDone && (writer->status & 1)) return static_cast<int>(kJobFailed);
        return result;
    });
}

const CommandRegistration registration({"record", kUsage, recordCommand});

}  // namespace

}  // namespace sondel::ctl
