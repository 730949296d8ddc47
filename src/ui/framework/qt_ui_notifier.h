// The user-interface notifier of the desktop program: a QObject of the Qt thread reached by queued calls.
#pragma once

#include <QObject>

#include "shell/ui_notifier.h"

namespace sondel::ui {

class QtUiNotifier final : public QObject, public UiNotifier {
    Q_OBJECT
public:
    // Create it on the Qt thread; posted work runs on the thread it lives in.
    explicit QtUiNotifier(QObject* parent = nullptr);

    void post(std::function<void()> work) override;
};

}  // namespace sondel::ui
