// Tips that take turns in the first part of a status bar, a new one every 8 seconds.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class QLabel;

namespace sondel::ui {

class StatusTips : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 8000;

    // part is the status bar's first part; the first tip shows at once.
    StatusTips(QLabel* part, const QStringList& tips);

    // Shows the tip after the current one, starting again at the first after the last.
    void showNext();
    int currentIndex() const { return index_; }

private:
    QLabel* part_;
    QStringList tips_;
    QTimer timer_;
    int index_ = -1;
};

}  // namespace sondel::ui
