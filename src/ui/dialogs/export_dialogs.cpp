/*
 * Opens the settings window that belongs to each kind of rules object and waits until it closes.
 * The run() overloads go through showSettings(), which builds the window over the widget chosen by
 * parent() and returns the result of showModal().
 */
#include "ui/dialogs/export_dialogs.h"

#include <QApplication>

#include "ui/dialogs/encoder_settings_dialogs.h"
#include "ui/dialogs/format_settings_dialogs.h"

namespace sondel::ui {

namespace {

// The window is enabled itself: the export runs while the main window is disabled under its progress
// dialog.
template <typename Window, typename... Args>
bool showSettings(QWidget* parent, Args&... args) {
    // Lives on the stack, so it is destroyed on return although it has a parent. The arguments are
    // passed by reference, so edits reach the caller's object.
    Window window(args..., parent);
    window.setEnabled(true);
    return window.showModal();
}

}  // namespace

// The modal widget comes first, so a dialog opened from another dialog lies over it. owner_ serves
// when no window of the program is active.
QWidget* QtExportDialogs::parent() const {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return owner_;
}

bool QtExportDialogs::run(Mp3Dialog& dialog) { return showSettings<Mp3SettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(OggDialog& dialog) { return showSettings<OggSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(FlacDialog& dialog) { return showSettings<FlacSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(AacDialog& dialog) { return showSettings<AacSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(CodecSettingsDialog& dialog) { return showSettings<CodecSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(AmrDialog& dialog) { return showSettings<AmrSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(MpcDialog& dialog) { return showSettings<MpcSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(WmaDialog& dialog) { return showSettings<WmaSettingsWindow>(parent(), dialog); }
bool QtExportDialogs::run(WavFormatChoice& choice) { return showSettings<WavFormatWindow>(parent(), choice); }

bool QtExportDialogs::run(PlaylistDialog& dialog) {
    // Gives the playlist window this object as its host, through which it can open further
    // settings dialogs. While it is modal, parent() returns it for them.
    ExportDialogHost& host = *this;
    return showSettings<PlaylistSettingsWindow>(parent(), dialog, host);
}

}  // namespace sondel::ui
