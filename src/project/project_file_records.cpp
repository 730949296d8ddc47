/*
 * Converts tracks, effect slots and clips to and from their fields in a project file, and streams
 * clip audio between that file and the clip store. The fields carry no names or tags, so each
 * reader must take them in the same order and widths as its writer puts them. Track and clip
 * readers report a bad record as false, while the audio functions return an AudioTransfer that
 * tells cancelling, bad data and store trouble apart.
 */
#include "project/project_file_records.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <vector>

#include "project/clip_store.h"
#include "project/effect_slot.h"
#include "project/parameter_bag.h"
#include "project/project_file_strings.h"
#include "shell/progress.h"
#include "shell/text_limits.h"

namespace sondel {

// Samples are copied between memory and file as raw int32_t bytes with no swapping, so a
// big-endian build would write files that other machines misread.
static_assert(std::endian::native == std::endian::little, "project files hold little-endian samples");

namespace {

void writeEffectRecord(ProjectFileWriter& out, const EffectSlot& slot) {
    writeString(out, encodeBag(slot.params));
    out.putI32(slot.slotId);
}

// The parameters are kept whole or not at all: a bag cut short, or one that would not fit when written
// again (escapes grow), would make a project that opens but cannot be saved. kept is false for those.
bool readEffectRecord(ProjectFileReader& in, EffectSlot& slot, bool& kept) {
    std::string params;
    bool whole = false;
    if (!readStringBytes(in, params, whole)) return false;
    slot.params = decodeBag(params);
    // The id is read even when the parameters will be dropped, so that the stream stands at the
    // next record.
    slot.slotId = in.i32();
    // The record has no enabled flag, so a slot that was switched off comes back switched on.
    slot.enabled = true;
    if (in.failed()) return false;
    kept = whole && encodeBag(slot.params).size() <= kMaxTextBytes;
    if (kept) reserveSlotId(slot.slotId);
    return true;
}

}  // namespace

bool isStorableAudioFormat(int32_t rate, int channels) {
    return rate >= kMinClipRate && rate <= kMaxClipRate && (channels == 1 || channels == 2);
}

bool clipTimesFit(const Clip& clip) {
    // Whole seconds and the remainder are converted apart, which keeps the products small: 66150
    // frames at 44100 Hz give 1 * 1000 + 22050 * 1000 / 44100 = 1500 ms.
    const int64_t frames = clip.audio.totalFrames();
    const int64_t rate = clip.audio.sampleRate;
    // framesToMs in 64 bits; it leaves 0 when the rate is not positive.
    const int64_t duration = rate > 0 ? frames / rate * 1000 + frames % rate * 1000 / rate : 0;
    const int64_t length = duration - clip.offset;
    const auto fits = [](int64_t ms) { return ms >= INT32_MIN && ms <= INT32_MAX; };
    // All three are tested because a duration that fits can still give an end beyond INT32_MAX
    // when the clip starts late.
    return fits(duration) && fits(length) && fits(clip.start + length);
}

std::string recordDeviceName(const RecordInput& input) {
    return input.deviceNumber <= 0 ? kDefaultSoundIn : presentInputDeviceName(input.deviceNumber);
}

void writeTrackRecord(ProjectFileWriter& out, const Track& track) {
    writeString(out, track.name);
    out.putBool(track.mute);
    out.putBool(track.solo);
    out.putI8(track.levelLeft);
    out.putI8(track.levelRight);
    out.putI8(track.recordLevel);
    writeString(out, track.recordDeviceName);
    out.putI32(track.recordInput.inputChannel);
    out.putI32(track.number);
    // readTrackRecord takes this byte as signed, so a chain may hold at most kMaxStoredEffects
    // slots: 128 would read back as -128 and be refused.
    out.putU8(static_cast<uint8_t>(track.effects.size()));
    for (const EffectSlot& slot : track.effects) writeEffectRecord(out, slot);
}

bool readTrackRecord(ProjectFileReader& in, Track& track, int& leftOut) {
    if (!readString(in, track.name)) return false;
    track.mute = in.boolean();
    track.solo = in.boolean();
    track.levelLeft = in.i8();
    track.levelRight = in.i8();
    track.recordLevel = in.i8();
    if (!readString(in, track.recordDeviceName)) return false;
    track.savedInputChannel = in.i32();
    track.number = in.i32();
    const int effects = in.i8();  // NOLINT(bugprone-signed-char-misuse): a negative count is refused below
    if (in.failed() || effects < 0) return false;
    for (int e = 0; e < effects; ++e) {
        EffectSlot slot;
        bool kept = false;
        if (!readEffectRecord(in, slot, kept)) return false;
        // A dropped effect does not fail the track; the slots after it are still read and move up
        // in the chain.
        if (kept)
            track.effects.push_back(std::move(slot));
        else
            ++leftOut;
    }
    return true;
}

void writeClipRecord(ProjectFileWriter& out, const Clip& clip) {
    writeString(out, clip.name);
    out.putBool(clip.locked);
    out.putU8(clip.trackNumber);
    out.putI32(clip.start);
    out.putI32(clip.offset);
    out.putU8(static_cast<uint8_t>(clip.fadePoints.size()));
    for (const FadePoint& point : clip.fadePoints) {
        out.putI32(point.time);
        out.putI8(point.levelLeft);
        out.putI8(point.levelRight);
    }
}

bool readClipRecord(ProjectFileReader& in, Clip& clip) {
    if (!readString(in, clip.name)) return false;
    clip.locked = in.boolean();
    clip.trackNumber = in.u8();
    clip.start = in.i32();
    clip.offset = in.i32();
    // Unsigned here, unlike the effect count, so a clip can store up to 255 points.
    const int points = in.u8();
    for (int p = 0; p < points && !in.failed(); ++p) {
        FadePoint point;
        point.time = in.i32();
        point.levelLeft = in.i8();
        point.levelRight = in.i8();
        insertFadePoint(clip.fadePoints, point);
    }
    return !in.failed();
}

AudioTransfer writeClipAudioRecord(ProjectFileWriter& out, const ClipAudio& audio, Progress& progress) {
    AudioSourcePtr reader = openClipAudioReader(audio);
    const int32_t frames = reader->length();
    out.putI32(audio.sampleRate);
    out.putU8(audio.channels);
    out.putI32(frames);
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * audio.channels);
    // A failed write ends the copy; the save reports it when it flushes.
    for (int32_t done = 0; done < frames && !out.failed();) {
        // The last block may be short: with blocks of 8192 frames, 20000 frames go out as 8192,
        // 8192 and 3616.
        const int n = std::min(kBlockFrames, frames - done);
        reader->read(block.data(), n);
        out.putBytes(block.data(), sizeof(int32_t) * static_cast<size_t>(n) * audio.channels);
        done += n;
        if (progress.pumpMessages()) return AudioTransfer::Cancelled;
    }
    return AudioTransfer::Done;
}

