// Owner-drawn buttons: a gradient face (flat and sunken while pressed), outlines, the hot button's
// amber inner outline, and an image centred or at the left of the text.
#pragma once

#include <QPushButton>

namespace sondel::ui {

class IconButton : public QPushButton {
    Q_OBJECT
public:
    enum class Layout { Centred, ImageAndText };

    explicit IconButton(Layout layout = Layout::Centred, QWidget* parent = nullptr);

    // Drawn as pressed while set, whatever the mouse does.
    void setPressedLook(bool pressed);
    bool pressedLook() const { return pressedLook_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFace(QPainter& painter, bool sunken);
    void paintContent(QPainter& painter);

    Layout layout_;
    bool pressedLook_ = false;
};

// Loads an icon file into the button; a missing or unreadable file leaves the button without image.
void setIconImage(QAbstractButton* button, const QString& path);
// Loads a bitmap whose RGB(192,192,192) pixels are transparent; missing leaves the button without image.
void setBitmapImage(QAbstractButton* button, const QString& path);

}  // namespace sondel::ui
