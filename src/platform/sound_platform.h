// The platform's sound devices behind the core's device list: ALSA PCM devices and the virtual devices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/input_lines.h"
#include "devices/wave_device.h"

namespace sondel {

inline constexpr const char* kVirtualSoundOut = "Virtual Sound Out";
inline constexpr const char* kVirtualSoundIn = "Virtual Sound In";

struct AlsaPcm {
    std::string name;  // the first line of the description, at most 31 bytes
    std::string pcm;   // what snd_pcm_open takes
};

// The hinted PCM devices of one direction, in hint order.
std::vector<AlsaPcm> alsaPcmDevices(bool input);

int openAlsaWaveOut(const std::string& name, const WaveOpenRequest& request, std::unique_ptr<WaveOut>& device);
int openAlsaWaveIn(const std::string& name, const WaveOpenRequest& request, std::unique_ptr<WaveIn>& device);
int openVirtualWaveOut(const WaveOpenRequest& request, std::unique_ptr<WaveOut>& device);
int openVirtualWaveIn(const WaveOpenRequest& request, std::unique_ptr<WaveIn>& device);

std::unique_ptr<RecordMixer> openAlsaRecordMixer(const std::string& pcm);
std::unique_ptr<RecordMixer> openVirtualRecordMixer();

}  // namespace sondel
