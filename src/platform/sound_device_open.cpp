// Opens a device by its index: 0 is ALSA's "default", then the hinted devices, then the virtual device.
#include "platform/sound_platform.h"

namespace sondel {

namespace {

// The PCM name of an index, or "" for the virtual device; false when the index names no device.
bool pcmOf(int deviceIndex, bool input, std::string& pcm) {
    if (deviceIndex == 0) {
        pcm = "default";
        return true;
    }
    const std::vector<AlsaPcm> devices = alsaPcmDevices(input);
    const size_t n = static_cast<size_t>(deviceIndex - 1);
    if (deviceIndex < 0 || n > devices.size()) return false;
    pcm = n < devices.size() ? devices[n].pcm : "";
    return true;
}

}  // namespace

int openWaveOut(const WaveOpenRequest& request, std::unique_ptr<WaveOut>& device) {
    device.reset();
    std::string pcm;
    if (!pcmOf(request.deviceIndex, false, pcm)) return kWaveNoDevice;
    return pcm.empty() ? openVirtualWaveOut(request, device) : openAlsaWaveOut(pcm, request, device);
}

int openWaveIn(const WaveOpenRequest& request, std::unique_ptr<WaveIn>& device) {
    device.reset();
    std::string pcm;
    if (!pcmOf(request.deviceIndex, true, pcm)) return kWaveNoDevice;
    return pcm.empty() ? openVirtualWaveIn(request, device) : openAlsaWaveIn(pcm, request, device);
}

std::unique_ptr<RecordMixer> openRecordMixer(int deviceNumber) {
    std::string pcm;
    if (deviceNumber < 0 || !pcmOf(deviceNumber + 1, true, pcm)) return nullptr;
    return pcm.empty() ? openVirtualRecordMixer() : openAlsaRecordMixer(pcm);
}

// ALSA has no preferred capture device apart from "default", which is not in the hint list by number.
int preferredInputDevice() { return 0; }

}  // namespace sondel
