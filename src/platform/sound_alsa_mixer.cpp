// The recording mixer of an ALSA card over its simple-mixer capture elements: the capture source
// enumeration is the source list (its items are the lines); without one, every element with a capture
// switch is a line and their switches form a multiple-select list. The "Capture" element carries the
// destination's on/off switch and volume.
#include <alsa/asoundlib.h>

#include <string>

#include "platform/sound_platform.h"

namespace sondel {

namespace {

// "hw:NAME" for a PCM name that names a card ("...CARD=NAME,..."), else "default".
std::string mixerDeviceOf(const std::string& pcm) {
    // For example, in "front:CARD=PCH,DEV=0" the match is at 6 and the comma at 14, so 14 - 6 - 5
    // = 3 characters are taken, giving "hw:PCH". With no comma, everything after "CARD=" is the
    // name.
    const size_t at = pcm.find("CARD=");
    if (at == std::string::npos) return "default";
    const size_t end = pcm.find(',', at);
    return "hw:" + pcm.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
}

// The constructor sorts the card's elements into roles and builds kinds_ from them. A control
// number is an index into kinds_, and the setters and getters check it through isKind before
// touching an element. The element pointers belong to the mixer handle, so they are good only
// until the destructor closes it.
class AlsaRecordMixer final : public RecordMixer {
public:
    explicit AlsaRecordMixer(snd_mixer_t* mixer) : mixer_(mixer) {
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_is_active(e)) continue;
            const std::string name = snd_mixer_selem_get_name(e);
            // The order of these tests decides the role. Only the first capture enumeration
            // becomes the source; a later one falls through to the other tests. "Capture" is
            // caught before the switch test, so the destination's own switch is not also listed as
            // a line.
            if (snd_mixer_selem_is_enum_capture(e) && !source_)
                source_ = e;
            else if (name == "Capture")
                master_ = e;
            else if (snd_mixer_selem_has_capture_switch(e))
                lines_.push_back(e);
        }
        // Control numbers follow from what the card has. With a switch, a volume and a source they
        // are 0, 1 and 2; without the switch the volume is 0 and the source 1.
        if (master_ && snd_mixer_selem_has_capture_switch(master_)) kinds_.push_back({MixerControl::OnOff, 0});
        if (master_ && snd_mixer_selem_has_capture_volume(master_)) kinds_.push_back({MixerControl::Volume, 0});
        // An enumeration takes precedence: lines_ may have been filled as well, but it is then
        // neither offered as a control nor counted by lineCount.
        if (source_)
            kinds_.push_back({MixerControl::SingleSelect, snd_mixer_selem_get_enum_items(source_)});
        else if (!lines_.empty())
            kinds_.push_back({MixerControl::MultipleSelect, static_cast<int>(lines_.size())});
    }
    ~AlsaRecordMixer() override { snd_mixer_close(mixer_); }

    int lineCount() override {
        return source_ ? snd_mixer_selem_get_enum_items(source_) : static_cast<int>(lines_.size());
    }
    std::string lineName(int line) override {
        if (line < 0 || line >= lineCount()) return "";
        if (!source_) return snd_mixer_selem_get_name(lines_[static_cast<size_t>(line)]);
        char name[64] = {};
        if (snd_mixer_selem_get_enum_item_name(source_, static_cast<unsigned>(line), sizeof name, name) < 0) return "";
        return name;
    }
    std::vector<MixerControl> controls() override { return kinds_; }
    // Items and lines share one numbering in both kinds of selection, so the control does not
    // matter here.
    int itemLine(int, int item) override { return item; }

