// The clip store: audio written once, as raw internal samples, into numbered files of the working folder,
// reference-counted by the segments that use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "audio/audio_sink.h"
#include "audio/audio_source.h"
#include "project/clip_audio.h"

namespace sondel {

inline constexpr int kStoreIds = 65535;
inline constexpr uint16_t kSaturatedCount = 0xFFFF;
inline constexpr int kPeakBlockFrames = 256;

// The working folder the settings "UseDefaultWorkingDir" and "WorkingFolder" name.
std::string configuredWorkingFolder();
// Fixes the store folder for the rest of the run (the programs use a folder of their own run inside a
// working folder). Without this call the store folder is configuredWorkingFolder(), fixed on first use.
void initClipStore(const std::string& folder);
std::string storeFolder();
std::string audioFilePath(int32_t id);
std::string peakFilePath(int32_t id);

// The lowest free id with its count set to 1, or -1 when every id is taken.
int32_t allocateStoreId();
void addReference(int32_t id);
// The last release deletes the id's audio and peak files.
void releaseReference(int32_t id);
// The reference count of an id, for diagnostics and tests.
uint16_t referenceCount(int32_t id);

// A source over a private copy of the audio's segments.
AudioSourcePtr openClipAudioReader(const ClipAudio& audio);
// A sink that writes a new store file; when released it puts the one segment it wrote into target.
AudioSinkPtr createClipAudioWriter(ClipAudio& target, int32_t sampleRate, int channels);

// Edit-list operations; positions in frames.
void deleteRange(ClipAudio& audio, int32_t from, int32_t to);
void insertSilence(ClipAudio& audio, int32_t count, int32_t at);
void insertAudio(ClipAudio& target, int32_t at, const ClipAudio& source);
std::optional<ClipAudio> copyRange(const ClipAudio& source, int32_t from, int32_t to);

// Deletes every ".aud" and ".grf" file of the store folder (once, at the end of the run).
void sweepStore();
// Deletes every ".aud" and ".grf" file of folder.
void sweepStoreFiles(const std::string& folder);

}  // namespace sondel
