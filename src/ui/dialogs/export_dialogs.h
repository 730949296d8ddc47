// The export settings dialogs of the desktop program: each run() shows its window modally over the
// active window and returns true when it closed with OK.
#pragma once

#include "export/export_dialog_host.h"

class QWidget;

namespace sondel::ui {

class QtExportDialogs final : public ExportDialogHost {
public:
    // The dialogs are owned by the active window, else by owner.
    explicit QtExportDialogs(QWidget* owner) : owner_(owner) {}

    bool run(Mp3Dialog& dialog) override;
    bool run(OggDialog& dialog) override;
    bool run(FlacDialog& dialog) override;
    bool run(AacDialog& dialog) override;
    bool run(CodecSettingsDialog& dialog) override;
    bool run(AmrDialog& dialog) override;
    bool run(MpcDialog& dialog) override;
    bool run(PlaylistDialog& dialog) override;
    bool run(WmaDialog& dialog) override;
    bool run(WavFormatChoice& choice) override;

private:
    QWidget* parent() const;

    QWidget* owner_;
};

}  // namespace sondel::ui
