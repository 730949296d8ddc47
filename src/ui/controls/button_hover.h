// Hover and press behaviour for buttons: the one hot button of the program under the mouse, with a
// hand cursor, and buttons that report being held down and let go.
#pragma once

#include <QObject>

class QAbstractButton;

namespace sondel::ui {

// Command codes of a held button: after the button went down, and after it came up.
inline constexpr int kButtonDownCode = 0x10;
inline constexpr int kButtonUpCode = 0x11;

// The button last hovered, or nullptr; clearing it repaints it (the main window does so whenever the
// mouse moves over the window itself).
QAbstractButton* hotButton();
void clearHotButton();

class ButtonHover : public QObject {
    Q_OBJECT
public:
    ButtonHover(QAbstractButton* button, bool press);

signals:
    // A held button: code kButtonDownCode or kButtonUpCode with the button's id.
    void command(int id, int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void becomeHot();
    bool enterAsMouse(QEvent* event);

    QAbstractButton* button_;
    bool press_;
};

// The button becomes the hot button when the mouse moves over it. The returned object lives as long
// as the button.
ButtonHover* subclassHover(QAbstractButton* button);
// As subclassHover; besides, Enter acts as the left button, and command() reports down and up.
ButtonHover* subclassPress(QAbstractButton* button);

}  // namespace sondel::ui
