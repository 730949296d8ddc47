// The input lines of a recording device: the source lines of its recording mixer, their names, and
// setting the mixer so that it records from one line at a level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sondel {

inline constexpr const char* kRecordMixerLine = "Windows Record Mixer";
inline constexpr int kMaxInputLines = 127;
inline constexpr int kInputLineListEntries = 10;

struct MixerControl {
    enum Kind { OnOff, Mute, Volume, SingleSelect, MultipleSelect, Other };
    Kind kind = Other;
    int items = 0;  // entries of a source list
};

// The controls of a recording destination and its source lines; provided by the platform layer.
class RecordMixer {
public:
    virtual ~RecordMixer() = default;
    virtual int lineCount() = 0;
    virtual std::string lineName(int line) = 0;
    virtual std::vector<MixerControl> controls() = 0;
    // The source line an entry of a source list stands for, or -1.
    virtual int itemLine(int control, int item) = 0;
    virtual bool setSwitch(int control, bool on) = 0;
    virtual bool setVolume(int control, uint16_t value) = 0;
    virtual bool setSelection(int control, const std::vector<bool>& items) = 0;
    virtual bool switchValue(int control) = 0;
    virtual uint16_t volumeValue(int control) = 0;
    virtual std::vector<bool> selection(int control) = 0;
};

// The mixer of input device number n (0-based, as in the list), or null when it has none.
std::unique_ptr<RecordMixer> openRecordMixer(int deviceNumber);
// The device number the system prefers for recording (0 when it has no preference).
int preferredInputDevice();

int countInputLines(int deviceNumber);
// kRecordMixerLine for line -1, the source line's name, or "" when there is no such line.
std::string inputLineName(int deviceNumber, int line);
// The entries of a line list for a device index (0 = the preferred device): kRecordMixerLine, the line
// names, padded with empty entries to 10.
std::vector<std::string> inputLineList(int deviceIndex);
// The device number of a record device index: index - 1, or the preferred device for 0.
int inputDeviceNumber(int deviceIndex);
// Switches on, unmutes, sets every volume to the level and selects the line; nothing for negative numbers.
void applyInputLine(int deviceNumber, int line, int levelDb);

}  // namespace sondel
