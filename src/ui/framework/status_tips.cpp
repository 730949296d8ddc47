/*
 * Cycles tips through a label that also owns this object, so the timer stops with the label.
 */
#include "ui/framework/status_tips.h"

#include <QLabel>

namespace sondel::ui {

StatusTips::StatusTips(QLabel* part, const QStringList& tips) : QObject(part), part_(part), tips_(tips) {
    connect(&timer_, &QTimer::timeout, this, &StatusTips::showNext);
    showNext();
    timer_.start(kIntervalMs);
}

void StatusTips::showNext() {
    if (tips_.isEmpty()) return;
    // Starting from -1 gives 0; with three tips, 2 wraps to 0.
    index_ = (index_ + 1) % tips_.size();
    part_->setText(tips_[index_]);
}

}  // namespace sondel::ui
