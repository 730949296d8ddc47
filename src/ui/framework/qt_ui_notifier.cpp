#include "ui/framework/qt_ui_notifier.h"

#include <utility>

namespace sondel::ui {

QtUiNotifier::QtUiNotifier(QObject* parent) : QObject(parent) {}

// A queued call with this object as its context: Qt drops it when the object is gone before it runs.
void QtUiNotifier::post(std::function<void()> work) {
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

}  // namespace sondel::ui
