// Drives the next modal window of a test: a timer waits for it to open and then acts on it.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

namespace sondel::ui::test {

// Calls act with the active modal widget once one is open (checked from the event loop).
inline void whenModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(5);
}

// Calls act with the active modal widget once one of that title is open.
inline void whenModalTitled(const QString& title, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, title, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->windowTitle() != title) return;
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start(5);
}

}  // namespace sondel::ui::test
