#include "first_paint_probe.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace sondel::app {

namespace {

// Milliseconds since this process started, from its start time in /proc (in clock ticks since boot).
double processAgeMs() {
    std::FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat) return -1;
    unsigned long long startTicks = 0;
    const int read = std::fscanf(stat,
                                 "%*d (%*[^)]) %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d "
                                 "%*d %*d %llu",
                                 &startTicks);
    std::fclose(stat);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    if (read != 1) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (now.tv_sec + now.tv_nsec / 1e9 - startTicks / ticks) * 1000.0;
}

class FirstPaintProbe final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            std::printf("first paint after %.0f ms\n", processAgeMs());
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace

void quitAfterFirstPaintIfAsked(QWidget& window) {
    if (!std::getenv("SONDEL_QUIT_AFTER_PAINT")) return;
    window.installEventFilter(new FirstPaintProbe(&window));
    window.update();  // painted once the event loop runs
}

}  // namespace sondel::app
