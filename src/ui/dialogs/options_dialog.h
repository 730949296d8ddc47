// The Options sheet "Settings": the General page (playback device and the clip store's working folder)
// and the Messages page (the three confirmation switches).
#pragma once

#include "commands/options_settings.h"
#include "ui/framework/dialog_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sondel::ui {

class OptionsGeneralPage : public DialogWindow {
    Q_OBJECT
public:
    explicit OptionsGeneralPage(QWidget* parent = nullptr);

    // Refuses a bad working folder with its message; otherwise stores the page's values.
    bool onOk() override;
    // What the page shows now.
    GeneralOptions shown() const;

protected:
    void init() override;

private:
    void followFolderChoice();
    void browse();
    void modified();

    QComboBox* device_;
    QRadioButton* useDefault_;
    QRadioButton* useSpecified_;
    QLineEdit* path_;
    QPushButton* browse_;
};

class OptionsMessagesPage : public DialogWindow {
    Q_OBJECT
public:
    explicit OptionsMessagesPage(QWidget* parent = nullptr);

    bool onOk() override;

protected:
    void init() override;

private:
    QCheckBox* warnClip_;
    QCheckBox* warnTrack_;
    QCheckBox* warnTrim_;
};

// Shows the sheet modally over owner; true when it was closed with OK.
bool showOptions(QWidget* owner);

}  // namespace sondel::ui
