#include "mixer_role.h"

#include "first_paint_probe.h"
#include "instance_server.h"
#include "run_store.h"
#include "shell/instance_channel.h"
#include "ui/main_window/main_window.h"

namespace sondel::app {

int runMixer(QApplication& application, const std::vector<std::string>& arguments, std::unique_ptr<StartLock> lock) {
    // Outlives the window, whose project holds the last references to the store's files.
    const auto store = openRunStore();
    ui::MainWindow window;
    // Listening starts before the lock is released, so that a waiting starter finds this mixer.
    const auto server = InstanceServer::listen(instanceChannelPath(), window);
    window.showPlaced();
    window.handleArguments(arguments);
    // Measured to the first paint that shows what the command line loaded.
    quitAfterFirstPaintIfAsked(window);
    lock.reset();
    return application.exec();
}

}  // namespace sondel::app