AudioTransfer readClipAudioRecord(ProjectFileReader& in, ClipAudio& audio, Progress& progress) {
    const int32_t rate = in.i32();
    const int channels = in.u8();
    const int32_t frames = in.i32();
    if (in.failed() || !isStorableAudioFormat(rate, channels) || frames < 0) return AudioTransfer::Corrupt;
    const size_t frameBytes = sizeof(int32_t) * static_cast<size_t>(channels);
    // The frame count is checked against the bytes left before any store file is made: 1000 stereo
    // frames need 8000 bytes. The product is taken in 64 bits, so no frame count can overflow it.
    if (static_cast<uint64_t>(frames) * frameBytes > in.remaining()) return AudioTransfer::Corrupt;
    AudioSinkPtr writer = createClipAudioWriter(audio, rate, channels);
    // The status is tested after creation and again after each write, so trouble in the store is
    // reported as StoreFailed and not as Corrupt.
    if (cannotWrite(writer->status)) return AudioTransfer::StoreFailed;
    std::vector<int32_t> block(static_cast<size_t>(kBlockFrames) * channels);
    for (int32_t done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        if (!in.bytes(block.data(), frameBytes * static_cast<size_t>(n))) return AudioTransfer::Corrupt;
        writer->write(block.data(), n);
        if (cannotWrite(writer->status)) return AudioTransfer::StoreFailed;
        done += n;
        if (progress.pumpMessages()) return AudioTransfer::Cancelled;
    }
    return AudioTransfer::Done;
}

}  // namespace sondel
