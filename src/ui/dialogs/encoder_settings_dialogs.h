// The settings dialogs of the encoder exports: MP3, Ogg Vorbis, FLAC, AAC, AMR and Musepack, each a
// window over the rules object that it edits.
#pragma once

#include "ui/dialogs/export_settings_window.h"

namespace sondel {
class Mp3Dialog;
class OggDialog;
class FlacDialog;
class AacDialog;
class AmrDialog;
class MpcDialog;
}  // namespace sondel

namespace sondel::ui {

class Mp3SettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    Mp3SettingsWindow(Mp3Dialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool controlEnabled(int id) const override;
    void restoreDefaults() override;
    bool acceptValues() override;

private:
    Mp3Dialog& rules_;
};

class OggSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    OggSettingsWindow(OggDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool controlEnabled(int id) const override;
    void restoreDefaults() override;
    bool acceptValues() override;

private:
    OggDialog& rules_;
};

class FlacSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    FlacSettingsWindow(FlacDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    void restoreDefaults() override;
    bool acceptValues() override;

private:
    FlacDialog& rules_;
};

class AacSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    AacSettingsWindow(AacDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool controlEnabled(int id) const override;
    void restoreDefaults() override;
    bool acceptValues() override;

private:
    AacDialog& rules_;
};

class AmrSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    AmrSettingsWindow(AmrDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptValues() override;

private:
    AmrDialog& rules_;
};

class MpcSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    MpcSettingsWindow(MpcDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptValues() override;

private:
    MpcDialog& rules_;
};

}  // namespace sondel::ui
