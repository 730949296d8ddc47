// A track header as the listener of its track's recorder: the Rec button flashes while the track records
// and the header's meter shows the input levels; and the byte form of levels that the meters take.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/recorder.h"

namespace sondel::ui {

class MixWindow;

// A count, then one dB value per channel, as LDBDisplay::setLevels takes them.
std::vector<std::uint8_t> levelBytes(const Levels& levels);

class TrackRecordingView final : public RecorderListener {
public:
    TrackRecordingView(MixWindow& timeline, int track) : timeline_(timeline), track_(track) {}

    void onRecording(int) override;
    void onRecordStopped(int) override;
    void onRecordLevels(const Levels& levels, int) override;

private:
    MixWindow& timeline_;
    int track_;
};

}  // namespace sondel::ui
