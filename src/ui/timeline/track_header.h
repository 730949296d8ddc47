// The panel at the left end of a track's row: for now the track's name on the header's face.
#pragma once

#include "project/project.h"
#include "ui/framework/custom_window.h"

namespace sondel::ui {

class TrackHeader : public CustomWindow {
    Q_OBJECT
public:
    // Names an unnamed track "Untitled Track".
    TrackHeader(Track& track, QWidget* parent);

    Track& track() const { return track_; }

protected:
    void paint(QPainter& painter, const QRect& rect) override;

private:
    Track& track_;
};

}  // namespace sondel::ui
