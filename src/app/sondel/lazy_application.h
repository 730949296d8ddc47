// The program's QApplication, made only when something is to be shown: a start that only hands its
// arguments to the running mixer never connects to the display.
#pragma once

#include <QApplication>
#include <memory>

namespace sondel::app {

class LazyApplication {
public:
    LazyApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {}
    QApplication& get() {
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
        if (!application_) application_ = std::make_unique<QApplication>(argc_, argv_);
        return *application_;
    }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> application_;
};

}  // namespace sondel::app
