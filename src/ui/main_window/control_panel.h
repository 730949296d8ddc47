// The strip under the timeline: transport, track, mix-time and zoom buttons, the time displays, the
// master volume, the level meter and the envelope mode choice, each control named by its id.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace sondel::ui {

class IconButton;
class LDBDisplay;
class LDBEdit;

class ControlPanel : public QWidget {
    Q_OBJECT
public:
    explicit ControlPanel(QWidget* parent = nullptr);

    IconButton* button(int id) const;
    QLabel* display(int id) const;
    LDBEdit* masterVolume() const { return masterVolume_; }
    LDBDisplay* meter() const { return meter_; }
    QComboBox* envelopeMode() const { return envelopeMode_; }

signals:
    // A button was clicked (id), or a held button went down or came up (code 0x10 / 0x11).
    void buttonCommand(int id, int code);

private:
    QWidget* makeButtonRow(std::initializer_list<int> ids);
    QWidget* makeDisplays();
    QWidget* makeLevels();
    QLabel* makeDisplay(int id, QWidget* parent);

    LDBEdit* masterVolume_ = nullptr;
    LDBDisplay* meter_ = nullptr;
    QComboBox* envelopeMode_ = nullptr;
};

}  // namespace sondel::ui
