/*
 * Checks that work posted from another thread waits for the Qt thread's event loop, runs there in
 * posting order, and is dropped if the notifier is destroyed first.
 */
#include "ui/framework/qt_ui_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

namespace sondel::ui {
namespace {

TEST(QtUiNotifier, WorkPostedFromAThreadRunsOnTheQtThreadInOrder) {
    QtUiNotifier notifier;
    std::vector<QThread*> ranOn;
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            notifier.post([&, i] {
                ranOn.push_back(QThread::currentThread());
                order.push_back(i);
            });
        }
    });
    // Joining first ensures all three posts are queued before the events are processed.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs on the worker
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (QThread* thread : ranOn) EXPECT_EQ(thread, qApp->thread());
}

TEST(QtUiNotifier, WorkStillQueuedWhenTheNotifierGoesIsDropped) {
    bool ran = false;
    auto notifier = std::make_unique<QtUiNotifier>();
    std::thread worker([&] { notifier->post([&ran] { ran = true; }); });
    worker.join();
    // The notifier goes after the post but before any events are processed, so the work is still
    // pending at this point.
    notifier.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace sondel::ui
