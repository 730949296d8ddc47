/*
 * Lists the source lines of a recording device and sets its mixer to record from one of them. The
 * functions open the mixer anew for each call and treat a device without one as having no lines. A
 * device index from the user's list becomes a device number first; line -1 stands for the mixer as
 * a whole.
 */
#include "devices/input_lines.h"

#include <algorithm>

#include "devices/output_volume.h"

namespace sondel {

int countInputLines(int deviceNumber) {
    if (deviceNumber < 0) return 0;
    const std::unique_ptr<RecordMixer> mixer = openRecordMixer(deviceNumber);
    return mixer ? std::clamp(mixer->lineCount(), 0, kMaxInputLines) : 0;
}

std::string inputLineName(int deviceNumber, int line) {
    if (line == -1) return kRecordMixerLine;
    if (deviceNumber < 0 || line < 0) return "";
    const std::unique_ptr<RecordMixer> mixer = openRecordMixer(deviceNumber);
    return mixer && line < mixer->lineCount() ? mixer->lineName(line) : "";
}

// Index 3 is device number 2; index 0 asks the system.
int inputDeviceNumber(int deviceIndex) { return deviceIndex > 0 ? deviceIndex - 1 : preferredInputDevice(); }

std::vector<std::string> inputLineList(int deviceIndex) {
    const int device = inputDeviceNumber(deviceIndex);
    std::vector<std::string> entries;
    const int count = countInputLines(device);
    // Entry i holds line i - 1, so a device with 2 lines yields 3 entries, and 7 empty ones
    // follow.
    for (int i = 0; i <= count; ++i) entries.push_back(inputLineName(device, i - 1));
    if (entries.size() < kInputLineListEntries) entries.resize(kInputLineListEntries);
    return entries;
}

// The entries of a single-select list: the one standing for the line, else entry number line.
static std::vector<bool> singleSelection(RecordMixer& mixer, int control, int items, int line) {
    std::vector<bool> chosen(static_cast<size_t>(items), false);
    // If no entry claims the line, its own number serves as the entry; when that is beyond the
    // list, nothing is selected.
    int pick = line;
    for (int i = 0; i < items; ++i)
        if (mixer.itemLine(control, i) == line) {
            pick = i;
            break;
        }
    if (pick < items) chosen[static_cast<size_t>(pick)] = true;
    return chosen;
}

void applyInputLine(int deviceNumber, int line, int levelDb) {
    if (deviceNumber < 0 || line < 0) return;
    const std::unique_ptr<RecordMixer> mixer = openRecordMixer(deviceNumber);
    if (!mixer) return;
    const std::vector<MixerControl> controls = mixer->controls();
    // Controls are addressed by their place in this list, so c must count the skipped kinds too.
    for (int c = 0; c < static_cast<int>(controls.size()); ++c) {
        const MixerControl& control = controls[static_cast<size_t>(c)];
        bool done = true;
        switch (control.kind) {
            case MixerControl::OnOff: done = mixer->setSwitch(c, true); break;
            case MixerControl::Mute: done = mixer->setSwitch(c, false); break;
            case MixerControl::Volume: done = mixer->setVolume(c, volumeForLevel(levelDb)); break;
            case MixerControl::SingleSelect:
                done = mixer->setSelection(c, singleSelection(*mixer, c, control.items, line));
                break;
            case MixerControl::MultipleSelect:
                // Such a list can mix several sources, so all its entries are switched on,
                // whatever the line.
                done = mixer->setSelection(c, std::vector<bool>(static_cast<size_t>(control.items), true));
                break;
            case MixerControl::Other: break;
        }
        // The first control that refuses ends the work; those set before it keep their new values.
        if (!done) return;
    }
}

}  // namespace sondel
