// The "Edit Fade Point" dialog: a fade point's volume on a dB slider and its pan on a trackbar; OK sets
// the point's levels by the balance law, keeping its kind and time.
#pragma once

#include "project/project.h"
#include "ui/framework/dialog_window.h"

class QLineEdit;
class QLabel;
class QPushButton;
class QSlider;

namespace sondel::ui {

class LDBEdit;

class FadePointDialog : public DialogWindow {
    Q_OBJECT
public:
    FadePointDialog(const Clip& clip, FadePoint& point, QWidget* parent);

    LDBEdit* volume() const { return volume_; }
    QSlider* pan() const { return pan_; }

protected:
    bool onOk() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the slider and the trackbar begin: right of the captions.
    int sliderLeft() const;

    FadePoint& point_;
    QLineEdit* name_;
    QLabel* volumeLabel_;
    LDBEdit* volume_;
    QLabel* panLabel_;
    QSlider* pan_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool volumeChanged_ = false;
    bool panChanged_ = false;
};

}  // namespace sondel::ui
