/*
 * Moves one panel between two homes: docked in the dock area's layout, or floating as a tool
 * window of the owner. The state lives in floating_ and shown_ and is kept in the settings under
 * the panel's section. create() must follow construction to restore that state. Each switch
 * re-parents the widget, makes it visible again as needed and then updates the dock area.
 */
#include "ui/framework/dock_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QScreen>

#include "shell/settings_store.h"

namespace sondel::ui {

namespace {

constexpr int kDefaultWidth = 200;
constexpr int kDefaultHeight = 700;

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

DockWindow::DockWindow(QWidget* owner, QWidget* dockArea, const QString& section, bool floatableDefault,
                       bool visibleDefault)
    : QWidget(dockArea),
      owner_(owner),
      dockArea_(dockArea),
      section_(section),
      floatableDefault_(floatableDefault),
      visibleDefault_(visibleDefault) {}

// Just the floating place is worth keeping; a docked window's geometry comes from the layout.
DockWindow::~DockWindow() {
    if (floating_) storeFloatingPlace();
}

void DockWindow::create() {
    const std::string section = text(section_);
    shown_ = SettingsStore::getBool(section, "Visible", visibleDefault_);
    if (SettingsStore::getBool(section, "Floatable", floatableDefault_))
        floatAbove();
    else
        dock();
    // Needed after docking or floating, because setParent() hides the widget.
    setVisible(shown_);
    showDockArea();
}

// The choice is stored even when the state already matches; the early return then avoids
// re-parenting and dockChanged().
void DockWindow::setFloating(bool floating) {
    SettingsStore::setBool(text(section_), "Floatable", floating);
    if (floating == floating_) return;
    if (floating)
        floatAbove();
    else
        dock();
    setVisible(shown_);
    showDockArea();
    dockChanged();
}

void DockWindow::setShown(bool shown) {
    shown_ = shown;
    SettingsStore::setBool(text(section_), "Visible", shown);
    setVisible(shown);
    showDockArea();
}

void DockWindow::openDockMenu(QPoint globalPos) {
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* floatingItem = menu->addAction(QStringLiteral("Floating"));
    floatingItem->setObjectName(QStringLiteral("id%1").arg(kDockMenuFloating));
    floatingItem->setCheckable(true);
    floatingItem->setChecked(floating_);
    QAction* hideItem = menu->addAction(QStringLiteral("Hide"));
    hideItem->setObjectName(QStringLiteral("id%1").arg(kDockMenuHide));
    // Queued: docking or floating re-parents this window, which must not happen inside its own menu.
    connect(
        floatingItem, &QAction::triggered, this, [this] { setFloating(!floating_); }, Qt::QueuedConnection);
    connect(
        hideItem, &QAction::triggered, this, [this] { setShown(false); }, Qt::QueuedConnection);
    menu->popup(globalPos);
}

void DockWindow::dock() {
    // Must come before setParent(), which replaces the floating geometry.
    if (floating_) storeFloatingPlace();
    floating_ = false;
    setParent(dockArea_, Qt::Widget);
    // The object name follows the state: the docked id here, the section name while floating.
    setObjectName(QStringLiteral("id%1").arg(kDockedId));
    if (dockArea_->layout()) dockArea_->layout()->addWidget(this);
}

void DockWindow::floatAbove() {
    floating_ = true;
    // Taken out of the layout first, so the dock area stops managing a window that is about to
    // leave it.
    if (dockArea_->layout()) dockArea_->layout()->removeWidget(this);
    setParent(owner_, Qt::Tool);
    setObjectName(section_);
    placeFloating();
}

// The stored rectangle, or 200 × 700 centred on the desktop.
void DockWindow::placeFloating() {
    const std::string section = text(section_);
    const int width = SettingsStore::getInt(section, "Width", kDefaultWidth);
    const int height = SettingsStore::getInt(section, "Height", kDefaultHeight);
    // Used when there is no screen to ask.
    QRect desktop(0, 0, 1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->availableGeometry();
    // On a desktop of 1920 × 1040 at 0,0 the defaults give x = (1920 - 200) / 2 = 860 and y =
    // (1040 - 700) / 2 = 170. A stored width or height also shifts the centred default.
    const int x = SettingsStore::getInt(section, "X", desktop.x() + (desktop.width() - width) / 2);
    const int y = SettingsStore::getInt(section, "Y", desktop.y() + (desktop.height() - height) / 2);
    setGeometry(x, y, width, height);
}

void DockWindow::storeFloatingPlace() {
    const std::string section = text(section_);
    // geometry() leaves out the window frame, matching the setGeometry() call that restores it, so
    // the window does not creep from one run to the next.
    const QRect place = geometry();
    SettingsStore::setInt(section, "X", place.x());
    SettingsStore::setInt(section, "Y", place.y());
    SettingsStore::setInt(section, "Width", place.width());
    SettingsStore::setInt(section, "Height", place.height());
}

// The owner lays its client area out again with or without the docked window, and paints it whole:
// the place the window left is the owner's again.
void DockWindow::showDockArea() {
    // The area is shown just while it holds a visible docked panel; otherwise it gives up its
    // space.
    dockArea_->setVisible(!floating_ && shown_);
    owner_->update();
}

void DockWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layout(width(), height());
}

void DockWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides: the window stays alive for a later setShown(true), and the hidden state
    // is stored.
    event->ignore();
    setShown(false);
}

}  // namespace sondel::ui
