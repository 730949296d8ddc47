// Sound devices are remembered by name: index 0 is the system's default device, index n is device n - 1
// of the present list.
#pragma once

#include <string>
#include <vector>

namespace sondel {

inline constexpr const char* kDefaultSoundOut = "[Default Sound Out]";
inline constexpr const char* kDefaultSoundIn = "[Default Sound In]";
inline constexpr size_t kMaxDeviceNameBytes = 31;

// The present devices in system order, each name at most 31 bytes; provided by the platform layer.
std::vector<std::string> outputDeviceNames();
std::vector<std::string> inputDeviceNames();

// The index of the first device with exactly this name; 0 (the default device) when none has it.
int findOutputDevice(const std::string& name);
int findInputDevice(const std::string& name);
// The device's name, or the default text for index 0 or a device that is gone.
std::string outputDeviceName(int index);
std::string inputDeviceName(int index);
// The name the system reports for input device index (1 = the first); "" for 0 or a device that is gone.
std::string presentInputDeviceName(int index);

// The entries of a device list: the default text first, then every present device (item n = index n).
std::vector<std::string> listOutputDevices();
std::vector<std::string> listInputDevices();
// The output device for playback: the one named by the setting "SoundOutDevice", else the default.
int playbackDevice();

}  // namespace sondel
