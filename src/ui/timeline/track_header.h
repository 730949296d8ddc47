// The panel at the left end of a track's row: the track's name, volume, pan, record level, mute, solo,
// record arm and effects, and the input meter while it records. Values go into the track at once.
#pragma once

#include <QTimer>
#include <cstdint>
#include <span>

#include "commands/project_changes.h"
#include "project/project.h"
#include "ui/framework/custom_window.h"

class QLabel;
class QLineEdit;
class QSlider;

namespace sondel::ui {

class EffectChainDialog;
class IconButton;
class LDBDisplay;
class LDBEdit;

class TrackHeader : public CustomWindow {
    Q_OBJECT
public:
    // Names an unnamed track "Untitled Track". The switches follow the solo rule over project when one
    // is given.
    TrackHeader(Track& track, Project* project, QWidget* parent);

    Track& track() const { return track_; }

    // Shows the track's values: name, volume, pan, record level, switches; writes nothing.
    void refreshFromTrack();
    // Shows the mute, solo, record arm and effects buttons as the track has them now.
    void refreshSwitches();

    void toggleMute();
    void toggleSolo();
    void toggleRecordArm();
    // Opens the track's effect chain dialog, or brings it to the front.
    void openEffects();
    EffectChainDialog* effectsDialog() const { return effectsDialog_; }

    // The Rec button flashes while the track records; stopping shows its armed state again.
    void beginRecordFlash();
    void endRecordFlash();
    bool recordFlashing() const { return flashTimer_.isActive(); }
    // One step of the flash: the Rec icon alternates between off and on.
    void flashStep();
    int recordIcon() const { return recordIcon_; }

    // The recorder's levels (a count, then one dB value per channel) and the empty meter.
    void showLevels(std::span<const std::uint8_t> levels);
    void clearLevels();

signals:
    // A control wrote a value into the track (a toggle has applied the solo rule already).
    void changed(sondel::Change change);

protected:
    void paint(QPainter& painter, const QRect& rect) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void connectControls();
    void layoutControls();
    void fitCaptions();
    void nameControls();
    void setButtonLook(IconButton* button, int icon, bool pressed);
    void showLevelPair();
    // The levels of the volume and the pan shown, by the balance law.
    void storeLevels();
    void panMoved(int value);
    void recordLevelEdited();
    void nameEdited(const QString& text);

    Track& track_;
    Project* project_;
    QLineEdit* name_ = nullptr;
    QLabel* volumeLabel_ = nullptr;
    LDBEdit* volume_ = nullptr;
    QLabel* panLabel_ = nullptr;
    QSlider* pan_ = nullptr;
    IconButton* mute_ = nullptr;
    IconButton* solo_ = nullptr;
    IconButton* effects_ = nullptr;
    IconButton* record_ = nullptr;
    LDBDisplay* meter_ = nullptr;
    QLabel* recordLevelLabel_ = nullptr;
    LDBEdit* recordLevel_ = nullptr;
    EffectChainDialog* effectsDialog_ = nullptr;
    QTimer flashTimer_;
    int recordIcon_ = 0;
};

}  // namespace sondel::ui
