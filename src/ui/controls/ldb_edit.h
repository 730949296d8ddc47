// The dB slider "LDBEdit": a track from -36 to +12 dB with a thumb, and an edit box for the value
// unless it is compact.
#pragma once

#include <QString>

#include "ui/framework/custom_window.h"

class QLineEdit;

namespace sondel::ui {

// The horizontal mapping between levels and x on the slider's track.
struct LevelTrack {
    int left = 0;
    int width = 0;
    int minimum = -36;
    int maximum = 12;

    int range() const { return maximum - minimum > 0 ? maximum - minimum : 1; }
    int xOf(int level) const;
    // The level at x, from the ends of the track inwards.
    int levelAt(int x) const;
};

// The level an edit text stands for: digits accumulate, a first "-" negates, a second sets 127,
// anything else is skipped; limited to -127..127.
int parseLevelText(const QString& text);
// "%ddB", or "--dB" below -126.
QString levelText(int level);

class LDBEdit : public CustomWindow {
    Q_OBJECT
public:
    // A compact slider has no edit box and answers the keypad's + and - keys instead.
    explicit LDBEdit(bool compact = false, QWidget* parent = nullptr);

    // Stores level limited to the range, repaints what moved and shows it in the edit.
    void setLevel(int level);
    int getLevel() const { return level_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    bool compact() const { return edit_ == nullptr; }
    QLineEdit* edit() const { return edit_; }

    LevelTrack track() const;
    QRect thumbRect() const;

    QSize sizeHint() const override;

signals:
    // The user changed the level by dragging or typing.
    void changed();

protected:
    void paint(QPainter& painter, const QRect& rect) override;
    void mouseLeave() override;
    void mouseMove(int x, int y) override;
    void leftDown(int x, int y) override;
    void leftUp(int x, int y) override;
    bool key(int flags) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void storeLevel(int level);
    void editTextChanged(const QString& text);
    void setHot(bool hot);
    int editWidth() const;
    void paintTrack(QPainter& painter, int top, int bottom);
    void paintThumb(QPainter& painter);

    int level_ = 0;
    int minimum_ = -36;
    int maximum_ = 12;
    QLineEdit* edit_ = nullptr;
    bool hot_ = false;       // the mouse is over the thumb
    bool dragging_ = false;  // the left button went down on the control and is held
};

}  // namespace sondel::ui
