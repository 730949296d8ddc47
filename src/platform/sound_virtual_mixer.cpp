// The mixer of "Virtual Sound In": an on/off switch, a mute switch, a volume and a source list over the
// lines "Microphone", "Line In" and "CD Audio", kept for the life of the process.
#include <array>
#include <mutex>

#include "platform/sound_platform.h"

namespace sondel {

namespace {

// Simulates a recording mixer in memory, with no sound hardware behind it. The mixer objects hold
// no data of their own: they all read and write one shared state, so a setting made through one is
// seen through another and outlives both. The methods that touch that state hold its mutex while
// they do. Setters report whether the control number suits them, and getters answer an unsuitable
// one with false, zero or an empty selection.
constexpr std::array<const char*, 3> kLines{"Microphone", "Line In", "CD Audio"};
// These values must match the positions in the list that controls() returns, because callers pass
// those positions back as control numbers.
enum Control { kSwitch, kMute, kVolume, kSource };

struct MixerState {
    std::mutex mutex;
    bool on = false;
    bool muted = true;
    uint16_t volume = 0;
    int source = 0;
};

MixerState& state() {
    // Built on the first call, which C++ makes safe even when several threads arrive together.
    static MixerState mixer;
    return mixer;
}

class VirtualRecordMixer final : public RecordMixer {
public:
    int lineCount() override { return static_cast<int>(kLines.size()); }
    std::string lineName(int line) override { return line >= 0 && line < lineCount() ? kLines[line] : ""; }
    std::vector<MixerControl> controls() override {
        return {{MixerControl::OnOff, 0},
                {MixerControl::Mute, 0},
                {MixerControl::Volume, 0},
                {MixerControl::SingleSelect, lineCount()}};
    }
    int itemLine(int control, int item) override { return control == kSource ? item : -1; }
    bool setSwitch(int control, bool on) override {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (control == kSwitch) state().on = on;
        // For this control, true means silenced, the opposite sense to the on/off switch.
        if (control == kMute) state().muted = on;
        return control == kSwitch || control == kMute;
    }
    bool setVolume(int control, uint16_t value) override {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (control == kVolume) state().volume = value;
        return control == kVolume;
    }
    bool setSelection(int control, const std::vector<bool>& items) override {
        if (control != kSource) return false;
        std::lock_guard<std::mutex> lock(state().mutex);
        for (int i = 0; i < static_cast<int>(items.size()) && i < lineCount(); ++i)
            if (items[static_cast<size_t>(i)]) state().source = i;
        return true;
    }
    bool switchValue(int control) override {
        std::lock_guard<std::mutex> lock(state().mutex);
        return control == kSwitch ? state().on : control == kMute && state().muted;
    }
    uint16_t volumeValue(int control) override {
        std::lock_guard<std::mutex> lock(state().mutex);
        return control == kVolume ? state().volume : 0;
    }
    std::vector<bool> selection(int control) override {
        std::vector<bool> items(kLines.size(), false);
        std::lock_guard<std::mutex> lock(state().mutex);
        // The index is in range because the source starts at 0 and setSelection stores only values
        // below lineCount().
        if (control == kSource) items[static_cast<size_t>(state().source)] = true;
        return items;
    }
};

}  // namespace

std::unique_ptr<RecordMixer> openVirtualRecordMixer() { return std::make_unique<VirtualRecordMixer>(); }

}  // namespace sondel
