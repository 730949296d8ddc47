// The "Load CD Track(s)" dialog: the CD drives, the tracks of the disc in the chosen one (named from a
// CDDB server when the box is ticked), and the extraction of the chosen track into the clip store.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/cd/disc_info.h"
#include "project/clip_audio.h"
#include "shell/progress.h"
#include "shell/prompts.h"
#include "ui/framework/dialog_window.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;

namespace sondel {
class CdMediaWatch;
}

namespace sondel::ui {

class LoadCdDialog : public DialogWindow {
    Q_OBJECT
public:
    // The drives are counted here, before the dialog opens; boxes go to prompts.
    LoadCdDialog(QWidget* parent, Prompts& prompts);
    ~LoadCdDialog() override;

    // After a completed Load: the extracted audio and the clip's name.
    const ClipAudio& audio() const { return audio_; }
    const std::string& clipName() const { return clipName_; }

    // The answer to a medium notice: the tracks are loaded again, so a new medium is listed and a
    // removed one leaves the list empty.
    void mediumChanged();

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
    int runStep(const QString& title, const std::function<int(Progress&)>& step);

    Prompts& prompts_;
    std::vector<std::string> drives_;
    DiscInfo disc_;
    ClipAudio audio_;
    std::string clipName_;
    bool closeAtOnce_ = false;
    std::unique_ptr<CdMediaWatch> watch_;
    bool busy_ = false;           // a progress step is running
    bool noticeWaiting_ = false;  // a medium notice came during it
    QComboBox* driveCombo_;
    QTreeWidget* trackList_;
    QCheckBox* useFreeDb_;
};

// Shows the dialog; true when a track was extracted into audio, named name.
bool loadCdTrackInDialog(QWidget* parent, Prompts& prompts, ClipAudio& audio, std::string& name);

}  // namespace sondel::ui
