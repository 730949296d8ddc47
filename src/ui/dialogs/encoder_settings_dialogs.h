// The settings dialogs of the encoder exports: MP3, Ogg Vorbis, FLAC, AAC, AMR and Musepack, each a
// window over the rules object that it edits.
#pragma once

#include "export/aac_dialog.h"
#include "export/amr_dialog.h"
#include "export/flac_dialog.h"
#include "export/mp3_dialog.h"
#include "export/mpc_dialog.h"
#include "export/ogg_dialog.h"
#include "ui/dialogs/export_settings_window.h"

namespace sondel::ui {

// Edits the given rules object directly, so that object must outlive the window.
class Mp3SettingsWindow : public RulesWindow<Mp3Dialog> {
public:
    Mp3SettingsWindow(Mp3Dialog& rules, QWidget* parent);

protected:
    // Runs again after Restore Defaults, so it has to set each control and not only fill a new
    // window.
    void showValues() override;
    // Runs after commands as well as on OK, so the rules can change before OK is pressed.
    void readControls() override;
};

// Stores channels as a count, where the MP3 window stores a row index.
class OggSettingsWindow : public RulesWindow<OggDialog> {
public:
    OggSettingsWindow(OggDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
};

// An unselected sample rate is read as 0, not as the old rate.
class FlacSettingsWindow : public RulesWindow<FlacDialog> {
public:
    FlacSettingsWindow(FlacDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
};

// Passes the quality on as text.
class AacSettingsWindow : public RulesWindow<AacDialog> {
public:
    AacSettingsWindow(AacDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
};

// Its only value is the selected row.
class AmrSettingsWindow : public RulesWindow<AmrDialog> {
public:
    AmrSettingsWindow(AmrDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
};

// Works through the rules' checkedRadio() and checkRadio() instead of setting a value itself.
class MpcSettingsWindow : public RulesWindow<MpcDialog> {
public:
    MpcSettingsWindow(MpcDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
};

}  // namespace sondel::ui
