// A tool window that is either docked into its owner's dock area (as control 800) or floats above the
// owner; where it is and whether it shows are kept in its settings section ("Floatable", "Visible",
// and while floating "X", "Y", "Width", "Height").
#pragma once

#include <QString>
#include <QWidget>

namespace sondel::ui {

inline constexpr int kDockedId = 800;
inline constexpr int kDockMenuFloating = 10000;
inline constexpr int kDockMenuHide = 10001;

class DockWindow : public QWidget {
    Q_OBJECT
public:
    // dockArea is the owner's widget that holds the docked window; it is shown only while it does.
    DockWindow(QWidget* owner, QWidget* dockArea, const QString& section, bool floatableDefault, bool visibleDefault);
    // Stores the floating rectangle when the window goes while floating.
    ~DockWindow() override;

    // Docks or floats and shows or hides the window as its settings say.
    void create();
    bool floating() const { return floating_; }
    // Stores "Floatable" first, then docks or floats.
    void setFloating(bool floating);
    // Shows or hides the window and stores "Visible".
    void setShown(bool shown);
    bool shown() const { return shown_; }
    // The popup with "Floating" (checked while floating) and "Hide" at a screen position.
    void openDockMenu(QPoint globalPos);

protected:
    // Places the children in a client area of this size.
    virtual void layout(int width, int height) = 0;
    // A change between docked and floating, after it happened.
    virtual void dockChanged() {}

    void resizeEvent(QResizeEvent* event) override;
    // Closing the floating window only hides it.
    void closeEvent(QCloseEvent* event) override;

private:
    void dock();
    void floatAbove();
    void placeFloating();
    void storeFloatingPlace();
    void showDockArea();

    QWidget* owner_;
    QWidget* dockArea_;
    QString section_;
    bool floatableDefault_;
    bool visibleDefault_;
    bool floating_ = false;
    bool shown_ = true;
};

}  // namespace sondel::ui
