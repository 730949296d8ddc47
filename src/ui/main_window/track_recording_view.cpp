#include "ui/main_window/track_recording_view.h"

#include "ui/timeline/mix_window.h"
#include "ui/timeline/track_header.h"

namespace sondel::ui {

std::vector<std::uint8_t> levelBytes(const Levels& levels) {
    std::vector<std::uint8_t> bytes{levels.count};
    for (int c = 0; c < levels.count; ++c)
        bytes.push_back(static_cast<std::uint8_t>(levels.db[static_cast<size_t>(c)]));
    return bytes;
}

// The header is looked up at each call: the track's row may have been rebuilt since recording began.
void TrackRecordingView::onRecording(int) {
    if (TrackHeader* header = timeline_.trackHeaderAt(track_); header && !header->recordFlashing())
        header->beginRecordFlash();
}

void TrackRecordingView::onRecordStopped(int) {
    if (TrackHeader* header = timeline_.trackHeaderAt(track_)) {
        header->endRecordFlash();
        header->clearLevels();
    }
}

void TrackRecordingView::onRecordLevels(const Levels& levels, int) {
    if (TrackHeader* header = timeline_.trackHeaderAt(track_)) header->showLevels(levelBytes(levels));
}

}  // namespace sondel::ui
