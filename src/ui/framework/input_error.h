// Telling the user that a control holds a bad value: the control gets the focus and a balloon with a
// warning icon, a title and a text points at it.
#pragma once

#include <QWidget>

namespace sondel::ui {

// The balloon: under the centre of a control, gone on the next key, click, move or resize, or after
// 15 seconds.
class InputErrorBalloon : public QWidget {
    Q_OBJECT
public:
    InputErrorBalloon(QWidget* control, const QString& text, const QString& title);

    // The balloon showing now, or nullptr.
    static InputErrorBalloon* current();
    // The point the balloon's tip touches, in global coordinates.
    static QPoint anchorOf(const QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeUnder(const QWidget* control);

    QWidget* window_;  // the control's window: moving or sizing it ends the balloon
};

// Focuses the control with that id in window (making its page current first when the window is a
// property sheet) and shows the balloon; a window without that control shows nothing.
void inputError(QWidget* window, int id, const QString& text, const QString& title);

}  // namespace sondel::ui
