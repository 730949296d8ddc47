#include "instance_server.h"

#include <QSocketNotifier>
#include <QTimer>

namespace sondel::app {

namespace {

// Notifiers and timers go through the event loop: they may be let go inside their own signal.
struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};
template <typename T>
using LaterPtr = std::unique_ptr<T, LaterDeleter>;

}  // namespace

struct InstanceServer::Pending {
    std::unique_ptr<InstanceConnection> connection;
    LaterPtr<QSocketNotifier> notifier;
    LaterPtr<QTimer> deadline;
};

InstanceServer::InstanceServer(std::unique_ptr<InstanceListener> listener, ArgumentReceiver& receiver)
    : listener_(std::move(listener)),
      receiver_(receiver),
      listenNotifier_(new QSocketNotifier(listener_->descriptor(), QSocketNotifier::Read, this)) {
    connect(listenNotifier_, &QSocketNotifier::activated, this, &InstanceServer::acceptWaiting);
}

InstanceServer::~InstanceServer() = default;

std::unique_ptr<InstanceServer> InstanceServer::listen(const std::string& path, ArgumentReceiver& receiver) {
    auto listener = listenForInstances(path);
    if (!listener) return nullptr;
    return std::make_unique<InstanceServer>(std::move(listener), receiver);
}

void InstanceServer::acceptWaiting() {
    while (pending_.size() < kMaxPendingConnections) {
        auto connection = acceptInstance(*listener_, maxForwardedMessageBytes());
        if (!connection) break;
        const int descriptor = connection->descriptor();
        auto pending = std::make_unique<Pending>();
        pending->connection = std::move(connection);
        pending->notifier.reset(new QSocketNotifier(descriptor, QSocketNotifier::Read));
        connect(pending->notifier.get(), &QSocketNotifier::activated, this,
                [this, descriptor] { readFrom(descriptor); });
        pending->deadline.reset(new QTimer);
        pending->deadline->setSingleShot(true);
        connect(pending->deadline.get(), &QTimer::timeout, this, [this, descriptor] { drop(descriptor); });
        pending->deadline->start(kMessageTimeLimitMs);
        pending_[descriptor] = std::move(pending);
        readFrom(descriptor);  // the message may be there already
    }
    // Room again once a pending connection is done; until then the listen queue holds the rest.
    listenNotifier_->setEnabled(pending_.size() < kMaxPendingConnections);
}

void InstanceServer::readFrom(int descriptor) {
    const auto found = pending_.find(descriptor);
    if (found == pending_.end()) return;
    const InstanceConnection::Step step = found->second->connection->readAvailable();
    if (step == InstanceConnection::Step::Waiting) return;
    // Out of the table before handling: handling may run a nested event loop.
    std::unique_ptr<Pending> done = std::move(found->second);
    pending_.erase(found);
    done->notifier->setEnabled(false);
    done->deadline->stop();
    listenNotifier_->setEnabled(true);
    // The sender learns that its message was taken; the window handles it from its main loop.
    if (step == InstanceConnection::Step::Complete && handle(done->connection->message()))
        done->connection->acknowledge();
}

void InstanceServer::drop(int descriptor) {
    pending_.erase(descriptor);
    listenNotifier_->setEnabled(true);
}

bool InstanceServer::handle(const std::vector<uint8_t>& message) {
    ForwardedMessage forwarded = readForwardedMessage(message);
    switch (forwarded.kind) {
        case ForwardedMessage::Kind::Arguments: receiver_.deliverArguments(std::move(forwarded.arguments)); return true;
        case ForwardedMessage::Kind::Close: receiver_.closeWithoutQuestions(); return true;
        case ForwardedMessage::Kind::Ignored: break;
    }
    return false;
}

}  // namespace sondel::app
