// The running mixer's end of the instance channel in the Qt event loop: it accepts same-user
// connections, reads each message without blocking the window and hands it to the receiver.
#pragma once

#include <QObject>
#include <map>
#include <memory>
#include <string>

#include "commands/start_up.h"
#include "shell/instance_channel.h"

class QSocketNotifier;
class QTimer;

namespace sondel::app {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // How long a connection may take to send its message before it is dropped.
    static constexpr int kMessageTimeLimitMs = 2000;
    // Connections read at once; more wait in the listen queue.
    static constexpr size_t kMaxPendingConnections = 8;

    InstanceServer(std::unique_ptr<InstanceListener> listener, ArgumentReceiver& receiver);
    ~InstanceServer() override;

    // Listens at path; null when another mixer listens there or the socket cannot be made.
    static std::unique_ptr<InstanceServer> listen(const std::string& path, ArgumentReceiver& receiver);

private:
    struct Pending;

    void acceptWaiting();
    void readFrom(int descriptor);
    void drop(int descriptor);
    // Hands the message to the receiver; false when it was ignored.
    bool handle(const std::vector<uint8_t>& message);

    std::unique_ptr<InstanceListener> listener_;
    ArgumentReceiver& receiver_;
    QSocketNotifier* listenNotifier_;
    std::map<int, std::unique_ptr<Pending>> pending_;
};

}  // namespace sondel::app
