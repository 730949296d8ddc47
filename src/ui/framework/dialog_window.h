// A dialog whose init, OK, Cancel, Help and commands are virtual operations; controls carry their ids
// as object names ("id100").
#pragma once

#include <QDialog>
#include <QString>

namespace sondel::ui {

// The standard command ids of a dialog's buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 9;

// Names a control by its id, and finds a window's control by id (nullptr when there is none).
void setControlId(QWidget* control, int id);
int controlIdOf(const QObject* control);  // -1 when the name is not an id
QWidget* findControl(const QWidget* window, int id);

class DialogWindow : public QDialog {
    Q_OBJECT
public:
    explicit DialogWindow(QWidget* parent = nullptr);

    // Runs the dialog modally; true when it ended with result 1 (OK).
    bool showModal();
    // Shows the dialog without blocking; activates it when it is already open.
    void showModeless();
    // The help topic that help() opens; "index" unless set.
    void setHelpTopic(const QString& topic) { helpTopic_ = topic; }

    // Handles a command as a button of the dialog would: OK, Cancel and Help by their ids, others
    // through command(). Buttons named by id reach it with code 0 when clicked.
    void dispatchCommand(int id, int code);
    // Ends the dialog with a result (modal: leaves showModal; modeless: closes it).
    virtual void end(int result);

    // A page of a property sheet: the sheet's buttons replace OK and Cancel.
    void setSheetPage(bool page) { sheetPage_ = page; }
    bool initialised() const { return initialised_; }
    // Runs init() and afterMessage() once, before the dialog is first shown.
    void initialiseOnce();

    // The operations a property sheet calls on its pages.
    virtual bool onOk() { return true; }
    virtual bool onCancel() { return true; }
    virtual void help();

protected:
    virtual void init() {}
    virtual void onDestroy() {}
    virtual void afterMessage() {}
    virtual void command(int /*id*/, int /*code*/) {}

    void accept() override;
    void reject() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectButtons();

    QString helpTopic_ = QStringLiteral("index");
    bool initialised_ = false;
    bool sheetPage_ = false;
};

}  // namespace sondel::ui
