#include "sondel_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "ui/resource_images.h"

namespace sondel::app {

namespace {

// The placement of a first start: 800 × 600, centred on the primary screen.
WindowPlacement firstPlacement() {
    WindowPlacement placement{0, 0, 800, 600, false};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        placement.x = area.x() + std::max(0, (area.width() - placement.width) / 2);
        placement.y = area.y() + std::max(0, (area.height() - placement.height) / 2);
    }
    return placement;
}

}  // namespace

SondelWindow::SondelWindow() {
    setObjectName("SondelMainWindow");
    setWindowTitle(kProductName);
    setWindowIcon(ui::resourceIcon("icons/1"));
    setMinimumSize(kMinimumWindowWidth, kMinimumWindowHeight);
    restored_ = restoreWindowPlacement(firstPlacement());
    setGeometry(restored_.x, restored_.y, restored_.width, restored_.height);
}

void SondelWindow::showPlaced() {
    if (restored_.maximized)
        showMaximized();
    else
        show();
}

void SondelWindow::handleArguments(const std::vector<std::string>& arguments) {
    if (handleArguments_) handleArguments_(arguments);
}

WindowPlacement SondelWindow::placement() const {
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    return {normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()};
}

void SondelWindow::deliverArguments(std::vector<std::string> arguments) {
    if (arguments.size() == 1) bringToFront();
    handleArguments(arguments);
}

void SondelWindow::closeWithoutQuestions() { close(); }

void SondelWindow::closeEvent(QCloseEvent* event) {
    saveWindowPlacement(placement());
    event->accept();
}

void SondelWindow::bringToFront() {
    // Restoring from the minimised state keeps the maximised one.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

}  // namespace sondel::app
