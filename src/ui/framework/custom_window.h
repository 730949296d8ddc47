// An owner-drawn window: painting and the mouse reach virtual operations that a derived class fills in.
#pragma once

#include <QWidget>

namespace sondel::ui {

class CustomWindow : public QWidget {
    Q_OBJECT
public:
    explicit CustomWindow(QWidget* parent = nullptr);

    bool mouseInside() const { return mouseInside_; }

protected:
    // Paints the damaged rectangle, already limited to the client area.
    virtual void paint(QPainter& painter, const QRect& rect) = 0;
    virtual void mouseEnter() {}
    virtual void mouseLeave() {}
    virtual void mouseMove(int x, int y);
    virtual void leftDown(int x, int y);
    virtual void leftUp(int x, int y);
    // A key press that is not an auto-repeat; true when handled.
    virtual bool key(int flags);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool mouseInside_ = false;
};

// The virtual key of a key event combined with its modifier flags (commands/key_codes.h); the key
// alone is 0 when the key table has no code for it.
int keyFlagsOf(const QKeyEvent& event);

}  // namespace sondel::ui
