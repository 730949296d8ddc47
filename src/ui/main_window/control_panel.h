// The strip under the timeline: transport, track, mix-time and zoom buttons, the time displays, the
// master volume, the level meter and the envelope mode choice, each control named by its id.
#pragma once

#include <QWidget>
#include <vector>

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

    // The strip's height at a width: one band when everything fits or the window is low, else two.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A button was clicked (id), or a held button went down or came up (code 0x10 / 0x11).
    void buttonCommand(int id, int code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the blocks (buttons, time displays, levels) go at a width in at most that many bands.
    std::vector<QRect> blockPlaces(int width, int bands) const;
    static int placedHeight(const std::vector<QRect>& places);
    int bandsAllowed(int width) const;
    QWidget* makeButtonRow(std::initializer_list<int> ids);
    QWidget* makeDisplays();
    QWidget* makeLevels();
    QLabel* makeDisplay(int id, QWidget* parent);

    std::vector<QWidget*> blocks_;
    LDBEdit* masterVolume_ = nullptr;
    LDBDisplay* meter_ = nullptr;
    QComboBox* envelopeMode_ = nullptr;
};

}  // namespace sondel::ui
