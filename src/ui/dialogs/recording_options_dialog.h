// The "Recording Options" dialog: the record device and input line of a track.
#pragma once

#include "project/project.h"
#include "ui/framework/dialog_window.h"

class QComboBox;

namespace sondel::ui {

class RecordingOptionsDialog : public DialogWindow {
    Q_OBJECT
public:
    // Shows the devices and the lines of the chosen device, with input's choice selected.
    RecordingOptionsDialog(const RecordInput& input, QWidget* parent);

    // The selected device index (0 = the default device) and input line (0 = the record mixer as it is).
    RecordInput choice() const;

protected:
    void init() override;

private:
    void listLines();

    RecordInput shown_;
    QComboBox* device_;
    QComboBox* line_;
};

// Shows the dialog; true on OK with input holding the choice.
bool chooseRecordInputInDialog(QWidget* parent, RecordInput& input);

}  // namespace sondel::ui
