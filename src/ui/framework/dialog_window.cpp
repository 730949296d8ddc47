/*
 * Routes button clicks, Enter, Escape and the close button through dispatchCommand(), which calls
 * the virtual operations and ends the dialog when they agree. Setup runs once, before the first
 * showing, and control ids live in the object names.
 */
#include "ui/framework/dialog_window.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "ui/framework/accessible_names.h"
#include "ui/framework/show_help.h"

namespace sondel::ui {

void setControlId(QWidget* control, int id) { control->setObjectName(QStringLiteral("id%1").arg(id)); }

// "id100" gives 100; "id" alone or "idx" gives -1, as the rest is not a number.
int controlIdOf(const QObject* control) {
    const QString name = control->objectName();
    if (!name.startsWith(QStringLiteral("id"))) return -1;
    bool ok = false;
    const int id = name.mid(2).toInt(&ok);
    return ok ? id : -1;
}

QWidget* findControl(const QWidget* window, int id) {
    return window->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

DialogWindow::DialogWindow(QWidget* parent) : QDialog(parent) {}

void DialogWindow::initialiseOnce() {
    if (initialised_) return;
    // Set before init(), so a nested call returns at once. Naming and connecting follow init()
    // because it may still create controls.
    initialised_ = true;
    init();
    nameUnnamedControls(this);
    connectButtons();
    afterMessage();
}

bool DialogWindow::showModal() {
    initialiseOnce();
    return exec() == 1;
}

void DialogWindow::showModeless() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    initialiseOnce();
    show();
}

void DialogWindow::connectButtons() {
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const int id = controlIdOf(button);
        if (id < 0) continue;
        connect(button, &QAbstractButton::clicked, this, [this, id] { dispatchCommand(id, 0); });
    }
}

// A refused OK or Cancel leaves the dialog open and still reaches afterMessage(); a granted one
// returns without it. On a sheet page both ids do nothing here.
void DialogWindow::dispatchCommand(int id, int code) {
    if (id == kIdOk) {
        if (!sheetPage_ && onOk()) return end(1);
    } else if (id == kIdCancel) {
        if (!sheetPage_ && onCancel()) return end(2);
    } else if (id == kIdHelp) {
        help();
    } else {
        command(id, code);
    }
    afterMessage();
}

void DialogWindow::end(int result) {
    onDestroy();
    // done() and not accept() or reject(), which are overridden to dispatch the command again.
    done(result);
}

void DialogWindow::help() { showHelp(helpTopic_); }

// Enter on the default button and Escape or the close button come here as OK and Cancel.
void DialogWindow::accept() { dispatchCommand(kIdOk, 0); }
void DialogWindow::reject() { dispatchCommand(kIdCancel, 0); }

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) return help();
    if (sheetPage_) return event->ignore();  // the sheet around the page handles Enter and Escape
    QDialog::keyPressEvent(event);
}

}  // namespace sondel::ui
