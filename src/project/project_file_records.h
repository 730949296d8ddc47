// The records of a project file: a track with its effect chain, a clip with its fade points, and the
// clip's whole audio as raw internal samples.
#pragma once

#include <cstdint>
#include <string>

#include "devices/sound_devices.h"
#include "project/project.h"
#include "project/project_file_io.h"

namespace sondel {

class Progress;

inline constexpr int kMaxStoredEffects = 127;  // the count is read as a signed byte
inline constexpr int32_t kMinClipRate = 1;
inline constexpr int32_t kMaxClipRate = 196000;

// "[Default Sound In]" for device number 0 or less, else the name the system reports for that device
// ("" when it reports none).
std::string recordDeviceName(const RecordInput& input);

// Clip audio a project file can hold: 1 to 196000 Hz, one or two channels.
bool isStorableAudioFormat(int32_t rate, int channels);
// Whether the clip's audio duration, its length and its end all fit the 32-bit millisecond times.
bool clipTimesFit(const Clip& clip);

void writeTrackRecord(ProjectFileWriter& out, const Track& track);
void writeClipRecord(ProjectFileWriter& out, const Clip& clip);
// False when the file ends early or a field cannot be right. An effect whose parameters a project file
// could not hold again (cut short in the file, or longer than 259 bytes once written) is left out of the
// chain and counted in leftOut.
bool readTrackRecord(ProjectFileReader& in, Track& track, int& leftOut);
bool readClipRecord(ProjectFileReader& in, Clip& clip);

enum class AudioTransfer { Done, Cancelled, Corrupt, StoreFailed };

// The audio read through a clip reader (gains and silences applied, the trimmed head included) in blocks
// of at most 8192 frames; the progress host is pumped after each block.
AudioTransfer writeClipAudioRecord(ProjectFileWriter& out, const ClipAudio& audio, Progress& progress);
// Reads the audio into a new store file that becomes audio's one segment.
AudioTransfer readClipAudioRecord(ProjectFileReader& in, ClipAudio& audio, Progress& progress);

}  // namespace sondel