    bool setSwitch(int control, bool on) override {
        return isKind(control, MixerControl::OnOff) && snd_mixer_selem_set_capture_switch_all(master_, on ? 1 : 0) >= 0;
    }
    bool setVolume(int control, uint16_t value) override {
        long low = 0, high = 0;
        if (!isKind(control, MixerControl::Volume) ||
            snd_mixer_selem_get_capture_volume_range(master_, &low, &high) < 0)
            return false;
        // Multiplying before dividing keeps the fraction that integer division would lose. For a
        // range of 0 to 31, 0x8000 gives 31 * 32768 / 65535 = 15, and volumeValue then reads back
        // 31710, so a value set need not return exactly.
        return snd_mixer_selem_set_capture_volume_all(master_, low + (high - low) * value / 0xFFFF) >= 0;
    }
    bool setSelection(int control, const std::vector<bool>& items) override {
        if (isKind(control, MixerControl::SingleSelect)) {
            // The first chosen item wins and later ones are ignored; a list with none chosen fails
            // and leaves the source as it was.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i])
                    return snd_mixer_selem_set_enum_item(source_, SND_MIXER_SCHN_MONO, static_cast<unsigned>(i)) >= 0;
            return false;
        }
        if (!isKind(control, MixerControl::MultipleSelect)) return false;
        // Lines beyond the end of a shorter list keep their switches. A failure stops the loop,
        // with the lines before it already changed.
        for (size_t i = 0; i < items.size() && i < lines_.size(); ++i)
            if (snd_mixer_selem_set_capture_switch_all(lines_[i], items[i] ? 1 : 0) < 0) return false;
        return true;
    }
    bool switchValue(int control) override {
        int on = 0;
        // The setter writes all channels, so the front left one stands for the whole element.
        return isKind(control, MixerControl::OnOff) &&
               snd_mixer_selem_get_capture_switch(master_, SND_MIXER_SCHN_FRONT_LEFT, &on) >= 0 && on;
    }
    uint16_t volumeValue(int control) override {
        long low = 0, high = 0, value = 0;
        // An empty range is turned away here because its width is the divisor below.
        if (!isKind(control, MixerControl::Volume) ||
            snd_mixer_selem_get_capture_volume_range(master_, &low, &high) < 0 || high <= low ||
            snd_mixer_selem_get_capture_volume(master_, SND_MIXER_SCHN_FRONT_LEFT, &value) < 0)
            return 0;
        return static_cast<uint16_t>((value - low) * 0xFFFF / (high - low));
    }
    std::vector<bool> selection(int control) override {
        // For a multiple-select control source_ is null, so lineCount() equals lines_.size() and
        // the loop below stays within items.
        std::vector<bool> items(static_cast<size_t>(lineCount()), false);
        if (isKind(control, MixerControl::SingleSelect)) {
            unsigned item = 0;
            if (snd_mixer_selem_get_enum_item(source_, SND_MIXER_SCHN_MONO, &item) >= 0 && item < items.size())
                items[item] = true;
        } else if (isKind(control, MixerControl::MultipleSelect)) {
            for (size_t i = 0; i < lines_.size(); ++i) {
                // Reset for each line, so that a switch that can't be read counts as off.
                int on = 0;
                snd_mixer_selem_get_capture_switch(lines_[i], SND_MIXER_SCHN_FRONT_LEFT, &on);
                items[i] = on != 0;
            }
        }
        return items;
    }

private:
    bool isKind(int control, MixerControl::Kind kind) const {
        // The range is tested before kinds_ is indexed. A match also proves that the element
        // behind the control exists, since the constructor adds a kind only after finding its
        // element; callers rely on this instead of testing for null.
        return control >= 0 && control < static_cast<int>(kinds_.size()) &&
               kinds_[static_cast<size_t>(control)].kind == kind;
    }

    snd_mixer_t* mixer_;
    snd_mixer_elem_t* master_ = nullptr;
    snd_mixer_elem_t* source_ = nullptr;
    std::vector<snd_mixer_elem_t*> lines_;
    std::vector<MixerControl> kinds_;
};

}  // namespace

std::unique_ptr<RecordMixer> openAlsaRecordMixer(const std::string& pcm) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) return nullptr;
    // The simple-element class has to be registered before loading, which is what fills in the
    // elements the constructor walks.
    if (snd_mixer_attach(mixer, mixerDeviceOf(pcm).c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        // No AlsaRecordMixer owns the handle yet, so it is closed here; after success the
        // destructor does it.
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::make_unique<AlsaRecordMixer>(mixer);
}

}  // namespace sondel
