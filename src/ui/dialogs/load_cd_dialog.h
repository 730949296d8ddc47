// The "Load CD Track(s)" dialog: the CD drives, the tracks of the disc in the chosen one (named from a
// CDDB server when the box is ticked), and the extraction of the chosen track into the clip store.
#pragma once

#include <string>
#include <vector>

#include "devices/cd/disc_info.h"
#include "project/clip_audio.h"
#include "shell/prompts.h"
#include "ui/framework/dialog_window.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;

namespace sondel::ui {

class LoadCdDialog : public DialogWindow {
    Q_OBJECT
public:
    // The drives are counted here, before the dialog opens; boxes go to prompts.
    LoadCdDialog(QWidget* parent, Prompts& prompts);

    // After a completed Load: the extracted audio and the clip's name.
    const ClipAudio& audio() const { return audio_; }
    const std::string& clipName() const { return clipName_; }

    // The dialog's answers to the system's medium notices.
    void mediumArrived();
    void mediumRemoved();

    // True when init found no drive and ended the dialog before it was shown.
    bool closedAtOnce() const { return closeAtOnce_; }

    bool onOk() override;
    void end(int result) override;

protected:
    void init() override;
    void command(int id, int code) override;

private:
    void fillDrives();
    void loadTracks();
    void listTracks();

    Prompts& prompts_;
    std::vector<std::string> drives_;
    DiscInfo disc_;
    ClipAudio audio_;
    std::string clipName_;
    bool closeAtOnce_ = false;
    QComboBox* driveCombo_;
    QTreeWidget* trackList_;
    QCheckBox* useFreeDb_;
};

// Shows the dialog; true when a track was extracted into audio, named name.
bool loadCdTrackInDialog(QWidget* parent, Prompts& prompts, ClipAudio& audio, std::string& name);

}  // namespace sondel::ui
