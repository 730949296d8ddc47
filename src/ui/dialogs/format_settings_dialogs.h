// The export dialogs that are not an encoder's: the Codec Settings of raw and VOX files, the Windows
// Media codec and format, the playlist and podcast root address, and the WAV format chooser.
#pragma once

#include <vector>

#include "formats/wave_format.h"
#include "ui/dialogs/export_settings_window.h"

namespace sondel {
class CodecSettingsDialog;
class ExportDialogHost;
class PlaylistDialog;
class WavFormatChoice;
class WmaDialog;
}  // namespace sondel

namespace sondel::ui {

class CodecSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    CodecSettingsWindow(CodecSettingsDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptValues() override;

private:
    CodecSettingsDialog& rules_;
};

class WmaSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    WmaSettingsWindow(WmaDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptValues() override;

private:
    void codecChosen(int position);

    WmaDialog& rules_;
};

class PlaylistSettingsWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    // The "MP3 Settings ..." button shows the MP3 dialog through host.
    PlaylistSettingsWindow(PlaylistDialog& rules, ExportDialogHost& host, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptValues() override;
    void otherCommand(int id) override;

private:
    PlaylistDialog& rules_;
    ExportDialogHost& host_;
};

// "Select Wave File Format": a list of the codings the codec manager encodes (101) and the records of
// the chosen coding (102), starting on the choice's format.
class WavFormatWindow : public ExportSettingsWindow {
    Q_OBJECT
public:
    static constexpr int kTagList = 101;
    static constexpr int kAttributeList = 102;

    WavFormatWindow(WavFormatChoice& choice, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptValues() override;

private:
    void fillAttributes(uint16_t tag);

    WavFormatChoice& choice_;
    std::vector<WaveFormat> formats_;  // the entries of the attribute list
};

}  // namespace sondel::ui
