// The export dialogs that are not an encoder's: the Codec Settings of raw and VOX files, the Windows
// Media codec and format, the playlist and podcast root address, and the WAV format chooser.
#pragma once

#include <map>
#include <vector>

#include "export/codec_settings_dialog.h"
#include "export/playlist_dialog.h"
#include "export/wav_format_choice.h"
#include "export/wma_dialog.h"
#include "formats/wave_format.h"
#include "ui/dialogs/export_settings_window.h"

namespace sondel::ui {

class CodecSettingsWindow : public RulesWindow<CodecSettingsDialog> {
public:
    CodecSettingsWindow(CodecSettingsDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptWithPrompts() override;
};

class WmaSettingsWindow : public RulesWindow<WmaDialog> {
public:
    WmaSettingsWindow(WmaDialog& rules, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptWithPrompts() override;

private:
    void codecChosen(int position);
};

class PlaylistSettingsWindow : public RulesWindow<PlaylistDialog> {
public:
    // The "MP3 Settings ..." button shows the MP3 dialog through host.
    PlaylistSettingsWindow(PlaylistDialog& rules, ExportDialogHost& host, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    void otherCommand(int id) override;

private:
    ExportDialogHost& host_;
};

// "Select Wave File Format": a list of the codings the codec manager encodes (101) and the records of
// the chosen coding (102), starting on the choice's format.
class WavFormatWindow : public RulesWindow<WavFormatChoice> {
public:
    static constexpr int kTagList = 101;
    static constexpr int kAttributeList = 102;

    WavFormatWindow(WavFormatChoice& choice, QWidget* parent);

protected:
    void showValues() override;
    void readControls() override;
    bool acceptWithPrompts() override;

private:
    void fillAttributes(uint16_t tag);

    std::map<uint16_t, std::vector<WaveFormat>> formatsOfTag_;  // the codings offered
    std::vector<WaveFormat> formats_;                           // the entries of the attribute list
};

}  // namespace sondel::ui
